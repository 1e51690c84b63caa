import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/common"

SceneStandIn {
    id: mainIten
    animation_speed: 10

    ListModel { id: files }

    FileList {
        id: list
        x: 20
        y: 20
        mdItems: files
    }
    SignalSpy { id: clickSpy; target: list; signalName: "listElementClicked" }
    SignalSpy { id: rightSpy; target: list; signalName: "listElementRightBtnClicked" }
    SignalSpy { id: startSpy; target: list; signalName: "editFileName_start" }
    SignalSpy { id: renameSpy; target: list; signalName: "editFileName_completed" }

    ListModel { id: buttonFiles }

    // The owner reloads the rows when asked, as the macro page does.
    FileListButton {
        id: button
        x: 400
        y: 20
        mdItems: buttonFiles
        onRequestToUpdateList: {
            buttonFiles.clear()
            for (var i = 0; i < 4; ++i)
                buttonFiles.append({ textX: "macro" + i, textR: "" })
        }
    }
    SignalSpy { id: buttonSpy; target: button; signalName: "listElementClicked" }
    SignalSpy { id: updateSpy; target: button; signalName: "requestToUpdateList" }
    SignalSpy { id: buttonClosedSpy; target: button; signalName: "listClosed" }

    TextInput { id: elsewhere; x: 700; y: 500; width: 50; height: 20 }

    QuickCase {
        name: "FileList"
        when: windowShown

        function init() {
            files.clear()
            for (var i = 0; i < 3; ++i)
                files.append({ textX: "file" + i, textR: String(i * 10) })
            list.lvItems.currentIndex = -1
            list.lvItems.contentY = 0
            buttonFiles.clear()
            if (button.isSelect)
                button.closeList()
            tryCompare(button, "isSelect", false)
            mouseMove(mainIten, 999, 599)
            for (var s of [clickSpy, rightSpy, startSpy, renameSpy, buttonSpy, updateSpy, buttonClosedSpy])
                s.clear()
        }

        function row(i) { return list.lvItems.itemAtIndex(i) }
        function nameField(i) { return findChild(row(i), "nameField") }
        function clickRow(i, button) {
            mouseMove(row(i), 30, 10)
            mouseClick(row(i), 30, 10, button === undefined ? Qt.LeftButton : button)
        }

        // A name longer than its row shows its start, cut with "…", and the whole name on
        // hover; a short one needs no tip. The field for renaming shows the whole name.
        function test_longNameShowsItsStartAndWholeOnHover_data() {
            return [
                { tag: "long", name: "A macro named at great length for the raid", tip: true },
                { tag: "short", name: "raid", tip: false },
            ]
        }
        function test_longNameShowsItsStartAndWholeOnHover(data) {
            files.setProperty(1, "textX", data.name)
            var label = findChild(row(1), "nameLabel")
            var tip = findChild(list, "nameTip")
            verify(label.visible)
            compare(label.truncated, data.tip)
            verify(label.contentWidth <= label.width)
            // The shown part is the start of the name.
            compare(label.x, nameField(1).x)
            compare(label.horizontalAlignment, Text.AlignLeft)
            verify(!tip.visible)
            mouseMove(row(1), 30, 10)
            tryCompare(tip, "visible", data.tip)
            if (data.tip) {
                compare(tip.text, data.name)
                // Within the list, broken over lines rather than cut.
                verify(tip.width <= list.width)
                verify(tip.height > 20)
            }
            mouseMove(mainIten, 999, 599)
            tryCompare(tip, "visible", false)
            list.editFileName(1)
            verify(nameField(1).activeFocus)
            compare(nameField(1).opacity, 1)
            verify(!label.visible)
            compare(nameField(1).text, data.name)
            list.discardEdit()
        }

        function test_leftClickTogglesSelection_data() {
            return [
                { tag: "select", start: -1, click: 1, current: 1 },
                { tag: "move", start: 0, click: 2, current: 2 },
                { tag: "deselect", start: 1, click: 1, current: -1 },
            ]
        }
        function test_leftClickTogglesSelection(data) {
            list.lvItems.currentIndex = data.start
            clickRow(data.click)
            compare(list.lvItems.currentIndex, data.current)
            compare(clickSpy.count, 1)
            compare(clickSpy.signalArguments[0][0], data.current)
        }

        function test_accessiblePressSelects() {
            row(2).Accessible.pressAction()
            compare(list.lvItems.currentIndex, 2)
            compare(clickSpy.signalArguments[0][0], 2)
        }

        function test_rightClickKeepsSelection() {
            list.lvItems.currentIndex = 0
            clickRow(2, Qt.RightButton)
            compare(rightSpy.count, 1)
            compare(rightSpy.signalArguments[0][0], 2)
            compare(list.lvItems.currentIndex, 0)
            compare(clickSpy.count, 0)
        }

        function test_rowsAfterEmptyListAreNotSelected() {
            list.lvItems.currentIndex = 1
            files.clear()
            compare(list.lvItems.currentIndex, -1)
            files.append({ textX: "new", textR: "" })
            files.append({ textX: "newer", textR: "" })
            compare(list.lvItems.currentIndex, -1)
        }

        function test_lines_data() {
            return [
                { tag: "first", row: 0, top: false, bottom: true },
                { tag: "middle", row: 1, top: true, bottom: true },
                { tag: "last", row: 2, top: true, bottom: false },
            ]
        }
        function test_lines(data) {
            var r = row(data.row)
            compare(r.children[0].visible, data.top)
            compare(r.children[1].visible, data.bottom)
        }

        function test_renameWithReturn_data() {
            return [ { tag: "Return", key: Qt.Key_Return }, { tag: "Enter", key: Qt.Key_Enter } ]
        }
        function test_renameWithReturn(data) {
            list.editFileName(1)
            compare(startSpy.count, 1)
            compare(startSpy.signalArguments[0][0], 1)
            var field = nameField(1)
            verify(field.activeFocus)
            compare(field.selectedText, "file1")
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Y)
            keyClick(data.key)
            compare(renameSpy.count, 1)
            compare(renameSpy.signalArguments[0][0], "file1")
            compare(renameSpy.signalArguments[0][1], "xy")
            compare(files.get(1).textX, "xy")
            verify(!field.activeFocus)
            compare(field.text, "xy")
            // The field follows the model again: the owner may refuse the name.
            files.setProperty(1, "textX", "file1")
            compare(field.text, "file1")
        }

        function test_renameRowOutOfView() {
            for (var i = 3; i < 80; ++i)
                files.append({ textX: "file" + i, textR: "" })
            list.editFileName(75)
            var field = nameField(75)
            verify(field !== null)
            verify(field.activeFocus)
            keyClick(Qt.Key_Q)
            keyClick(Qt.Key_Return)
            compare(renameSpy.signalArguments[0][0], "file75")
            compare(files.get(75).textX, "q")
        }

        function test_editLeftElsewhereIsDiscarded_data() {
            return [
                { tag: "another text field", leave: function() { elsewhere.forceActiveFocus() } },
                { tag: "another row", leave: function() { clickRow(2) } },
                { tag: "the empty area", leave: function() { mainIten.emptyAreaPressed() } },
            ]
        }
        function test_editLeftElsewhereIsDiscarded(data) {
            list.editFileName(0)
            keyClick(Qt.Key_Z)
            var field = nameField(0)
            compare(field.text, "z")
            data.leave()
            verify(!field.activeFocus)
            compare(field.text, "file0")
            compare(field.selectedText, "")
            compare(files.get(0).textX, "file0")
            compare(renameSpy.count, 0)
            // Still follows the model afterwards.
            files.setProperty(0, "textX", "renamed elsewhere")
            compare(field.text, "renamed elsewhere")
        }

        function test_scrollBar() {
            var bar = findChild(list, "scrollBar")
            verify(!bar.visible, "three rows fit")
            for (var i = 3; i < 30; ++i)
                files.append({ textX: "file" + i, textR: "" })
            tryCompare(bar, "visible", true)
            var listView = list.lvItems
            fuzzyCompare(bar.height, listView.height * listView.height / listView.contentHeight, 1)
            compare(bar.y, 0)
            // Dragging the bar down by d moves it by d: the content by d / ratio.
            mouseMove(bar, 2, 5)
            mousePress(bar, 2, 5)
            mouseMove(bar, 2, 45)
            mouseRelease(bar, 2, 45)
            fuzzyCompare(bar.y, 40, 1)
            // It stops at the ends.
            mousePress(bar, 2, 5)
            mouseMove(bar, 2, 600)
            mouseRelease(bar, 2, 600)
            fuzzyCompare(listView.contentY, listView.contentHeight - listView.height, 0.5)
            fuzzyCompare(bar.y + bar.height, listView.height, 1)
            mousePress(bar, 2, 5)
            mouseMove(bar, 2, -700)
            mouseRelease(bar, 2, -700)
            compare(listView.contentY, listView.originY)
        }

        function test_emptyListHasNoScrollBar() {
            files.clear()
            verify(!findChild(list, "scrollBar").visible)
        }
    }

    QuickCase {
        name: "FileListButton"
        when: windowShown

        function clickHeader() {
            mouseMove(button, 30, button.height / 2)
            mouseClick(button, 30, button.height / 2)
        }
        function row(i) { return button.fileList.lvItems.itemAtIndex(i) }

        function init() {
            mainIten.animation_speed = 10
            if (button.isSelect)
                button.closeList()
            tryCompare(button, "isSelect", false)
            buttonFiles.clear()
            updateSpy.clear()
            buttonSpy.clear()
            buttonClosedSpy.clear()
        }

        function test_openingAsksForRowsFirst() {
            compare(button.headerText, "【 OPTIONS 】")
            clickHeader()
            compare(updateSpy.count, 1)
            compare(buttonFiles.count, 4)
            tryCompare(button, "isSelect", true)
            compare(button.getCurIndex(), -1)
            clickHeader()
            tryCompare(button, "isSelect", false)
            compare(updateSpy.count, 1, "closing asks for nothing")
        }

        function test_rowClickClosesAndReports_data() {
            return [
                { tag: "select", start: -1, click: 2, reported: 2, header: "macro2" },
                { tag: "the selected row clears", start: 2, click: 2, reported: -1, header: "【 OPTIONS 】" },
            ]
        }
        function test_rowClickClosesAndReports(data) {
            clickHeader()
            tryCompare(button, "isSelect", true)
            button.setCurIndex(data.start)
            var r = row(data.click)
            mouseMove(r, 30, 10)
            mouseClick(r, 30, 10)
            compare(buttonSpy.count, 1)
            compare(buttonSpy.signalArguments[0][0], data.reported)
            compare(button.getCurIndex(), data.reported)
            compare(button.headerText, data.header)
            tryCompare(button, "isSelect", false)
            compare(buttonClosedSpy.count, 1)
        }

        function test_slideTakesHalfTheAnimationSpeed() {
            mainIten.animation_speed = 800
            compare(button.slideDuration, 400)
            compare(findChild(button, "body").height, button.fileList.height + 1)
        }

        function test_accessiblePressOpens() {
            button.Accessible.pressAction()
            compare(updateSpy.count, 1)
            tryCompare(button, "isSelect", true)
        }
    }
}
