import QtQuick 2.15
import QtTest 1.2

// Function menu, page slide and profile menu of Main_Q7.
SceneCase {
    name: "Pages"

    // Steps: a number clicks that function button, "settle" lets the running slide end.
    // Then: the page shown (curID), the page after the slide (tmpIndex), which slide runs,
    // and the button marked current.
    function test_pageSlide_data() {
        return [
            { tag: "first click slides in", steps: [0], curID: 0, tmpIndex: 0, slidingIn: true, slidingOut: false, current: 0 },
            { tag: "shown", steps: [0, "settle"], curID: 0, tmpIndex: 0, slidingIn: false, slidingOut: false, current: 0, contentX: 0 },
            { tag: "current button slides out", steps: [0, "settle", 0], curID: 0, tmpIndex: -1, slidingIn: false, slidingOut: true, current: -1 },
            { tag: "current button leaves the area empty", steps: [0, "settle", 0, "settle"], curID: -1, tmpIndex: -1, slidingIn: false, slidingOut: false, current: -1 },
            { tag: "second click brings it back", steps: [0, "settle", 0, "settle", 0], curID: 0, tmpIndex: 0, slidingIn: true, slidingOut: false, current: 0 },
            { tag: "other button while shown slides out first", steps: [0, "settle", 2], curID: 0, tmpIndex: 2, slidingIn: false, slidingOut: true, current: 2 },
            { tag: "then the new page slides in", steps: [0, "settle", 2, "settle"], curID: 2, tmpIndex: 2, slidingIn: false, slidingOut: false, current: 2, contentX: 0 },
            { tag: "other button while sliding in: at once in place", steps: [0, 3], curID: 3, tmpIndex: 3, slidingIn: false, slidingOut: false, current: 3, contentX: 0 },
            { tag: "other button while sliding out: slide-out ends, new page enters", steps: [0, "settle", 1, 3], curID: 3, tmpIndex: 3, slidingIn: true, slidingOut: false, current: 3 },
            { tag: "current button while sliding in: empty at once", steps: [0, 0], curID: -1, tmpIndex: -1, slidingIn: false, slidingOut: false, current: -1 },
            { tag: "after that a click slides in directly", steps: [0, 0, 2], curID: 2, tmpIndex: 2, slidingIn: true, slidingOut: false, current: 2 },
        ]
    }
    function test_pageSlide(data) {
        var root = sharedScene()
        part(root, "_Page_Globalsetting")._AnimationSpeed = 800
        var area = part(root, "pageArea")
        var slideIn = part(root, "animPageIn")
        var slideOut = part(root, "animPageOut")
        compare(area.curID, -1)
        for (var step of data.steps) {
            if (step === "settle") {
                tryVerify(function() { return !slideIn.running && !slideOut.running }, 3000)
            } else {
                mouseClick(part(root, "fnButton" + step))
            }
        }
        compare(area.curID, data.curID)
        compare(area.tmpIndex, data.tmpIndex)
        compare(slideIn.running, data.slidingIn)
        compare(slideOut.running, data.slidingOut)
        compare(part(root, "fnItem").currentIndex, data.current)
        if (data.contentX !== undefined)
            compare(area.contentX, data.contentX)
        var pages = ["_Page_Keydefine", "_Page_Macro", "_Page_Color", "_Page_Sensor"]
        for (var i = 0; i < 4; ++i)
            compare(part(root, pages[i]).visible, i === area.curID, pages[i])
        compare(ui_View.calls.filter(function(c) { return c === "playMedia_Index:2" }).length,
                data.steps.filter(function(s) { return s !== "settle" }).length)
    }

    // The context menu lies at (click x - its width, row x 26 + click y + 85) in the
    // profile menu: on row 9, 234 px lower than on row 0.
    function test_contextMenuPosition_data() {
        return [
            { tag: "row 0", row: 0, x: 20, y: 10, menuY: 95 },
            { tag: "row 9", row: 9, x: 20, y: 10, menuY: 329 },
            { tag: "row 3, other point", row: 3, x: 40, y: 3, menuY: 166 },
        ]
    }
    function test_contextMenuPosition(data) {
        var root = sharedScene()
        var menu = part(root, "contextMenu")
        mouseClick(part(root, "profileRow" + data.row), data.x, data.y, Qt.RightButton)
        verify(menu.width >= 45)
        compare(menu.x, data.x - menu.width)
        compare(menu.y, data.menuY)
        verify(menu.visible)
        compare(part(root, "pfItem").profileIndex, data.row)
        compare(part(root, "pfItem").currentIndex, 0)
        compare(ui_View.calls, [])
    }

    // Entry 0 LOAD, 1 SAVE, 2 RESET, 3 CANCEL on a row; current row is 0. LOAD and RESET of
    // the current row re-read the pages through the profile change.
    function test_contextMenuEntries_data() {
        var refresh = ["ui_02H_SetCurrentProfile:0"]
        return [
            { tag: "LOAD current", row: 0, entry: 0, calls: ["loadProfile:0"].concat(refresh) },
            { tag: "LOAD other", row: 4, entry: 0, calls: ["loadProfile:4"] },
            { tag: "SAVE current", row: 0, entry: 1, calls: ["saveProfile:0"] },
            { tag: "SAVE other", row: 9, entry: 1, calls: ["saveProfile:9"] },
            { tag: "RESET current", row: 0, entry: 2, calls: ["keepForUndo:0:false", "resetProfile:0"].concat(refresh, ["sealUndo"]) },
            { tag: "RESET other", row: 2, entry: 2, calls: ["keepForUndo:2:false", "resetProfile:2", "sealUndo"] },
            { tag: "CANCEL", row: 0, entry: 3, calls: [] },
        ]
    }
    // The calls that change something: the pages' reads of the profile left out.
    function actions() {
        return ui_View.calls.filter(function(c) { return !/^(get|chk|loadDefaultProfile|loadMacro|ui_[89][0-9A-F]H_)/.test(c) })
    }
    // Whether the lighting and the sensor page re-read the profile.
    function pagesReread() {
        return ui_View.calls.indexOf("ui_8DH_GetRGBLedEffect") >= 0
                && ui_View.calls.indexOf("ui_91H_GetDPISet") >= 0
    }

    // A started scene with every page made, so that each can re-read the profile.
    function sceneWithPages() {
        var root = sharedScene()
        for (var name of pageNames)
            part(root, name)
        ui_View.calls = []
        return root
    }

    function test_contextMenuEntries(data) {
        var root = sceneWithPages()
        var menu = part(root, "contextMenu")
        mouseClick(part(root, "profileRow" + data.row), 20, 10, Qt.RightButton)
        tryCompare(menu, "opacity", 1)
        mouseClick(part(root, "contextEntry" + data.entry))
        compare(actions(), data.calls)
        compare(pagesReread(), data.calls.indexOf("ui_02H_SetCurrentProfile:0") >= 0)
        tryCompare(menu, "visible", false)
    }

    function test_profileRows_data() {
        return [
            { tag: "other row switches", row: 5, calls: ["ui_02H_SetCurrentProfile:5"], current: 5 },
            { tag: "current row does nothing", row: 0, calls: [], current: 0 },
        ]
    }
    function test_profileRows(data) {
        var root = sceneWithPages()
        mouseClick(part(root, "profileRow" + data.row))
        compare(actions(), data.calls)
        compare(pagesReread(), data.calls.length > 0)
        compare(part(root, "pfItem").currentIndex, data.current)
    }

    // The profile rows cannot be used while the macro page is shown.
    function test_profileMenuDisabledOnMacroPage() {
        var root = sharedScene()
        var pfItem = part(root, "pfItem")
        mouseClick(part(root, "fnButton1"))
        tryCompare(part(root, "pageArea"), "curID", 1)
        verify(!pfItem.enabled)
        compare(pfItem.opacity, 0.2)
        ui_View.reset()
        mouseClick(part(root, "profileRow3"))
        compare(ui_View.calls, [])
        mouseClick(part(root, "fnButton2"))
        tryVerify(function() { return pfItem.enabled })
    }

    // Accessible presses run what a click runs.
    function test_accessiblePress() {
        var root = sharedScene()
        part(root, "fnButton3").Accessible.pressAction()
        compare(part(root, "fnItem").currentIndex, 3)
        part(root, "profileRow7").Accessible.pressAction()
        compare(part(root, "pfItem").currentIndex, 7)
        compare(part(root, "profileRow7").Accessible.name, "P08")
        compare(part(root, "fnButton3").Accessible.name, "SENSOR")
    }

    // A report rate chosen but not applied marks the SENSOR button and the profile row; a
    // switch to another profile asks first. answer: 0 apply, 1 discard, 2 cancel.
    function test_unappliedQuestion_data() {
        return [
            { tag: "cancel stays", answer: 2, current: 0, sent: false, marked: true },
            { tag: "discard switches and sends nothing", answer: 1, current: 5, sent: false, marked: false },
            { tag: "apply sends, then switches", answer: 0, current: 5, sent: true, marked: false },
        ]
    }
    function test_unappliedQuestion(data) {
        var root = sharedScene()
        root.initUI()
        ui_View.reset()
        part(root, "_Page_Sensor") // made on first use, as a user opening it would
        var rates = part(root, "pollingRate_ButtonGroup")
        var fnItem = part(root, "fnItem")
        rates.select((rates.currentIndex + 1) % 4)
        compare(fnItem.unapplied, [false, false, false, true])
        compare(part(root, "profileRow0").Accessible.description, "Holds changes not applied")
        compare(part(root, "profileRow5").Accessible.description, "")
        ui_View.answers.askUnapplied = data.answer
        mouseClick(part(root, "profileRow5"))
        var calls = actions()
        compare(calls[0].indexOf("askUnapplied:P01 "), 0, calls[0])
        var rate = calls.findIndex(function(c) { return /^ui_01H_SetReportRate:/.test(c) })
        var switched = calls.indexOf("ui_02H_SetCurrentProfile:5")
        compare(rate >= 0, data.sent)
        compare(switched >= 0, data.current === 5)
        if (data.sent)
            verify(rate < switched, "the change goes to the profile it was made in")
        compare(part(root, "pfItem").currentIndex, data.current)
        compare(fnItem.unapplied[3], data.marked)
    }

    // Closing with changes not applied asks too; Cancel keeps the window open.
    function test_unappliedClose_data() {
        return [
            { tag: "cancel keeps it open", answer: 2, closes: false },
            { tag: "discard closes", answer: 1, closes: true },
        ]
    }
    function test_unappliedClose(data) {
        var root = sharedScene()
        root.initUI()
        ui_View.reset()
        part(root, "_Page_Sensor") // made on first use, as a user opening it would
        var rates = part(root, "pollingRate_ButtonGroup")
        rates.select((rates.currentIndex + 1) % 4)
        ui_View.answers.askUnapplied = data.answer
        part(root, "_Page_Globalsetting")._AnimationSpeed = 10
        part(root, "upItem").btnClicked(1)
        compare(ui_View.calls.filter(function(c) { return /^askUnapplied:/.test(c) }).length, 1)
        wait(300)
        compare(ui_Ctl.calls.indexOf("onMinimize") >= 0, data.closes)
    }
}
