import QtQuick 2.15
import "../basic/Texts.js" as Texts

// A button drawn by two pictures: source1 while hovered, source0 otherwise. It takes the size
// of its picture; until a picture has loaded it keeps a small clickable size.
Image {
    id: control

    property string source0: ""
    property string source1: ""
    property alias mouse: mouseArea
    property string accessibleName: Texts.get(mainIten.globalSetting_stringList, 134, "Button")

    signal clicked()

    // A mouse click and the accessibility press both come here.
    function click() {
        if (!enabled)
            return
        ui_View.playMedia_Index(0x04)
        clicked()
    }

    width: implicitWidth > 0 ? implicitWidth : 16
    height: implicitHeight > 0 ? implicitHeight : 16
    source: enabled && mouseArea.containsMouse ? source1 : source0
    opacity: mouseArea.pressed || !enabled ? 0.2 : 1.0

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: click()

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: control.click()
    }
}
