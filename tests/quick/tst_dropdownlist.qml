import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/common"

SceneStandIn {
    id: mainIten

    DropdownList {
        id: list
        x: 20
        y: 20
        mdItems: ListModel {
            ListElement { textX: "125 Hz" }
            ListElement { textX: "250 Hz" }
            ListElement { textX: "500 Hz" }
            ListElement { textX: "1000 Hz" }
            ListElement { textX: "one" }
            ListElement { textX: "two" }
            ListElement { textX: "three" }
            ListElement { textX: "four" }
            ListElement { textX: "five" }
        }
    }
    Item { id: other; x: 300; y: 20; width: 10; height: 10 }
    SignalSpy { id: openedSpy; target: list; signalName: "listOpened" }
    SignalSpy { id: closedSpy; target: list; signalName: "listClosed" }
    SignalSpy { id: rowSpy; target: list; signalName: "listElementClicked" }

    QuickCase {
        name: "DropdownList"
        when: windowShown

        // Long enough that nothing finishes by itself while a test looks at it.
        readonly property int slowSpeed: 20000

        function init() {
            mainIten.animation_speed = 10
            if (list.isSelect)
                list.closeList()
            tryCompare(list, "isSelect", false)
            tryCompare(body(), "visible", false)
            list.setCurIndex(-1)
            list.mdItems.setProperty(0, "textX", "125 Hz")
            openedSpy.clear()
            closedSpy.clear()
            rowSpy.clear()
            mouseMove(mainIten, 999, 599)
        }

        function body() { return findChild(list, "body") }
        function clickHeader() {
            mouseMove(list, 30, list.height / 2)
            mouseClick(list, 30, list.height / 2)
        }
        function opening() { return body().visible && !list.isSelect && closedSpy.count === 0 }

        function test_headerText_data() {
            return [
                { tag: "none", index: -1, text: "【 OPTIONS 】" },
                { tag: "a row", index: 3, text: "1000 Hz" },
                { tag: "past the rows", index: 9, text: "【 OPTIONS 】" },
            ]
        }
        function test_headerText(data) {
            list.setCurIndex(data.index)
            compare(list.headerText, data.text)
            compare(rowSpy.count, 0, "setting the index by function emits nothing")
        }

        function test_headerFollowsRenamedRow() {
            list.setCurIndex(0)
            list.mdItems.setProperty(0, "textX", "renamed")
            compare(list.headerText, "renamed")
        }

        function test_bodyAndDuration() {
            compare(body().height, list.height * 9 - 8 + 1)
            mainIten.animation_speed = 800
            compare(list.slideDuration, 440)
        }

        function test_openAndCloseByHeader_data() {
            return [ { tag: "mouse", mouse: true }, { tag: "accessibility", mouse: false } ]
        }
        function test_openAndCloseByHeader(data) {
            var press = data.mouse ? clickHeader : function() { list.Accessible.pressAction() }
            press()
            compare(openedSpy.count, 1, "listOpened when the opening starts")
            verify(body().visible)
            tryCompare(list, "isSelect", true)
            press()
            compare(list.isSelect, true, "still open while it closes")
            tryCompare(list, "isSelect", false)
            compare(closedSpy.count, 1)
            verify(!body().visible)
        }

        function test_headerClickWhileOpeningCompletesIt() {
            mainIten.animation_speed = slowSpeed
            clickHeader()
            verify(opening())
            clickHeader()
            verify(list.isSelect)
            verify(body().visible)
            compare(closedSpy.count, 0)
            compare(openedSpy.count, 1)
        }

        // A row clicked while the list still slides down is chosen; the opening is completed
        // and the list closes.
        function test_rowClickWhileOpening() {
            mainIten.animation_speed = slowSpeed
            clickHeader()
            verify(opening())
            var row = list.rowAt(8)
            tryVerify(function() { return row.mapToItem(list, 0, 0).y > list.height + 4 })
            mouseClick(row, 20, row.height / 2)
            compare(list.getCurIndex(), 8)
            compare(rowSpy.count, 1)
            compare(rowSpy.signalArguments[0][0], 8)
            compare(list.headerText, "five")
            verify(body().visible, "closing")
            compare(closedSpy.count, 0)
            list.closeList() // completes the closing
            verify(!list.isSelect)
            compare(closedSpy.count, 1)
        }

        function test_rowClickWhenOpen_data() {
            return [ { tag: "mouse", mouse: true }, { tag: "accessibility", mouse: false } ]
        }
        function test_rowClickWhenOpen(data) {
            list.showList()
            tryCompare(list, "isSelect", true)
            var row = list.rowAt(2)
            if (data.mouse) {
                mouseMove(row, 20, row.height / 2)
                mouseClick(row, 20, row.height / 2)
            } else {
                row.Accessible.pressAction()
            }
            compare(list.getCurIndex(), 2)
            compare(rowSpy.signalArguments[0][0], 2)
            tryCompare(list, "isSelect", false)
            compare(closedSpy.count, 1)
        }

        function test_showListWhileClosingReopens() {
            list.showList()
            tryCompare(list, "isSelect", true)
            mainIten.animation_speed = slowSpeed
            list.closeList()
            list.showList()
            compare(closedSpy.count, 1, "the closing is completed first")
            compare(openedSpy.count, 2)
            verify(opening() || body().visible)
            list.showList() // completes the opening
            verify(list.isSelect)
        }

        // Neither replays its slide nor reports a change that did not happen.
        // The keyboard focus in the rows (or on the header) comes back to the header when
        // the list has closed, even if the owner takes the focus away on listClosed; a list
        // closed while the focus is elsewhere leaves it there.
        function test_focusComesBackAfterClosing_data() {
            return [
                { tag: "focus in a row", focusRow: true, back: true },
                { tag: "focus elsewhere", focusRow: false, back: false },
            ]
        }
        function test_focusComesBackAfterClosing(data) {
            var owner = function() { list.focus = false }
            list.listClosed.connect(owner)
            list.showList()
            tryCompare(list, "isSelect", true)
            if (data.focusRow)
                list.rowAt(2).forceActiveFocus()
            else
                other.forceActiveFocus()
            list.rowAt(2).Accessible.pressAction()
            tryCompare(list, "isSelect", false)
            list.listClosed.disconnect(owner)
            compare(list.activeFocus, data.back)
            compare(other.activeFocus, !data.back)
            compare(list.getCurIndex(), 2)
        }

        function test_closeWhenClosedAndOpenWhenOpen() {
            list.closeList()
            verify(!body().visible)
            compare(closedSpy.count, 0)
            list.showList()
            tryCompare(list, "isSelect", true)
            list.showList()
            compare(openedSpy.count, 1)
            compare(findChild(list, "body").children[0].y, 0)
        }
    }
}
