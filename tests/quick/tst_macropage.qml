import QtQuick 2.15
import QtTest 1.2

// The macro editor page in the whole scene, on the stand-in's macro library in memory.
SceneCase {
    name: "MacroPage"

    readonly property var sample: ["A    [Down]", "A      [Up]", "50   [Delay]", "B    [Down]", "B      [Up]"]

    // A scene whose library holds `files` (name -> lines), with file `chosen` chosen.
    property var root: null
    function macroPage(files, chosen) {
        root = sharedScene()
        for (var name in files)
            ui_View.library[name] = { lines: files[name].slice(), index: -1, repeat: 1 }
        var page = part(root, "_Page_Macro")
        page.initUI()
        // Hidden, the lists lay out no rows.
        part(root, "fnButton1").Accessible.pressAction()
        tryCompare(page, "visible", true)
        wait(20)
        if (chosen !== undefined)
            fileRow(page, Object.keys(files).sort().indexOf(chosen)).Accessible.pressAction()
        ui_View.calls = []
        return page
    }
    function fileRow(page, i) {
        var view = part(page, "fl_MacroFile").lvItems
        view.forceLayout()
        return view.itemAtIndex(i)
    }
    function actions(page) { return page.getAllMacroActions() }
    function chooseAction(page, i) { part(page, "fl_MacroActions").lvItems.currentIndex = i }
    function press(page, name) { part(page, name).Accessible.pressAction() }
    function saved(name) { return ui_View.library[name].lines }

    // Captures key `code` in the key field, through the root as the capture layer delivers it.
    function captureKey(page, code) {
        var field = part(page, "keyboardAction")
        field.Accessible.pressAction()
        root.detectKeyboard(true, code)
    }

    // New rows go in front of the chosen action, which stays chosen; with none, at the end.
    function test_insertPosition_data() {
        return [
            { tag: "key before the third", chosen: 2, insert: "key", at: 2,
              rows: ["C    [Down]", "C      [Up]"], chosenAfter: 4 },
            { tag: "key at the end", chosen: -1, insert: "key", at: 5,
              rows: ["C    [Down]", "C      [Up]"], chosenAfter: -1 },
            { tag: "mouse before the first", chosen: 0, insert: "mouse", at: 0,
              rows: ["MS-L    [Down]", "MS-L      [Up]"], chosenAfter: 2 },
            { tag: "delay before the last", chosen: 4, insert: "delay", at: 4,
              rows: ["1000   [Delay]"], chosenAfter: 5 },
            { tag: "delay at the end", chosen: -1, insert: "delay", at: 5,
              rows: ["1000   [Delay]"], chosenAfter: -1 },
        ]
    }
    function test_insertPosition(data) {
        var page = macroPage({ "M1": sample }, "M1")
        chooseAction(page, data.chosen)
        if (data.insert === "key") {
            captureKey(page, 0x06)
            press(page, "btnAddKey")
        } else if (data.insert === "mouse") {
            press(page, "btnAddMouse")
        } else {
            press(page, "btnAddDelay")
        }
        var expected = sample.slice()
        expected.splice.apply(expected, [data.at, 0].concat(data.rows))
        compare(actions(page), expected)
        compare(saved("M1"), expected)
        compare(page.actionIndex, data.chosenAfter)
        if (data.chosen >= 0)
            compare(page.getCurrentMacroActions(), sample[data.chosen])
    }

    // Steps on an action list of "A down, A up, 50 ms, B down, B up": "cut"/"copy"/"delete"
    // take the chosen action (chosen before each by `choose`), "paste" inserts the clipboard.
    function test_clipboard_data() {
        return [
            { tag: "cut then paste moves a line", steps: [["cut", 0], ["paste", 3]],
              lines: ["A      [Up]", "50   [Delay]", "B    [Down]", "A    [Down]", "B      [Up]"],
              clipboard: "", pasteEnabled: false },
            { tag: "cut pastes once", steps: [["cut", 2], ["paste", -1]],
              lines: ["A    [Down]", "A      [Up]", "B    [Down]", "B      [Up]", "50   [Delay]"],
              clipboard: "", pasteEnabled: false },
            { tag: "copy pastes again and again", steps: [["copy", 2], ["paste", -1], ["paste", 0]],
              lines: ["50   [Delay]", "A    [Down]", "A      [Up]", "50   [Delay]", "B    [Down]", "B      [Up]", "50   [Delay]"],
              clipboard: "50   [Delay]", pasteEnabled: true },
            { tag: "delete the last leaves the new last chosen", steps: [["delete", 4]],
              lines: ["A    [Down]", "A      [Up]", "50   [Delay]", "B    [Down]"],
              clipboard: "", pasteEnabled: false, chosen: 3 },
            { tag: "delete in the middle passes the choice on", steps: [["delete", 1]],
              lines: ["A    [Down]", "50   [Delay]", "B    [Down]", "B      [Up]"],
              clipboard: "", pasteEnabled: false, chosen: 1 },
        ]
    }
    function test_clipboard(data) {
        var page = macroPage({ "M1": sample }, "M1")
        var buttons = { cut: "btnCut", copy: "btnCopy", paste: "btnPaste", "delete": "btnDeleteAction" }
        for (var step of data.steps) {
            chooseAction(page, step[1])
            press(page, buttons[step[0]])
        }
        compare(actions(page), data.lines)
        compare(saved("M1"), data.lines)
        compare(page.scrapbook, data.clipboard)
        compare(part(page, "btnPaste").enabled, data.pasteEnabled)
        if (data.chosen !== undefined)
            compare(page.actionIndex, data.chosen)
    }

    function test_copyDoesNotSave() {
        var page = macroPage({ "M1": sample }, "M1")
        chooseAction(page, 1)
        press(page, "btnCopy")
        compare(ui_View.calls.filter(function(c) { return c.indexOf("saveMacroIni") === 0 }), [])
    }

    function test_deleteOnlyActionLeavesNoChoice() {
        var page = macroPage({ "M1": ["A    [Down]"] }, "M1")
        chooseAction(page, 0)
        press(page, "btnDeleteAction")
        compare(actions(page), [])
        compare(page.actionIndex, -1)
        verify(!part(page, "btnDeleteAction").enabled)
    }

    // What the delay input holds when the delay is added; "" adds nothing.
    function test_delayBounds_data() {
        return [
            { tag: "below the least", typed: "5", line: "10   [Delay]", value: 10 },
            { tag: "zero", typed: "0", line: "10   [Delay]", value: 10 },
            { tag: "the most", typed: "65535", line: "65535   [Delay]", value: 65535 },
            { tag: "five digits at most", typed: "123456", line: "12345   [Delay]", value: 12345 },
            { tag: "above the most", typed: "70000", line: "65535   [Delay]", value: 65535 },
            { tag: "empty adds nothing", typed: "", line: null, value: 1000 },
        ]
    }
    function test_delayBounds(data) {
        var page = macroPage({ "M1": [] }, "M1")
        var input = part(page, "delayInput")
        input.forceActiveFocus()
        input.selectAll()
        keyClick(Qt.Key_Delete)
        for (var c of data.typed)
            keyClick(c)
        press(page, "btnAddDelay")
        compare(actions(page), data.line === null ? [] : [data.line])
        compare(part(page, "delaytime").value, data.value)
        compare(input.text, String(data.value))
    }

    function test_delayCommittedByReturn() {
        var page = macroPage({ "M1": [] }, "M1")
        var input = part(page, "delayInput")
        input.forceActiveFocus()
        input.selectAll()
        keyClick("7")
        keyClick(Qt.Key_Return)
        verify(!input.activeFocus)
        compare(part(page, "delaytime").value, 10)
        compare(actions(page), [], "Return commits, it adds nothing")
    }

    // Recording: RECORD empties the list at once; named keys are appended as pressed and
    // released, a key without a name is skipped; STOP saves.
    function test_recording() {
        var page = macroPage({ "M1": sample }, "M1")
        press(page, "btnRecord")
        compare(actions(page), [])
        verify(page.isRecordStart)
        verify(!part(page, "btnRecord").enabled)
        verify(!part(page, "fl_MacroFile").enabled, "the file list is locked while recording")
        verify(!part(page, "btnAddFile").enabled)
        root.detectKeyboard(true, 0xE1)
        root.detectKeyboard(true, 0x32)
        root.detectKeyboard(true, 0x05)
        root.detectKeyboard(false, 0x05)
        root.detectKeyboard(false, 0x32)
        root.detectKeyboard(false, 0xE1)
        wait(0)
        var lines = ["L Shift    [Down]", "B    [Down]", "B      [Up]", "L Shift      [Up]"]
        compare(actions(page), lines)
        compare(saved("M1"), sample, "nothing is saved while recording")
        press(page, "btnStop")
        verify(!page.isRecordStart)
        compare(saved("M1"), lines)
    }

    // A recording that reaches the most lines a macro keeps stops there, keeps and saves them,
    // and says so; the keys pressed after it are not recorded.
    function test_recordingStopsWhenFull() {
        var page = macroPage({ "M1": sample }, "M1")
        press(page, "btnRecord")
        for (var i = 0; i < 600; ++i) {
            root.detectKeyboard(true, 0x04 + i % 26)
            root.detectKeyboard(false, 0x04 + i % 26)
        }
        wait(0)
        verify(!page.isRecordStart, "still recording")
        compare(actions(page).length, 1024)
        compare(saved("M1").length, 1024)
        compare(saved("M1")[1023], "R      [Up]")
        var notice = part(page, "recordNotice")
        verify(notice.visible)
        compare(notice.text, "Recording stopped: a macro keeps at most 1024 actions.")
        // The next recording takes the notice away.
        press(page, "btnRecord")
        verify(!notice.visible)
        press(page, "btnStop")
    }

    function test_stopWithoutKeysSavesEmptyMacro() {
        var page = macroPage({ "M1": sample }, "M1")
        press(page, "btnRecord")
        press(page, "btnStop")
        compare(saved("M1"), [])
    }

    // Recording stops and saves when the page is left: keys meant for the button page would
    // otherwise go into the macro.
    function test_leavingThePageStopsRecording() {
        var page = macroPage({ "M1": [] }, "M1")
        press(page, "btnRecord")
        root.detectKeyboard(true, 0x04)
        mouseClick(part(root, "fnButton0"))
        tryCompare(page, "visible", false)
        verify(!page.isRecordStart)
        compare(saved("M1"), ["A    [Down]"])
        root.detectKeyboard(false, 0x04)
        wait(0)
        compare(actions(page), ["A    [Down]"])
    }

    function test_failedSaveEmptiesList() {
        var page = macroPage({ "M1": sample }, "M1")
        ui_View.answers = { saveMacroIni: false }
        chooseAction(page, 0)
        press(page, "btnDeleteAction")
        compare(actions(page), [])
    }

    function test_addAndDeleteFiles() {
        var page = macroPage({ "Macro. 001": ["A    [Down]"], "Macro. 003": [] })
        press(page, "btnAddFile")
        compare(page.getCurrentMacroName(), "Macro. 002")
        compare(part(page, "fl_MacroFile").mdItems.count, 3)
        fileRow(page, 0).Accessible.pressAction()
        compare(actions(page), ["A    [Down]"])
        press(page, "btnDeleteFile")
        compare(Object.keys(ui_View.library).sort(), ["Macro. 003", "Macro. 002"].sort())
        compare(page.fileIndex, 0, "the row that took the removed one's place is chosen")
        compare(page.getCurrentMacroName(), "Macro. 003")
        compare(actions(page), [])
    }

    function test_clickOnChosenFileClearsActions() {
        var page = macroPage({ "M1": sample }, "M1")
        fileRow(page, 0).Accessible.pressAction()
        compare(page.fileIndex, -1)
        compare(actions(page), [])
        verify(!part(page, "btnRecord").enabled)
    }

    // The list shows the library's names after a rename, also when the library refused it.
    function test_rename_data() {
        return [
            { tag: "accepted", to: "Fire", names: ["Fire", "M2"], chosen: "Fire" },
            { tag: "taken name refused", to: "M2", names: ["M1", "M2"], chosen: "M1" },
            { tag: "unsafe name refused", to: "../x", names: ["M1", "M2"], chosen: "M1" },
        ]
    }
    function test_rename(data) {
        var page = macroPage({ "M1": sample, "M2": [] }, "M1")
        var list = part(page, "fl_MacroFile")
        list.rightClickRow(0)
        part(page, "macroContextEntry2").Accessible.pressAction()
        var field = findChild(fileRow(page, 0), "nameField")
        tryVerify(function() { return field.activeFocus })
        field.text = data.to
        keyClick(Qt.Key_Return)
        compare(ui_View.calls, ["renameMacroIniFile:M1:" + data.to, "getMacroIniNames", "loadMacroIni:" + data.chosen])
        var shown = []
        for (var i = 0; i < list.mdItems.count; ++i)
            shown.push(list.mdItems.get(i).textX)
        compare(shown, data.names)
        compare(page.getCurrentMacroName(), data.chosen)
        compare(actions(page), sample)
    }

    // Context menu entries 0 LOAD, 1 SAVE, 2 RENAME, 3 CANCEL on row 1 while row 0 is chosen,
    // or on the chosen row.
    function test_contextMenu_data() {
        return [
            { tag: "LOAD onto the chosen file reloads it", row: 0, entry: 0, calls: ["loadMacroIniFromFile:M1", "loadMacroIni:M1"] },
            { tag: "LOAD onto another file", row: 1, entry: 0, calls: ["loadMacroIniFromFile:M2"] },
            { tag: "SAVE", row: 1, entry: 1, calls: ["saveMacroIniToFile:M2"] },
            { tag: "CANCEL", row: 1, entry: 3, calls: [] },
        ]
    }
    function test_contextMenu(data) {
        var page = macroPage({ "M1": sample, "M2": [] }, "M1")
        var menu = part(page, "macroContextMenu")
        part(page, "fl_MacroFile").rightClickRow(data.row)
        verify(menu.visible)
        compare(menu.x + menu.width, 119)
        compare(menu.y, data.row * 20 + 40)
        part(page, "macroContextEntry" + data.entry).Accessible.pressAction()
        compare(ui_View.calls, data.calls)
        tryCompare(menu, "visible", false)
    }

    function test_accessibleNames() {
        var page = macroPage({ "M1": sample }, "M1")
        compare(fileRow(page, 0).Accessible.name, "M1")
        part(page, "fl_MacroActions").lvItems.forceLayout()
        compare(part(page, "fl_MacroActions").lvItems.itemAtIndex(2).Accessible.name, "50   [Delay]")
        for (var pair of [["btnAddFile", "Add"], ["btnDeleteFile", "Delete"], ["btnRecord", "Record"],
                          ["btnStop", "Stop"], ["btnCut", "Cut"], ["btnCopy", "Copy"], ["btnPaste", "Paste"]])
            compare(part(page, pair[0]).Accessible.name, pair[1])
    }
}
