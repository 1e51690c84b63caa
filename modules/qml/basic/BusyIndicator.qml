import QtQuick 2.15
import "Texts.js" as Texts

// While the view is locked: a panel in the middle of the scene, drawn with the skin's list
// frame, that says what the program is doing. It covers what is under it instead of
// blinking over it; only the row of dots below the words moves.
Item {
    id: busyIndicator
    property bool isBusy: false
    readonly property string text: Texts.get(globalSetting_stringList, 126, "SENDING TO THE MOUSE")

    function setBusy(busy) {
        isBusy = busy
    }

    visible: isBusy
    width: Math.max(220, label.implicitWidth + 48)
    height: 76

    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: !isBusy

    // Opaque underlay, so the words never mix with the controls under the panel.
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        color: "#F0101418"
    }
    BorderImage {
        objectName: "busyFrame"
        anchors.fill: parent
        source: mainIten.laterPicture(sourceFilelist)
        border { left: 6; top: 6; right: 10; bottom: 10 }
        opacity: 0.9
    }
    Text {
        textFormat: Text.PlainText
        id: label
        objectName: "busyText"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 18
        text: busyIndicator.text
        color: globalSetting_color
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size + 2
        font.bold: true
    }
    Row {
        id: dots
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: label.bottom
        anchors.topMargin: 10
        spacing: 8
        property int lit: 0
        Repeater {
            model: 5
            Rectangle {
                width: 6
                height: 6
                radius: 3
                color: globalSetting_color
                opacity: index === dots.lit ? 1.0 : 0.25
            }
        }
    }
    Timer {
        interval: 160
        repeat: true
        running: busyIndicator.isBusy
        onTriggered: dots.lit = (dots.lit + 1) % 5
    }
}
