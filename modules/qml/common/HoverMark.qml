import QtQuick 2.15

// The mark of a control under the pointer: a faint wash of the highlight colour with a thin
// frame over the control. It is deliberately weaker than the lit picture of a selected
// control, so a selected control keeps its mark while the pointer rests on another.
Rectangle {
    property bool shown: false
    readonly property color tone: mainIten.globalSetting_color

    anchors.fill: parent
    visible: shown
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
    border.width: 1
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.45)
}
