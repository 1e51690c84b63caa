import QtQuick 2.15
import QtTest 1.2

// The lighting page's rules: the on switch and the stored lighting, what APPLY and RESET
// send, which groups each effect enables.
SceneCase {
    name: "LightingPage"

    readonly property var sends: ["ui_0DH_SetRGBLedEffect", "ui_10H_SetLED8StageColor"]
    readonly property var rgb24: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                  19, 20, 21, 22, 23, 24]

    function chk(page) { return findChild(page, "_LedPowerOn_CHK") }
    function rootOf(item) {
        while (item.parent)
            item = item.parent
        return item
    }
    function effectList(page) { return findChild(page, "_effect") }

    // What a stored lighting list shows. Lists of another length than 3 or 4 are ignored.
    function test_refresh_data() {
        return [
            { tag: "on flag set", stored: [4, 3, 2, 1], on: true, effect: 4, b: 3, s: 2 },
            { tag: "on flag clear", stored: [4, 3, 2, 0], on: false, effect: 4, b: 3, s: 2 },
            { tag: "SPOTLIGHT stored as 9", stored: [9, 7, 0, 1], on: true, effect: 8, b: 7, s: 0 },
            { tag: "three numbers, STATIC: on", stored: [0, 7, 4], on: true, effect: 0, b: 7, s: 4 },
            { tag: "three numbers, all 0: STATIC on", stored: [0, 0, 0], on: true, effect: 0, b: 0, s: 0 },
            { tag: "texts", stored: ["5", "1", "6", "1"], on: true, effect: 5, b: 1, s: 6 },
            { tag: "two numbers ignored", stored: [3, 3], on: true, effect: 2, b: 6, s: 5 },
            { tag: "five numbers ignored", stored: [3, 3, 3, 3, 3], on: true, effect: 2, b: 6, s: 5 },
        ]
    }
    function test_refresh(data) {
        var page = shownPage(2, { ui_8DH_GetRGBLedEffect: [2, 6, 5, 1] })
        ui_View.answers = { ui_8DH_GetRGBLedEffect: data.stored }
        page.refreshUI()
        compare(chk(page).isSelect, data.on)
        compare(effectList(page).getCurIndex(), data.effect)
        compare(findChild(page, "brightness_Slider").currentIndex, data.b)
        compare(findChild(page, "speed_Slider").currentIndex, data.s)
        compare(callsOf(sends), [])
    }

    // APPLY with the lighting off sends effect 0 and stores the off flag, and the page
    // shows the lighting off after re-reading what was stored.
    function test_offStateSurvives() {
        var page = shownPage(2, { ui_8DH_GetRGBLedEffect: [4, 5, 3, 1] })
        verify(chk(page).isSelect)
        mouseClick(chk(page))
        verify(!chk(page).isSelect)
        mouseClick(findChild(page, "applyButton"))
        compare(callsOf(sends), ["ui_0DH_SetRGBLedEffect:0:0:0:4,5,3,0"])
        ui_View.answers = { ui_8DH_GetRGBLedEffect: [4, 5, 3, 0], loadDeviceApConfig: [8] }
        chk(page).isSelect = true
        page.initUI([8])
        verify(!chk(page).isSelect)
        compare(effectList(page).getCurIndex(), 4)
    }

    // APPLY sends the effect code and the enabled groups' values; SPOTLIGHT goes out as 10
    // and is stored as 9.
    function test_apply_data() {
        return [
            { tag: "STATIC b0", effect: 0, b: 0, s: 4, call: "1:0:0:0,0,4,1" },
            { tag: "STATIC b1", effect: 0, b: 1, s: 4, call: "1:45:0:0,1,4,1" },
            { tag: "GLIDING", effect: 5, b: 7, s: 7, call: "6:0:0:5,7,7,1" },
            { tag: "SPOTLIGHT s0", effect: 8, b: 7, s: 0, call: "10:255:30:9,7,0,1" },
            { tag: "SPOTLIGHT s7", effect: 8, b: 2, s: 7, call: "10:80:20:9,2,7,1" },
            { tag: "BREATHING", effect: 2, b: 7, s: 3, call: "3:0:6:2,7,3,1" },
        ]
    }
    function test_apply(data) {
        var page = shownPage(2, { ui_8DH_GetRGBLedEffect: [data.effect, data.b, data.s, 1] })
        mouseClick(findChild(page, "applyButton"))
        compare(callsOf(sends), ["ui_0DH_SetRGBLedEffect:" + data.call])
        verify(ui_View.calls.indexOf("setEnabled:false") >= 0)
    }

    // Which groups each effect enables; all are disabled while the lighting is off.
    function test_groups_data() {
        return [
            { tag: "off", on: false, effect: 0, speed: false, brightness: false, colours: false, list: false },
            { tag: "STATIC", on: true, effect: 0, speed: false, brightness: true, colours: true, list: true },
            { tag: "TWINKLING", on: true, effect: 1, speed: false, brightness: true, colours: false, list: true },
            { tag: "BREATHING", on: true, effect: 2, speed: true, brightness: false, colours: true, list: true },
            { tag: "NEON", on: true, effect: 3, speed: true, brightness: false, colours: false, list: true },
            { tag: "WAVE", on: true, effect: 4, speed: true, brightness: true, colours: false, list: true },
            { tag: "GLIDING", on: true, effect: 5, speed: false, brightness: false, colours: false, list: true },
            { tag: "FINGER MOVING", on: true, effect: 6, speed: false, brightness: true, colours: false, list: true },
            { tag: "VERTICAL FLIPPING", on: true, effect: 7, speed: true, brightness: true, colours: false, list: true },
            { tag: "SPOTLIGHT", on: true, effect: 8, speed: true, brightness: true, colours: true, list: true },
        ]
    }
    function test_groups(data) {
        var page = shownPage(2, { ui_8DH_GetRGBLedEffect: [data.effect, 1, 1, data.on ? 1 : 0] })
        compare(findChild(page, "speed_Slider").parent.enabled, data.speed)
        compare(findChild(page, "brightness_Slider").parent.enabled, data.brightness)
        compare(findChild(page, "_Palette").enabled, data.colours)
        compare(findChild(page, "_Palette").opacity, data.colours ? 1 : 0.2)
        compare(effectList(page).enabled, data.list)
    }

    // RESET shows the default lighting and sends only the colours; the effect waits for
    // APPLY. The default is on unless it carries an on flag 0: effect 0 is STATIC.
    function test_reset_data() {
        return [
            { tag: "default 0 7 4: STATIC on", tail: [0, 7, 4], on: true, effect: 0 },
            { tag: "default with off flag", tail: [4, 7, 4, 0], on: false, effect: 4 },
            { tag: "default 9 7 4: on", tail: [9, 7, 4], on: true, effect: 8 },
            { tag: "default with on flag", tail: [0, 7, 4, 1], on: true, effect: 0 },
        ]
    }
    function test_reset(data) {
        var page = shownPage(2, { ui_8DH_GetRGBLedEffect: [3, 3, 3, 1] })
        ui_View.answers = { loadDefaultProfile: rgb24.concat(data.tail) }
        mouseClick(findChild(page, "resetButton"))
        compare(callsOf(sends.concat(["loadDefaultProfile"])),
                ["loadDefaultProfile:2", "ui_10H_SetLED8StageColor:0:" + rgb24.join(",")])
        compare(chk(page).isSelect, data.on)
        compare(effectList(page).getCurIndex(), data.effect)
        compare(findChild(page, "brightness_Slider").currentIndex, 7)
        compare(findChild(page, "speed_Slider").currentIndex, 4)
        compare(findChild(page, "_Palette").fieldValues, [1, 2, 3])
    }

    // The shipped default (STATIC, 0 7 4) after RESET and then APPLY: STATIC at full
    // brightness is sent and stored on, as ALL RESET and ALL SAVE do it.
    function test_resetThenApplyKeepsLightingOn_data() {
        return [
            { tag: "DEFAULT, APPLY", reset: "resetButton", apply: "applyButton" },
            { tag: "ALL RESET, ALL SAVE", reset: "btnTotalReset", apply: "btnTotalApply" },
        ]
    }
    function test_resetThenApplyKeepsLightingOn(data) {
        var page = shownPage(2, { ui_8DH_GetRGBLedEffect: [3, 3, 3, 1] })
        ui_View.answers = { loadDefaultProfile: rgb24.concat([0, 7, 4]) }
        // The page's own buttons, or the bottom bar's.
        var owner = data.reset === "resetButton" ? page : rootOf(page)
        mouseClick(findChild(owner, data.reset))
        ui_View.calls = []
        mouseClick(findChild(owner, data.apply))
        compare(callsOf(["ui_0DH_SetRGBLedEffect"]), ["ui_0DH_SetRGBLedEffect:1:255:0:0,7,4,1"])
    }

    // A colour number still being typed is committed and sent before APPLY or ALL SAVE
    // locks the view, on both pages with a colour group: the lock takes the keyboard focus
    // away, and what the page sends must not depend on when that happens.
    function test_typedColourCommitsBeforeLock_data() {
        return [
            { tag: "lighting APPLY", page: 2, group: "_Palette", button: "applyButton", type: 0 },
            { tag: "lighting ALL SAVE", page: 2, group: "_Palette", button: "btnTotalApply", type: 0 },
            { tag: "sensor APPLY", page: 3, group: "dpiColor_ButtonGroup", button: "applyButton", type: 1 },
            { tag: "sensor ALL SAVE", page: 3, group: "dpiColor_ButtonGroup", button: "btnTotalApply", type: 1 },
        ]
    }
    function test_typedColourCommitsBeforeLock(data) {
        var page = shownPage(data.page, { ui_8DH_GetRGBLedEffect: [0, 7, 4, 1] })
        var group = findChild(page, data.group)
        var field = findChild(group, "groupFieldG")
        mouseClick(field, field.width - 4, field.height / 2)
        keyClick(Qt.Key_4)
        keyClick(Qt.Key_2)
        ui_View.calls = []
        mouseClick(findChild(data.button === "applyButton" ? page : rootOf(page), data.button))
        var calls = ui_View.calls
        var colours = "ui_10H_SetLED8StageColor:" + data.type + ":255,42,0,"
        var sent = calls.findIndex(function(c) { return c.startsWith(colours) })
        var locked = calls.indexOf("setEnabled:false")
        verify(sent >= 0, "the typed number was not sent: " + calls.join(" "))
        verify(locked >= 0)
        verify(sent < locked, "sent after the view was locked: " + calls.join(" "))
        compare(group.rgbList().slice(0, 3), [255, 42, 0])
    }

    // A colour change goes out at once with all 24 numbers, also with four usable stages.
    function test_colourSentAtOnce() {
        var page = shownPage(2, { loadDeviceApConfig: [4], ui_8DH_GetRGBLedEffect: [0, 7, 4, 1],
                                  ui_90H_GetLED8StageColor: rgb24 })
        var palette = findChild(page, "_Palette")
        compare(palette.maxStage, 4)
        mouseClick(palette.cellAt(5))
        compare(palette.currentIndex, 0)
        mouseClick(palette.cellAt(3))
        findChild(palette, "groupStrip").pick(0)
        compare(callsOf(sends), ["ui_10H_SetLED8StageColor:0:" + rgb24.slice(0, 9).concat([0, 0, 0], rgb24.slice(12)).join(",")])
    }
}
