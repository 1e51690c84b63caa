import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/common"

SceneStandIn {
    id: mainIten
    animation_speed: 10

    ButtonGroup_4 { id: group4; x: 10; y: 10; valueForIndex: [125, 250, 500, 1000] }
    SignalSpy { id: spy4; target: group4; signalName: "clicked" }

    ButtonGroupPro_8 { id: group8; x: 10; y: 60 }
    SignalSpy { id: spy8; target: group8; signalName: "clicked" }
    SignalSpy { id: valueSpy; target: group8; signalName: "valueChanged" }

    QuickCase {
        name: "ButtonGroups"
        when: windowShown

        function init() {
            mouseMove(mainIten, 999, 599)
            group4.enabled = true
            group4.setCurIndex(0)
            group8.valueForIndex = [4, 8, 0, 16, 24, 32, 40, 48]
            group8.maxStage = 8
            group8.menuCounter = 18
            group8.setCurIndex(0)
            group8.showMenu(false, 0, 0)
            tryCompare(group8.menu, "visible", false)
            spy4.clear()
            spy8.clear()
            valueSpy.clear()
        }

        function clickCell(group, i) {
            var cell = group.cellAt(i)
            mouseMove(cell, 10, cell.height / 2)
            mouseClick(cell, 10, cell.height / 2)
        }
        function clickArrow(i) {
            var arrow = findChild(group8.cellAt(i), "arrow")
            mouseMove(arrow, arrow.width / 2, arrow.height / 2)
            mouseClick(arrow, arrow.width / 2, arrow.height / 2)
        }
        function cellPicture(group, i) { return String(group.cellAt(i).source) }

        function test_group4ClickSelects_data() {
            return [ { tag: "mouse", mouse: true }, { tag: "accessibility", mouse: false } ]
        }
        function test_group4ClickSelects(data) {
            if (data.mouse)
                clickCell(group4, 2)
            else
                group4.cellAt(2).Accessible.pressAction()
            compare(group4.getCurIndex(), 2)
            compare(spy4.count, 1)
            compare(spy4.signalArguments[0][0], 2)
            compare(cellPicture(group4, 2), mainIten.sourceBtnGroup_FILLER_1)
            compare(cellPicture(group4, 1), mainIten.sourceBtnGroup_FILLER_0)
            compare(group4.cellAt(2).label, "500")
        }

        // Hover marks a cell without giving it the lit picture of the current one.
        function test_group4HoverMarksCell() {
            var cell = group4.cellAt(3)
            mouseMove(cell, 5, 5)
            verify(findChild(cell, "hoverMark").visible)
            compare(cellPicture(group4, 3), mainIten.sourceBtnGroup_FILLER_0)
            mouseMove(mainIten, 999, 599)
            verify(!findChild(cell, "hoverMark").visible)
            compare(cellPicture(group4, 3), mainIten.sourceBtnGroup_FILLER_0)
        }

        function test_group4DisabledTakesNothing() {
            group4.enabled = false
            compare(group4.opacity, 0.2)
            group4.cellAt(1).Accessible.pressAction()
            compare(group4.getCurIndex(), 0)
            compare(spy4.count, 0)
        }

        function test_group8CellClick_data() {
            return [
                { tag: "value above 0", cell: 3, index: 3, emitted: 1 },
                { tag: "value 0 cannot be chosen", cell: 2, index: 0, emitted: 0 },
                { tag: "second row", cell: 6, index: 6, emitted: 1 },
            ]
        }
        function test_group8CellClick(data) {
            clickCell(group8, data.cell)
            compare(group8.getCurIndex(), data.index)
            compare(spy8.count, data.emitted)
        }

        function test_group8Labels() {
            compare(group8.cellAt(0).label, "4")
            compare(group8.cellAt(2).label, "×")
        }

        function test_group8StagesBeyondMaxAreHidden() {
            group8.maxStage = 5
            verify(!group8.cellAt(5).visible)
            verify(group8.cellAt(4).visible)
            group8.select(6)
            compare(group8.getCurIndex(), 0)
            group8.toggleMenu(6, 0)
            compare(group8.currentMenuIndex, -1)
            verify(!group8.menu.visible)
        }

        // The menu opens below the first row and covers the second: a click there picks a
        // value for the cell being edited.
        function test_group8MenuCoversSecondRow() {
            clickArrow(1)
            clickArrow(5)
            compare(group8.currentMenuIndex, -1)
            compare(valueSpy.count, 1)
            compare(valueSpy.signalArguments[0][0], 1)
        }

        function test_group8ArrowOpensAndClosesMenu() {
            clickArrow(2) // a "×" cell still opens its menu
            compare(group8.currentMenuIndex, 2)
            verify(group8.menu.visible)
            compare(group8.z, 1)
            var cell = group8.cellAt(2)
            compare(group8.menu.y, cell.y + cell.height + 5)
            var arrow = findChild(cell, "arrow")
            fuzzyCompare(group8.menu.x + group8.menu.width / 2, cell.x + arrow.x + arrow.width / 2, 1)
            clickArrow(2)
            compare(group8.currentMenuIndex, -1)
            tryCompare(group8.menu, "visible", false)
            compare(group8.z, 0)
            compare(spy8.count, 0, "arrow clicks select nothing")
        }

        function test_group8MenuEntrySetsValue_data() {
            return [
                { tag: "a value", cell: 1, entry: 12, values: [4, 12, 0, 16, 24, 32, 40, 48] },
                { tag: "zero makes ×", cell: 0, entry: 0, values: [0, 8, 0, 16, 24, 32, 40, 48] },
            ]
        }
        function test_group8MenuEntrySetsValue(data) {
            var before = group8.valueForIndex
            clickArrow(data.cell)
            var entry = group8.menuEntryAt(data.entry)
            mouseMove(entry, 5, 5)
            mouseClick(entry, 5, 5)
            compare(group8.valueForIndex, data.values)
            verify(group8.valueForIndex !== before, "a new list, so that bindings see the change")
            compare(valueSpy.count, 1)
            compare(valueSpy.signalArguments[0][0], data.cell)
            compare(valueSpy.signalArguments[0][1], group8.valueForMenuIndex[data.entry])
            compare(group8.currentMenuIndex, -1)
            tryCompare(group8.menu, "visible", false)
        }

        function test_group8MenuCounterHidesEntries() {
            group8.menuCounter = 5
            clickArrow(0)
            verify(group8.menuEntryAt(4).visible)
            verify(!group8.menuEntryAt(5).visible)
        }

        // With the menu still fading in, a click on another arrow finishes the fade and moves
        // the menu to the other cell.
        function test_group8ArrowDuringFade() {
            mainIten.animation_speed = 800
            clickArrow(1)
            clickArrow(3)
            compare(group8.currentMenuIndex, 3)
            verify(group8.menu.visible)
            var arrow = findChild(group8.cellAt(3), "arrow")
            fuzzyCompare(group8.menu.x,
                         group8.cellAt(3).x + arrow.x + arrow.width / 2 - group8.menu.width / 2, 1)
            group8.showMenu(false, 0, 0)
            verify(group8.menu.visible, "the closing fade runs to its end")
            group8.showMenu(true, 7, 9)
            verify(group8.menu.visible)
            compare(group8.menu.x, 7)
            mainIten.animation_speed = 10
        }
    }
}
