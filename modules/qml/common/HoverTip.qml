import QtQuick 2.15

// The whole of a text that its place shows cut short, while the pointer is over it. The
// owner places it and says when it is `shown`.
Rectangle {
    id: tip
    property string text: ""
    property bool shown: false
    // A tip no wider than this breaks its text over lines.
    property real maxWidth: 10000

    visible: shown && text !== ""
    z: 100
    width: Math.min(tipText.implicitWidth + 12, maxWidth)
    height: tipText.implicitHeight + 8
    color: "#E0101418"
    border.color: mainIten.globalSetting_color_disable

    Text {
        textFormat: Text.PlainText
        id: tipText
        x: 6
        y: 4
        width: tip.width - 12
        wrapMode: Text.WrapAnywhere
        text: tip.text
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: mainIten.globalSetting_color_enable
    }
}
