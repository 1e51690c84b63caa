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
    // The usage of the key that started the wait from the keyboard (Enter or Space), -1 when
    // none: its own press and release are not the key the field waits for.
    property int keyboardStartCode: -1
    // The key this field waits for reaches the program twice: captured (which the field
    // takes) and as the window's own key event (which must then not move the focus or press
    // anything). Whichever comes second is dropped: `keySeenCode` is a key the window's event
    // brought while waiting, `keyTakenCode` one the field took before that event came.
    property int keySeenCode: -1
    property int keyTakenCode: -1

    signal inputComplete(int usbCode)

    // A mouse click and the accessibility press both come here.
    function click() {
        if (!enabled)
            return
        tmpKeycodeUSB = 0
        tmpKeyString = ""
        isSelect = !isSelect
        keySeenCode = -1
        keyTakenCode = -1
        if (!isSelect)
            keyboardStartCode = -1
    }

    function detectKeyboard(isDown, usbCode) {
        if (usbCode === keyboardStartCode) {
            if (!isDown)
                keyboardStartCode = -1
            return
        }
        if (!isSelect)
            return
        if (usbCode === keySeenCode)
            keySeenCode = -1
        else
            keyTakenCode = usbCode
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

    // Waiting for a key is framed; the pointer over the field only lights its text.
    Rectangle {
        objectName: "waitFrame"
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: mainIten.globalSetting_color
        visible: control.isSelect
    }

    Text {
        textFormat: Text.PlainText
        id: label
        objectName: "label"
        anchors.centerIn: parent
        // The words of a long language are drawn a little smaller rather than cut, and stay
        // centred when they are.
        width: Math.min(implicitWidth, control.width - 12)
        horizontalAlignment: Text.AlignHCenter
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
