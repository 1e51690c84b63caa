import QtQuick 2.15

// The title of a group on a device page, by its number in the string table; the group's
// control is placed directly below it.
Text {
    textFormat: Text.PlainText
    property int stringIndex: 0
    property string fallback: ""
    x: 3
    text: globalSetting_stringList[stringIndex] || fallback
    font.bold: true
    font.family: globalSetting_fontFamily
    font.pixelSize: globalSetting_size
    color: globalSetting_color
}
