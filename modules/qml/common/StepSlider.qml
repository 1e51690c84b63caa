import QtQuick 2.15
import "../basic/Texts.js" as Texts

// A slider of a fixed number of steps drawn as a row of cells over a base picture; Slider and
// Slider_11 are this one with their geometry. Cells are numbered from `firstCell`; cell k is
// lit while the current index is k or more. Releasing the button in the cell area picks the
// step under the pointer; while the button is down the cells preview that step.
Item {
    id: control

    property int currentIndex: 0
    property string baseSource: ""
    property string fillerSource0: ""
    property string fillerSource1: ""
    property int cellCount: 7
    property int firstCell: 1
    property real areaX: 0
    property real areaY: 0
    property real areaWidth: 141
    property real areaHeight: 21
    property real cellWidth: 21
    property real cellPitch: 20
    property string accessibleName: Texts.get(mainIten.globalSetting_stringList, 157, "Slider")
    // With `showsValue`, the step the cells show is written above the slider's right end, as
    // `valueText` words it: it follows a drag while the button is down and the arrow keys.
    property bool showsValue: false
    property var valueText: function(index) { return String(index) }

    // Read by the accessibility value interface.
    readonly property int value: currentIndex
    readonly property int minimumValue: 0
    readonly property int maximumValue: cellCount - 1 + firstCell
    readonly property int stepSize: 1

    // The index the cells show: the current one, or the one under the pointer while pressed.
    readonly property int shownIndex: cellArea.pressed ? indexAt(cellArea.mouseX) : currentIndex

    signal sliderClicked(int index)

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }

    // The step for a pointer at x in the cell area: x is clamped to the area, the area is cut
    // into cellCount equal parts, and a part counts as soon as the pointer is past its start.
    function indexAt(x) {
        var last = areaWidth - 1
        var clamped = Math.max(0, Math.min(last, x))
        return Math.max(0, Math.ceil(cellCount * clamped / last) - 1 + firstCell)
    }

    // The picture item of cell i (counted from 0 at the left).
    function cellAt(i) { return cells.itemAt(i) }

    function choose(index) {
        currentIndex = index
        sliderClicked(index)
    }

    width: base.implicitWidth > 0 ? base.implicitWidth : areaX * 2 + areaWidth
    height: base.implicitHeight > 0 ? base.implicitHeight : areaY * 2 + areaHeight

    Accessible.role: Accessible.Slider
    Accessible.name: accessibleName
    Accessible.description: showsValue ? valueLabel.text : ""
    Accessible.onIncreaseAction: if (enabled && currentIndex < maximumValue) choose(currentIndex + 1)
    Accessible.onDecreaseAction: if (enabled && currentIndex > minimumValue) choose(currentIndex - 1)

    Image {
        id: base
        source: control.baseSource
    }

    Repeater {
        id: cells
        model: control.cellCount
        Image {
            x: control.areaX + index * control.cellPitch
            y: control.areaY
            width: control.cellWidth
            height: control.areaHeight
            source: index + control.firstCell <= control.shownIndex ? control.fillerSource1
                                                                    : control.fillerSource0
        }
    }

    Text {
        id: valueLabel
        objectName: "valueLabel"
        textFormat: Text.PlainText
        visible: control.showsValue
        anchors.right: parent.right
        anchors.rightMargin: 3
        anchors.bottom: parent.top
        anchors.bottomMargin: 2
        text: control.valueText(control.shownIndex)
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: mainIten.globalSetting_color
    }

    MouseArea {
        id: cellArea
        x: control.areaX
        y: control.areaY
        width: control.areaWidth
        height: control.areaHeight
        onReleased: function(mouse) {
            if (containsMouse)
                control.choose(control.indexAt(mouse.x))
        }
    }
}
