import QtQuick 2.15

// The look shared by Checkbox and RadioButton: the check picture with the text 5 px to its
// right, faded while pressed or disabled. A click plays the click sound and then reports
// `activated`; what the click means is up to the control built on this one.
Item {
    id: control

    property bool isSelect: false
    property string chkStr: ""
    property string accessibleName: chkStr

    signal activated()

    // A mouse click and the accessibility press both come here.
    function press() {
        if (!enabled)
            return
        ui_View.playMedia_Index(0x04)
        activated()
    }

    width: box.width + 5 + label.implicitWidth
    height: Math.max(box.height, label.implicitHeight)
    opacity: !enabled || mouseArea.pressed ? 0.2 : 1.0

    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: isSelect
    Accessible.onPressAction: press()

    Image {
        id: box
        objectName: "box"
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth > 0 ? implicitWidth : 14
        height: implicitHeight > 0 ? implicitHeight : 14
        source: control.isSelect ? mainIten.sourceCHK1 : mainIten.sourceCHK0
    }

    Text {
        textFormat: Text.PlainText
        id: label
        objectName: "label"
        x: box.width + 5
        anchors.verticalCenter: parent.verticalCenter
        text: control.chkStr
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: mainIten.globalSetting_color
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        onClicked: control.press()
    }
}
