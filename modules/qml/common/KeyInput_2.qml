import QtQuick 2.15
import "../basic/Texts.js" as Texts

// A key-capture field. A click clears it and starts waiting for a key (a second click stops
// waiting); the owner feeds it key events through detectKeyboard(). The first key event ends
// the wait: the field shows the key's name, or stays empty for a key without a name, and
// `inputComplete` reports the code either way.
Rectangle {
    id: control

    property bool isSelect: false
    property int tmpKeycodeUSB: 0
    property string tmpKeyString: ""
    property alias text: label.text
    property string accessibleName: label.text

    signal inputComplete(int usbCode)

    // A mouse click and the accessibility press both come here.
    function click() {
        if (!enabled)
            return
        tmpKeycodeUSB = 0
        tmpKeyString = ""
        isSelect = !isSelect
    }

    function detectKeyboard(isDown, usbCode) {
        if (!isSelect)
            return
        setKeycodeUSB(usbCode)
        inputComplete(usbCode)
    }

    function setKeycodeUSB(keycode) {
        isSelect = false
        var name = keycode < 0 ? undefined : _KeyCodeString.keycodeTostr(keycode)
        if (name === undefined) {
            tmpKeycodeUSB = 0
            tmpKeyString = ""
        } else {
            tmpKeycodeUSB = keycode
            tmpKeyString = name
        }
    }

    // Capture is global: a field left waiting where the user no longer sees it would write
    // the next key pressed anywhere into whatever it edits by then. Hidden or disabled, it
    // stops waiting.
    onVisibleChanged: if (!visible) isSelect = false
    onEnabledChanged: if (!enabled) isSelect = false

    width: 151
    height: 23
    color: "#FF000000"

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: label.text
    Accessible.checkable: true
    Accessible.checked: isSelect
    Accessible.onPressAction: click()

    Image {
        anchors.centerIn: parent
        source: mainIten.sourceSlider
    }

    Text {
        textFormat: Text.PlainText
        id: label
        objectName: "label"
        anchors.centerIn: parent
        // The words of a long language are drawn a little smaller rather than cut.
        width: Math.min(implicitWidth, control.width - 12)
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        elide: Text.ElideRight
        readonly property string keyWord: Texts.get(mainIten.globalSetting_stringList, 74, "KEY")
        text: control.tmpKeycodeUSB === 0
              ? keyWord + "【 " + Texts.get(mainIten.globalSetting_stringList, 127, "PRESS ANY") + " 】"
              : keyWord + " 【 " + control.tmpKeyString + " 】"
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: control.isSelect || area.containsMouse ? mainIten.globalSetting_color
                                                      : mainIten.globalSetting_color_enable
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: control.click()
    }
}
