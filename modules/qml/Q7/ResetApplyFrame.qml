import QtQuick 2.15
import "../common"

// The RESET and APPLY buttons of a page on their common frame. Each shows its hover text
// (string 106 "DEFAULT", 107 "APPLY") centred 5 px above it while hovered.
Image {
    id: frame

    signal resetClicked()
    signal applyClicked()

    readonly property string resetText: globalSetting_stringList[106] || "DEFAULT"
    readonly property string applyText: globalSetting_stringList[107] || "APPLY"

    source: sourceFram2btn

    Button_2state {
        id: resetButton
        objectName: "resetButton"
        x: 1
        y: 1
        source0: sourceReset0
        source1: sourceReset1
        accessibleName: frame.resetText
        onClicked: frame.resetClicked()
    }
    Button_2state {
        id: applyButton
        objectName: "applyButton"
        x: resetButton.x + resetButton.width - 1
        y: 1
        source0: sourceApply0
        source1: sourceApply1
        accessibleName: frame.applyText
        onClicked: frame.applyClicked()
    }

    Repeater {
        model: [resetButton, applyButton]
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: modelData.horizontalCenter
            anchors.bottom: modelData.top
            anchors.bottomMargin: 5
            visible: modelData.mouse.containsMouse
            text: modelData.accessibleName
            font.bold: true
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            color: globalSetting_color
        }
    }
}
