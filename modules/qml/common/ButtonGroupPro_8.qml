import QtQuick 2.15
import "../basic/Texts.js" as Texts

// Up to eight selectable values in two rows of four. Each cell has a menu arrow that opens a
// menu of up to 18 values to put into that cell. Cells at or beyond `maxStage` are hidden; a
// cell whose value is 0 or less shows "×" and cannot be selected.
Image {
    id: control

    property var valueForIndex: [0, 1, 2, 3, 4, 5, 6, 7]
    property int currentIndex: 0
    property int maxStage: 8
    property var valueForMenuIndex: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17]
    property int currentMenuIndex: -1
    property int menuCounter: 18
    property string accessibleName: ""
    // When set, cell i is named by this word and i + 1 ("DPI 1") instead of its value.
    property string cellName: ""
    readonly property alias menu: menuGrid

    signal clicked(int index)
    signal valueChanged(int index, int value)

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }

    // The cell item of value `index`.
    function cellAt(index) { return cells.itemAt(index) }
    // The menu entry `index`.
    function menuEntryAt(index) { return entries.itemAt(index) }

    // A click on a cell and the accessibility press of a cell both come here.
    function select(index) {
        if (!enabled || index >= maxStage || !(valueForIndex[index] > 0))
            return
        currentIndex = index
        clicked(index)
    }

    // A click on the menu arrow of cell `index`; `pointerX` is where the arrow was hit, in the
    // cell's coordinates, so the menu opens centred under the pointer.
    function toggleMenu(index, pointerX) {
        if (!enabled || index >= maxStage)
            return
        if (currentMenuIndex === index) {
            showMenu(false, menuGrid.x, menuGrid.y)
            return
        }
        currentMenuIndex = index
        var cell = cellAt(index)
        showMenu(true, cell.x + pointerX - menuGrid.width / 2, cell.y + cell.height + 5)
    }

    // A click on a menu entry: the edited cell takes the entry's value.
    function chooseMenuValue(value) {
        var index = currentMenuIndex
        if (index >= 0) {
            var values = valueForIndex.slice()
            values[index] = value
            valueForIndex = values // a new list, so that bindings see the change
            valueChanged(index, value)
        }
        showMenu(false, menuGrid.x, menuGrid.y)
    }

    // A fade that is still running is completed first, so the menu always ends in the state
    // the last call asked for.
    function showMenu(isOpen, x, y) {
        if (menuFadeIn.running) {
            menuFadeIn.complete()
            showMenu(isOpen, x, y)
            return
        }
        if (menuFadeOut.running) {
            menuFadeOut.complete()
            showMenu(isOpen, x, y)
            return
        }
        if (isOpen) {
            menuGrid.x = x
            menuGrid.y = y
            menuFadeIn.restart()
        } else {
            menuFadeOut.restart()
            currentMenuIndex = -1
        }
    }

    source: mainIten.sourceBtnGroup_8_BASE
    width: implicitWidth > 0 ? implicitWidth : 311
    height: implicitHeight > 0 ? implicitHeight : 48
    opacity: enabled ? 1.0 : 0.2
    z: menuGrid.visible ? 1 : 0

    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName

    Repeater {
        id: cells
        model: 8
        ButtonGroupCell {
            id: cell
            x: 3 + (index % 4) * 77
            y: index < 4 ? 8 : 27
            visible: index < control.maxStage
            label: control.valueForIndex[index] > 0 ? String(control.valueForIndex[index]) : "×"
            current: index === control.currentIndex
            accessibleName: control.cellName !== "" ? control.cellName + " " + (index + 1) : label
            onActivated: control.select(index)

            Text {
                textFormat: Text.PlainText
                id: arrow
                objectName: "arrow"
                anchors.right: parent.right
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                text: "▼"
                font.family: "Arial"
                font.bold: true
                font.pixelSize: 8
                color: arrowArea.containsMouse || control.currentMenuIndex === index
                       ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable

                Accessible.role: Accessible.ButtonMenu
                Accessible.name: Texts.get(mainIten.globalSetting_stringList, 155, "Change value %1")
                                     .arg(cell.accessibleName)
                Accessible.onPressAction: control.toggleMenu(index, arrow.x + arrow.width / 2)

                MouseArea {
                    id: arrowArea
                    anchors.fill: parent
                    anchors.margins: -3
                    hoverEnabled: true
                    onClicked: function(mouse) {
                        control.toggleMenu(index, arrow.x + mapToItem(arrow, mouse.x, mouse.y).x)
                    }
                }
            }
        }
    }

    Grid {
        id: menuGrid
        columns: 3
        spacing: 2
        visible: false
        opacity: 0

        Repeater {
            id: entries
            model: 18
            ButtonGroupPro_8_Menu {
                index: modelData
                value: control.valueForMenuIndex[modelData] !== undefined
                       ? control.valueForMenuIndex[modelData] : 0
                visible: control.menuCounter > modelData
                current: control.currentMenuIndex >= 0
                         && value === control.valueForIndex[control.currentMenuIndex]
                onClicked: control.chooseMenuValue(value)
            }
        }
    }

    SequentialAnimation {
        id: menuFadeIn
        PropertyAction { target: menuGrid; property: "opacity"; value: 0 }
        PropertyAction { target: menuGrid; property: "visible"; value: true }
        NumberAnimation {
            target: menuGrid; property: "opacity"; from: 0; to: 1
            duration: 1.5 * mainIten.animation_speed; easing.type: Easing.OutExpo
        }
    }

    SequentialAnimation {
        id: menuFadeOut
        alwaysRunToEnd: true
        NumberAnimation {
            target: menuGrid; property: "opacity"; from: 1; to: 0
            duration: mainIten.animation_speed; easing.type: Easing.OutExpo
        }
        PropertyAction { target: menuGrid; property: "visible"; value: false }
    }
}
