import QtQuick 2.15
import "Texts.js" as Texts

// Small dot and word that say whether the mouse answers; a hover text says what to do when
// it does not. `connection` takes the view host's connectionState.
Item {
    id: indicator
    property string connection: "absent"
    readonly property bool isWarning: connection === "notAnswering" || connection === "absent"
    function word(index, english) { return Texts.get(globalSetting_stringList, index, english) }
    readonly property string stateText: {
        switch (connection) {
        case "connected": return word(119, "CONNECTED")
        case "virtual": return word(118, "VIRTUAL MOUSE")
        case "notAnswering": return word(121, "NOT ANSWERING")
        default: return word(120, "NO MOUSE")
        }
    }
    readonly property string hintText: {
        switch (connection) {
        case "connected": return word(122, "The mouse is connected.")
        case "virtual": return word(123, "A virtual mouse stands in for the real one: nothing is sent to a device.")
        case "notAnswering": return word(124, "The mouse is not answering: unplug it and plug it in again.")
        default: return word(125, "No mouse found: plug the mouse in.")
        }
    }
    readonly property color stateColor: isWarning ? "#FFFF5040"
                                      : connection === "virtual" ? globalSetting_color_enable
                                      : globalSetting_color

    width: row.width
    height: row.height

    Accessible.role: Accessible.Indicator
    Accessible.name: stateText
    Accessible.description: hintText

    Row {
        id: row
        spacing: 5
        Rectangle {
            id: dot
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: indicator.connection === "virtual" ? "transparent" : indicator.stateColor
            border.width: 1
            border.color: indicator.stateColor
        }
        Text {
            textFormat: Text.PlainText
            id: label
            text: indicator.stateText
            color: indicator.stateColor
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            font.bold: true
        }
    }

    MouseArea {
        id: hoverArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    Rectangle {
        id: hint
        objectName: "connectionHint"
        visible: hoverArea.containsMouse
        anchors.top: row.bottom
        anchors.topMargin: 8
        anchors.right: row.right
        width: hintLabel.implicitWidth + 12
        height: hintLabel.implicitHeight + 8
        color: "#E0000000"
        border.width: 1
        border.color: indicator.stateColor
        radius: 3
        Text {
            textFormat: Text.PlainText
            id: hintLabel
            anchors.centerIn: parent
            text: indicator.hintText
            color: globalSetting_color_enable
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
        }
    }
}
