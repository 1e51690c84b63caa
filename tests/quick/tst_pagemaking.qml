import QtQuick 2.15
import QtTest 1.2

// The device pages are made on first use or in the background after the start-up sequence,
// not with the scene: their published names, their start calls and the bottom bar's ALL
// RESET and ALL SAVE must reach them all the same, and a made page is kept.
SceneCase {
    name: "PageMaking"

    readonly property var loaderOf: ["keydefineLoader", "macroLoader", "colorLoader", "sensorLoader"]

    // A started scene (animations off) in which no page is made yet: a scene of its own,
    // where each page is made for the first time (the shared scene makes them again).
    function bareScene() {
        var root = scene(10)
        root.initUI()
        // Background making stays off in these scenes: its first slice must not come before
        // started() returns, however long that takes.
        var preloader = part(root, "pagePreloader")
        preloader.interval = 24 * 3600 * 1000
        started(root)
        preloader.started = false
        preloader.stop()
        var q7 = part(root, "main_Q7")
        compare(q7.madePages().length, 0, "pages made with the scene")
        return root
    }

    function show(root, index) {
        mouseClick(part(root, "fnButton" + index))
        tryVerify(function() {
            return !part(root, "animPageIn").running && !part(root, "animPageOut").running
        }, 2000)
    }

    // Each page by its published name: null until made, then the page itself, started with
    // what the start calls gave the pages made with the scene (texts, then values).
    function test_madeOnFirstShow_data() {
        return [
            { tag: "KEY", index: 0, name: "_Page_Keydefine", reads: "loadDefaultProfile" },
            { tag: "MACRO", index: 1, name: "_Page_Macro", reads: "getMacroIniNames" },
            { tag: "COLOR", index: 2, name: "_Page_Color", reads: "ui_8DH_GetRGBLedEffect" },
            { tag: "SENSOR", index: 3, name: "_Page_Sensor", reads: "ui_91H_SyncDPI" },
        ]
    }
    function test_madeOnFirstShow(data) {
        var root = bareScene()
        var q7 = part(root, "main_Q7")
        compare(q7[data.name], null)
        compare(findChild(root, data.name), null)
        ui_View.calls = []
        show(root, data.index)
        var page = findChild(root, data.name)
        verify(page, data.name + " not made when shown")
        compare(q7[data.name], page)
        verify(page.visible)
        compare(part(root, "pageArea").contentX, 0)
        verify(callsOf([data.reads]).length > 0, data.reads + " not read: " + ui_View.calls)
        // Only the page asked for is made.
        compare(q7.madePages().length, 1)
    }

    // A page keeps what the user set while another page is shown.
    function test_stateKeptWhileHidden_data() {
        return [
            { tag: "KEY", index: 0, name: "_Page_Keydefine", part: "", property: "playTimes", value: 7 },
            { tag: "MACRO", index: 1, name: "_Page_Macro", part: "", property: "scrapbook", value: "copied" },
            { tag: "COLOR", index: 2, name: "_Page_Color", part: "speed_Slider", property: "currentIndex", value: 2 },
            { tag: "SENSOR", index: 3, name: "_Page_Sensor", part: "cursorSpeed_Slider", property: "currentIndex", value: 1 },
        ]
    }
    function test_stateKeptWhileHidden(data) {
        var root = bareScene()
        show(root, data.index)
        var page = part(root, data.name)
        var holder = data.part === "" ? page : part(page, data.part)
        verify(holder[data.property] !== data.value)
        holder[data.property] = data.value
        show(root, (data.index + 1) % 4)
        verify(!page.visible)
        show(root, data.index)
        compare(part(root, data.name), page)
        verify(page.visible)
        compare(holder[data.property], data.value)
    }

    // Set commands and stores; reads, sounds and the view lock left out.
    function changesSomething(call) {
        var name = call.split(":")[0]
        var command = /^ui_([0-9A-F]{2})H_/.exec(name)
        if (command)
            return parseInt(command[1], 16) < 0x80
        return /^(set|save|reset)/.test(name) && name !== "setEnabled" && name !== "setEnableAudio"
    }

    // ALL RESET and ALL SAVE send for every page that follows them, made or not, once:
    // the same calls as when every page was made before.
    function test_totalButtonsReachEveryPage_data() {
        return [
            { tag: "ALL RESET", button: "btnTotalReset" },
            { tag: "ALL SAVE", button: "btnTotalApply" },
        ]
    }
    function test_totalButtonsReachEveryPage(data) {
        var calls = []
        for (var madeFirst of [true, false]) {
            var root = bareScene()
            var q7 = part(root, "main_Q7")
            if (madeFirst) {
                for (var i = 0; i < 4; ++i)
                    q7.page(i)
            } else {
                // One made, three not.
                show(root, 2)
            }
            ui_View.calls = []
            mouseClick(part(root, data.button))
            compare(q7.madePages().length, 4)
            calls.push(ui_View.calls.filter(changesSomething).sort())
            // The view lock ends before the next scene (its end would be recorded there):
            // at once, as its countdown would end it.
            var lock = part(root, "tmrProtectUI")
            lock.stop()
            lock.triggered()
            tryCompare(part(root, "protectUIItem"), "isBusy", false, 3000)
        }
        verify(calls[0].length > 0)
        compare(calls[1], calls[0])
    }

    // The pages not made yet are made in the background once the start-up sequence has
    // ended, none before, and each is started like the others.
    function test_madeInBackgroundAfterStartUp() {
        var root = scene(10)
        var q7 = part(root, "main_Q7")
        root.initUI()
        compare(q7.madePages().length, 0)
        started(root)
        tryVerify(function() { return q7.madePages().length === 4 }, 5000)
        for (var i = 0; i < 4; ++i) {
            // Not forced: made over several frames.
            compare(part(root, loaderOf[i]).asynchronous, true, loaderOf[i])
            compare(part(root, loaderOf[i]).item.objectName, pageNames[i])
        }
    }

    // A profile change before the pages are made reaches the made ones; the others read
    // the new slot when they are made.
    function test_profileChangeWithUnmadePages() {
        var root = bareScene()
        var q7 = part(root, "main_Q7")
        show(root, 3)
        ui_View.calls = []
        q7.refreshProfile(4)
        compare(callsOf(["ui_02H_SetCurrentProfile"]), ["ui_02H_SetCurrentProfile:4"])
        verify(callsOf(["ui_91H_SyncDPI"]).length > 0)
        compare(callsOf(["ui_8DH_GetRGBLedEffect", "getKeydefine"]), [])
        q7.page(2)
        verify(callsOf(["ui_8DH_GetRGBLedEffect"]).length > 0)
    }
}
