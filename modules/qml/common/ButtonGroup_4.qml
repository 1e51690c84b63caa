import QtQuick 2.15

// Four buttons in a row, one of them current; the labels are `valueForIndex`.
Image {
    id: control

    property var valueForIndex: [0, 1, 2, 3]
    property int currentIndex: 0
    property string accessibleName: ""

    signal clicked(int index)

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }

    // A click on cell `index` and the accessibility press of that cell both come here.
    function select(index) {
        if (!enabled)
            return
        currentIndex = index
        clicked(index)
    }

    // The cell item of button `index`.
    function cellAt(index) { return cells.itemAt(index) }

    source: mainIten.sourceBtnGroup_4_BASE
    width: implicitWidth > 0 ? implicitWidth : 311
    height: implicitHeight > 0 ? implicitHeight : 26
    opacity: enabled ? 1.0 : 0.2

    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName

    Repeater {
        id: cells
        model: 4
        ButtonGroupCell {
            x: 3 + index * 77
            y: 4
            label: String(control.valueForIndex[index])
            labelSize: 11
            current: index === control.currentIndex
            onActivated: control.select(index)
        }
    }
}
