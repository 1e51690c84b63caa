import QtQuick 2.15
import QtTest 1.2

// Recording a macro is shown plainly: a red mark and the word while it runs, and the action
// list keeps its newest line in sight as the keys arrive.
SceneCase {
    name: "RecordingShown"

    property var root: null
    function macroPage() {
        root = sharedScene()
        ui_View.library["M1"] = { lines: ["A    [Down]", "A      [Up]"], index: -1, repeat: 1 }
        var page = part(root, "_Page_Macro")
        page.initUI()
        part(root, "fnButton1").Accessible.pressAction()
        tryCompare(page, "visible", true)
        wait(20)
        var files = part(page, "fl_MacroFile").lvItems
        files.forceLayout()
        files.itemAtIndex(0).Accessible.pressAction()
        return page
    }
    function press(page, name) { part(page, name).Accessible.pressAction() }
    // Key `code` pressed and released, as the capture layer delivers it.
    function stroke(code) {
        root.detectKeyboard(true, code)
        root.detectKeyboard(false, code)
    }

    // How a recording ends does not matter: the mark goes with it.
    function test_markWhileRecording_data() {
        return [
            { tag: "stopped", end: function(page) { press(page, "btnStop") } },
            // The page slides out first when its slide-in has ended: it is left once hidden.
            { tag: "page left", end: function(page) {
                part(root, "fnButton0").Accessible.pressAction()
                tryCompare(page, "visible", false, 2000)
            } },
            { tag: "full", end: function(page) {
                for (var i = 0; i < page.maxActions / 2; ++i)
                    stroke(0x04)
            } },
        ]
    }
    function test_markWhileRecording(data) {
        var page = macroPage()
        var mark = part(page, "recordingMark")
        verify(!mark.visible)
        press(page, "btnRecord")
        verify(mark.visible)
        compare(part(page, "recordingWord").text, "RECORDING")
        compare(part(page, "recordingDot").color, "#ff2a2a")
        verify(part(page, "recordingWord").width > 0)
        data.end(page)
        verify(!page.isRecordStart)
        verify(!mark.visible)
    }

    function test_listFollowsNewestLine() {
        var page = macroPage()
        var view = part(page, "fl_MacroActions").lvItems
        press(page, "btnRecord")
        for (var i = 0; i < 30; ++i) {
            stroke(0x04 + i % 26)
            view.forceLayout()
            verify(view.atYEnd, "line " + view.count + " out of sight")
        }
        verify(view.contentHeight > view.height, "enough lines to scroll")
        var last = view.itemAtIndex(view.count - 1)
        verify(last)
        var y = last.mapToItem(view, 0, 0).y
        verify(y >= 0 && y + last.height <= view.height + 1, "the newest line is shown")
        press(page, "btnStop")
    }
}
