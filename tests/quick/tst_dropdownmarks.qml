import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/common"

// What the rows of an open drop-down show: the row of the closed header is marked, and the
// row under the pointer is washed only once the pointer has moved since the list opened. A
// DPI stage's value menu marks the value the stage holds the same way.
SceneStandIn {
    id: mainIten

    DropdownList {
        id: list
        x: 20
        y: 20
        mdItems: ListModel {
            ListElement { textX: "one" }
            ListElement { textX: "two" }
            ListElement { textX: "three" }
            ListElement { textX: "four" }
        }
    }

    ButtonGroupPro_8 {
        id: stages
        x: 300
        y: 20
        valueForIndex: [400, 800, 0, 1600, 0, 0, 0, 0]
        valueForMenuIndex: [0, 400, 800, 1600, 3200]
        menuCounter: 5
    }

    QuickCase {
        name: "DropdownMarks"
        when: windowShown

        function init() {
            mainIten.animation_speed = 10
            list.closeList()
            tryCompare(list, "isSelect", false)
            list.setCurIndex(-1)
            mouseMove(mainIten, 999, 599)
        }

        function row(i) { return list.rowAt(i) }
        function washed(i) { return findChild(row(i), "hoverMark").visible }
        function marked(i) { return findChild(row(i), "currentMark").visible }
        function open() {
            list.showList()
            tryCompare(list, "isSelect", true)
            wait(30) // frames after the slide, in which hover is delivered again
        }

        function test_currentRowMarked_data() {
            return [ { tag: "first", index: 0 }, { tag: "last", index: 3 }, { tag: "none", index: -1 } ]
        }
        function test_currentRowMarked(data) {
            list.setCurIndex(data.index)
            open()
            for (var i = 0; i < 4; ++i)
                compare(marked(i), i === data.index, "row " + i)
            if (data.index >= 0)
                compare(findChild(row(data.index), "rowLabel").color, mainIten.globalSetting_color)
        }

        // The pointer rests where rows 1 and then 2 slide in (the list opened by keyboard):
        // no row lights until the pointer moves, and then only the row it is on.
        function test_stillPointerLightsNothing() {
            mouseMove(mainIten, list.x + 40, list.y + list.height * 2.5)
            open()
            var under = Math.floor(2.5) - 1 // rows start below the header
            for (var i = 0; i < 4; ++i)
                verify(!washed(i), "row " + i + " lit by a still pointer")
            verify(findChild(row(under), "rowLabel").color !== mainIten.globalSetting_color)

            mouseMove(mainIten, list.x + 42, list.y + list.height * 3.5)
            tryCompare(findChild(row(under + 1), "hoverMark"), "visible", true)
            for (i = 0; i < 4; ++i)
                compare(washed(i), i === under + 1, "row " + i)

            mouseMove(mainIten, 999, 599)
            tryCompare(findChild(row(under + 1), "hoverMark"), "visible", false)
        }

        // Opened by a click on the header, the pointer is on the header: the first move onto
        // a row lights it.
        function test_clickedOpenLightsOnMove() {
            mouseClick(list, 30, list.height / 2)
            tryCompare(list, "isSelect", true)
            mouseMove(row(0), 30, row(0).height / 2)
            tryCompare(findChild(row(0), "hoverMark"), "visible", true)
        }

        function test_hoveredCurrentRowKeepsItsMark() {
            list.setCurIndex(1)
            mouseClick(list, 30, list.height / 2)
            tryCompare(list, "isSelect", true)
            mouseMove(row(1), 30, row(1).height / 2)
            wait(20)
            verify(marked(1))
            verify(!washed(1), "the chosen row keeps its own look")
        }

        // The entry of the edited stage's value is marked, whatever the pointer does; the
        // entry under the pointer is washed instead.
        function test_valueMenuMarksStageValue_data() {
            return [
                { tag: "800 on stage 2", stage: 1, marked: 2 },
                { tag: "none on stage 3", stage: 2, marked: 0 },
            ]
        }
        function test_valueMenuMarksStageValue(data) {
            stages.toggleMenu(data.stage, 10)
            tryCompare(stages.menu, "opacity", 1)
            for (var i = 0; i < 5; ++i)
                compare(stages.menuEntryAt(i).current, i === data.marked, "entry " + i)
            var other = stages.menuEntryAt((data.marked + 1) % 5)
            mouseMove(other, other.width / 2, other.height / 2)
            tryCompare(findChild(other, "hoverMark"), "visible", true)
            var marked = stages.menuEntryAt(data.marked)
            mouseMove(marked, marked.width / 2, marked.height / 2)
            wait(20)
            verify(!findChild(marked, "hoverMark").visible, "the marked entry keeps its own look")
            compare(marked.border.width, 2)
            stages.toggleMenu(data.stage, 10)
            tryCompare(stages.menu, "visible", false)
        }
    }
}
