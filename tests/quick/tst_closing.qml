import QtQuick 2.15
import QtTest 1.2

// Closing the window (the close button, or the window manager's close, which reaches the same
// request) asks about what the pages and the settings panel hold but have not applied; the
// settings panel marks such changes as a page does.
SceneCase {
    name: "Closing"

    function startedScene() {
        var root = sharedScene()
        root.initUI()
        part(root, "_Page_Globalsetting")._AnimationSpeed = 10
        ui_View.calls = []
        return root
    }
    function questions() {
        return ui_View.calls.filter(function(c) { return /^askUnapplied:/.test(c) })
    }
    function closed() { return ui_Ctl.calls.indexOf("onMinimize") >= 0 }
    function changePage(root) {
        part(root, "_Page_Sensor")
        var rates = part(root, "pollingRate_ButtonGroup")
        rates.select((rates.currentIndex + 1) % 4)
    }

    // Each change the panel stores on APPLY marks it; taking the change back, or APPLY,
    // removes the mark.
    function test_settingsMarked_data() {
        return [
            { tag: "text size", change: function(s) { s.chooseSize(1) }, undo: function(s) { s.chooseSize(0) } },
            { tag: "text colour", change: function(s) { s.setRGB(1, 10, 20, 30) },
              undo: function(s) { s.setRGB(1, 0, 255, 255) } },
            { tag: "skin", change: function(s) { s.setSkinNumber(2) }, undo: function(s) { s.setSkinNumber(1) } },
            { tag: "text brightness", change: function(s) { s.brightnessPosition = 3 },
              undo: function(s) { s.brightnessPosition = 7 } },
        ]
    }
    function test_settingsMarked(data) {
        var root = startedScene()
        var settings = part(root, "_Page_Globalsetting")
        var dot = findChild(part(root, "settingsButton"), "unappliedDot")
        verify(!settings.hasUnapplied, "nothing changed after loading")
        verify(!dot.visible)
        data.change(settings)
        verify(settings.hasUnapplied)
        verify(dot.visible)
        compare(part(root, "settingsButton").Accessible.description, "Holds changes not applied")
        data.undo(settings)
        verify(!settings.hasUnapplied, "back to what is stored")
        data.change(settings)
        settings.apply()
        verify(!settings.hasUnapplied, "stored by APPLY")
        verify(!dot.visible)
    }

    function test_settingsStayMarkedWhenNotStored() {
        var root = startedScene()
        var settings = part(root, "_Page_Globalsetting")
        settings.chooseSize(1)
        ui_View.answers.saveApConfig = false
        settings.apply()
        verify(settings.hasUnapplied, "a configuration that was not written stays marked")
    }

    // answers: what the user answers the questions in turn (0 apply, 1 discard, 2 cancel).
    function test_closeAsks_data() {
        return [
            { tag: "nothing held", page: false, settings: false, answers: [], asked: 0, closes: true },
            { tag: "settings, cancel", page: false, settings: true, answers: [2], asked: 1, closes: false },
            { tag: "settings, discard", page: false, settings: true, answers: [1], asked: 1, closes: true },
            { tag: "settings, apply", page: false, settings: true, answers: [0], asked: 1, closes: true,
              stored: true },
            { tag: "both, page cancelled", page: true, settings: true, answers: [2], asked: 1, closes: false },
            { tag: "both, settings cancelled", page: true, settings: true, answers: [1, 2], asked: 2,
              closes: false },
            { tag: "both, discarded", page: true, settings: true, answers: [1, 1], asked: 2, closes: true },
        ]
    }
    function test_closeAsks(data) {
        var root = startedScene()
        if (data.page)
            changePage(root)
        if (data.settings)
            part(root, "_Page_Globalsetting").chooseSize(1)
        var answers = data.answers.slice()
        ui_View.answers.askUnapplied = function() { return answers.shift() }
        ui_View.savedApConfig = []
        root.requestClose()
        var asked = questions()
        compare(asked.length, data.asked)
        if (data.settings && data.asked === (data.page ? 2 : 1))
            verify(asked[asked.length - 1].indexOf("The settings hold changes") >= 0, asked)
        if (data.closes)
            tryVerify(closed, 3000, "the window closes")
        else
            wait(100)
        compare(closed(), data.closes)
        compare(ui_View.savedApConfig.length > 0 && ui_View.savedApConfig[7] === 1, !!data.stored)
        compare(root.closeApproved, data.closes)
    }

    // The close button and the window manager's close are one request: once approved, a
    // second one asks nothing more, and one that was cancelled can be made again.
    function test_requestsAfterAnswer() {
        var root = startedScene()
        part(root, "_Page_Globalsetting").chooseSize(1)
        ui_View.answers.askUnapplied = 2
        part(root, "upItem").btnClicked(1)
        root.requestClose()
        compare(questions().length, 2, "a cancelled close can be asked for again")
        ui_View.answers.askUnapplied = 1
        root.requestClose()
        part(root, "upItem").btnClicked(1)
        compare(questions().length, 3, "an approved close asks nothing more")
        tryVerify(closed, 3000, "the window closes")
    }
}
