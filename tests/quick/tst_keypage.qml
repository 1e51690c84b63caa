import QtQuick 2.15
import QtTest 1.2

// The button assignment page in the whole scene, on the stand-in's macro library in memory.
// Rows: 0 LEFT, 1 RIGHT, 2 MIDDLE, 3 FORWARD, 4 BACKWARD, 5 DPI, 6 LIGHT, 7 WHEEL UP,
// 8 WHEEL DOWN (slots 0..6, 14, 15).
SceneCase {
    name: "KeyPage"

    readonly property var layout: ["LEFT BUTTON", "RIGHT BUTTON", "MIDDLE BUTTON", "FORWARD BUTTON",
        "BACKWARD BUTTON", "DPI BUTTON", "LIGHT BUTTON", "", "", "", "", "", "", "", "WHEEL UP", "WHEEL DOWN"]
    readonly property var defaults: [[1, 0, 0xF0, 0], [1, 0, 0xF1, 0], [1, 0, 0xF2, 0], [1, 0, 0xF4, 0],
        [1, 0, 0xF3, 0], [7, 0, 3, 0], [0x0B, 0, 0, 0], [7, 0, 3, 0], [5, 0, 3, 0], [3, 0, 0x8A, 1],
        [3, 0, 0x23, 2], [3, 0, 0x94, 1], [0, 0, 0, 0], [0, 0, 0, 0], [4, 0, 1, 0], [4, 0, 2, 0]]
    readonly property var macroNames: ["M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10", "M11", "M12", "M13"]

    property var root: null
    property var page: null

    // The page on stored codes `codes` (default: the default table), with the macros M1..M13.
    function keyPage(codes, bound) {
        root = sharedScene()
        ui_View.addMacros(macroNames)
        for (var name in bound || {})
            ui_View.library[name].index = bound[name]
        ui_View.answers = { getKeydefine: codes || defaults, getProductLayoutStrings_Q7: layout,
                            loadDefaultProfile: [].concat.apply([], defaults) }
        page = part(root, "_Page_Keydefine")
        part(root, "main_Q7").translateStrings("031000")
        page.initUI()
        ui_View.calls = []
        return page
    }
    function code(row) { return part(page, "_model").codeOf(page.mapping_for_keyId[row]) }
    function row(r) { part(page, "_menu_matrix").chooseRow(r) }
    function first(k) { part(page, "_menu1").chooseRow(k) }
    function pick(list, i) { part(page, list).fileList.clickRow(i) }
    // The macro file list's row of `name` (the library sorts M10 before M2).
    function fileRow(name) {
        var files = part(page, "_menu2_4_FLB").mdItems
        for (var i = 0; i < files.count; ++i)
            if (files.get(i).textX === name)
                return i
        return -1
    }
    function bind(r, name) {
        row(r)
        first(4)
        pick("_menu2_4_FLB", fileRow(name))
    }
    function slotOf(name) { return ui_View.library[name].index }
    function calls(prefix) { return ui_View.calls.filter(function(c) { return c.indexOf(prefix) === 0 }) }
    function capture(field, usbCode) {
        part(page, field).Accessible.pressAction()
        root.detectKeyboard(true, usbCode)
        wait(0)
    }

    // Steps: [row, macro name] binds, [row, "LED"] gives the row another function.
    function test_macroBinding_data() {
        return [
            { tag: "two buttons share one slot", steps: [[1, "M1"], [2, "M1"]],
              codes: { 1: [9, 0, 1, 0], 2: [9, 0, 1, 0] }, slots: { M1: 0 },
              sends: ["ui_13H_SetMacroKey:1:M1", "ui_13H_SetMacroKey:1:M1"] },
            { tag: "removing from one keeps the slot for the other", steps: [[1, "M1"], [2, "M1"], [1, "LED"]],
              codes: { 1: [0x0B, 0, 0, 0], 2: [9, 0, 1, 0] }, slots: { M1: 0 } },
            { tag: "removing from both releases it", steps: [[1, "M1"], [2, "M1"], [1, "LED"], [2, "LED"]],
              codes: { 1: [0x0B, 0, 0, 0], 2: [0x0B, 0, 0, 0] }, slots: { M1: -1 } },
            { tag: "distinct macros take the lowest free slots", steps: [[1, "M1"], [2, "M2"], [3, "M3"]],
              codes: { 1: [9, 0, 1, 0], 2: [9, 0, 2, 0], 3: [9, 0, 3, 0] }, slots: { M1: 0, M2: 1, M3: 2 },
              sends: ["ui_13H_SetMacroKey:1:M1", "ui_13H_SetMacroKey:2:M2", "ui_13H_SetMacroKey:3:M3"] },
            { tag: "another file for the button frees the previous one's slot", steps: [[1, "M1"], [1, "M2"]],
              codes: { 1: [9, 0, 1, 0] }, slots: { M1: -1, M2: 0 } },
            { tag: "a freed slot goes to the next macro", steps: [[1, "M1"], [2, "M2"], [1, "LED"], [3, "M3"]],
              codes: { 2: [9, 0, 2, 0], 3: [9, 0, 1, 0] }, slots: { M1: -1, M2: 1, M3: 0 } },
        ]
    }
    function test_macroBinding(data) {
        keyPage()
        for (var step of data.steps) {
            if (step[1] === "LED") {
                row(step[0])
                first(6)
            } else {
                bind(step[0], step[1])
            }
        }
        for (var r in data.codes)
            compare(code(Number(r)), data.codes[r], "row " + r)
        for (var name in data.slots)
            compare(slotOf(name), data.slots[name], name)
        if (data.sends)
            compare(calls("ui_13H"), data.sends)
        compare(calls("ui_12H"), [], "the codes go with APPLY only")
    }

    // A thirteenth distinct macro binds nothing and writes nothing; the user is told why.
    function test_twelveSlotLimit() {
        var codes = defaults.slice()
        var bound = {}
        for (var s = 0; s < 12; ++s) {
            codes[s + 2] = [9, 0, s + 1, 0]
            bound[macroNames[s]] = s
        }
        keyPage(codes, bound)
        bind(1, "M13")
        compare(code(1), [0, 0, 0, 0])
        compare(slotOf("M13"), -1)
        compare(calls("setMacroIniConfig"), [])
        compare(calls("ui_13H"), [])
        compare(calls("showWarning").length, 1)
        // Taking a macro off another button makes room.
        row(2)
        first(6)
        bind(1, "M13")
        compare(slotOf("M13"), 0)
        compare(code(1), [9, 0, 1, 0])
    }

    function test_sameMacroAsAnotherButtonNeedsNoFreeSlot() {
        var codes = defaults.slice()
        var bound = {}
        for (var s = 0; s < 12; ++s) {
            codes[s + 2] = [9, 0, s + 1, 0]
            bound[macroNames[s]] = s
        }
        keyPage(codes, bound)
        bind(1, "M5")
        compare(code(1), [9, 0, 5, 0])
        compare(calls("showWarning"), [])
        compare(calls("ui_13H"), ["ui_13H_SetMacroKey:5:M5"])
    }

    // With a single left button among the shown rows, taking its function asks first; with two
    // nobody is asked. Action: "first" a first-level entry, "mouse" a mouse-list entry, "reset".
    function test_leftButtonGuard_data() {
        var twoLeft = defaults.slice()
        twoLeft[1] = [1, 0, 0xF0, 0]
        var leftElsewhere = defaults.slice()
        leftElsewhere[12] = [1, 0, 0xF0, 0]
        return [
            { tag: "first level, refused", action: "first", arg: 0, answer: false, asked: 1, code: [1, 0, 0xF0, 0], menu1: 1 },
            { tag: "first level, confirmed", action: "first", arg: 6, answer: true, asked: 1, code: [0x0B, 0, 0, 0], menu1: 6 },
            { tag: "mouse list, refused", action: "mouse", arg: 1, answer: false, asked: 1, code: [1, 0, 0xF0, 0], entry: 0 },
            { tag: "mouse list, confirmed", action: "mouse", arg: 1, answer: true, asked: 1, code: [1, 0, 0xF1, 0], entry: 1 },
            { tag: "mouse list LEFT keeps it: no question", action: "mouse", arg: 0, answer: false, asked: 0, code: [1, 0, 0xF0, 0], entry: 0 },
            { tag: "two left buttons: no question", codes: twoLeft, action: "first", arg: 6, answer: false, asked: 0, code: [0x0B, 0, 0, 0] },
            { tag: "a left button without a row does not count", codes: leftElsewhere, action: "first", arg: 6, answer: false, asked: 1, code: [1, 0, 0xF0, 0] },
            { tag: "another button: no question", row: 1, action: "first", arg: 6, answer: false, asked: 0, code: [0x0B, 0, 0, 0] },
        ]
    }
    function test_leftButtonGuard(data) {
        keyPage(data.codes)
        var r = data.row === undefined ? 0 : data.row
        row(r)
        ui_View.answers.getMsgAns_FoolProofing = data.answer
        ui_View.calls = []
        if (data.action === "first") {
            first(data.arg)
        } else {
            ui_View.answers.getMsgAns_FoolProofing = true
            first(1)
            ui_View.answers.getMsgAns_FoolProofing = data.answer
            ui_View.calls = []
            pick("_menu2_1", data.arg)
        }
        compare(calls("getMsgAns_FoolProofing").length, data.asked)
        compare(code(r), data.code)
        if (data.menu1 !== undefined)
            compare(part(page, "_menu1").getCurIndex(), data.menu1)
        if (data.entry !== undefined)
            compare(part(page, "_menu2_1").getCurIndex(), data.entry)
    }

    // KEYBOARD writes nothing until a key is captured; a key without a name is written raw.
    function test_keyboardWaitsForAKey() {
        keyPage()
        row(1)
        first(0)
        compare(code(1), [1, 0, 0xF1, 0])
        capture("_menu2_0", 0x32)
        compare(code(1), [0, 0, 0x32, 0])
        compare(part(page, "_menu2_0").text, "KEY【 PRESS ANY 】")
        capture("_menu2_0", 0x04)
        compare(code(1), [0, 0, 0x04, 0])
    }

    // A field left waiting on a hidden page takes no key.
    function test_hiddenPageTakesNoKeys() {
        keyPage()
        part(root, "fnButton0").Accessible.pressAction()
        tryCompare(page, "visible", true)
        row(1)
        first(0)
        part(page, "_menu2_0").Accessible.pressAction()
        part(root, "fnButton1").Accessible.pressAction()
        tryCompare(page, "visible", false)
        root.detectKeyboard(true, 0x04)
        wait(0)
        compare(code(1), [1, 0, 0xF1, 0])
    }

    function test_comboKey() {
        keyPage()
        row(2)
        first(3)
        part(page, "_menu2_3_DL1").chooseRow(2)
        compare(code(2), [0, 2, 0, 0])
        capture("_menu2_3_KI2", 0x04)
        capture("_menu2_3_KI3", 0x05)
        compare(code(2), [0, 2, 4, 5])
    }

    // Fire key: a target chosen before the slider is touched writes the fastest interval (the
    // slider's load position 7); in mouse-target mode without a target nothing is written.
    function test_fireKey_data() {
        return [
            { tag: "target before the slider", steps: [["target", 1]], code: [0x0A, 0xF1, 10, 10], speed: 7 },
            { tag: "slider then target", steps: [["speed", 0], ["target", 0]], code: [0x0A, 0xF0, 255, 10], speed: 0 },
            { tag: "slider without target writes nothing", steps: [["speed", 3]], code: [1, 0, 0xF2, 0], speed: 3 },
            { tag: "keyboard target", steps: [["keyMode"], ["key", 0x2C]], code: [0x0A, 0x2C, 10, 10], speed: 7 },
            { tag: "repetitions by Return", steps: [["target", 2], ["times", "25"]], code: [0x0A, 0xF2, 10, 25], speed: 7 },
        ]
    }
    function test_fireKey(data) {
        keyPage()
        row(2)
        first(5)
        for (var step of data.steps) {
            if (step[0] === "target") {
                part(page, "_menu2_5_DL").chooseRow(step[1])
            } else if (step[0] === "speed") {
                var slider = part(page, "fireSpeed_Slider")
                slider.choose(step[1])
            } else if (step[0] === "keyMode") {
                part(page, "fireModeKey").Accessible.pressAction()
            } else if (step[0] === "key") {
                capture("_menu2_5_KI", step[1])
            } else {
                typeInto("fireTimesInput", step[1])
                keyClick(Qt.Key_Return)
            }
        }
        compare(code(2), data.code)
        compare(part(page, "fireSpeed_Slider").currentIndex, data.speed)
    }

    function typeInto(name, text) {
        var input = part(page, name)
        input.forceActiveFocus()
        input.selectAll()
        keyClick(Qt.Key_Delete)
        for (var c of text)
            keyClick(c)
    }

    // An unfinished number entry (NORMAL PLAY times, fire repetitions) is taken by the page's
    // APPLY and dropped by its DEFAULT (which sends nothing), by ALL RESET and by ALL SAVE.
    // lockTakesFocus: the view lock takes the focus away, as the real view host does when
    // APPLY disables it.
    function test_unfinishedEntry_data() {
        return [
            { tag: "times, APPLY takes it", input: "timesInput", button: "applyButton", taken: true },
            { tag: "times, APPLY takes it before the lock", input: "timesInput", button: "applyButton",
              taken: true, lockTakesFocus: true },
            { tag: "times, DEFAULT drops it", input: "timesInput", button: "resetButton", taken: false },
            { tag: "times, ALL SAVE drops it", input: "timesInput", total: "Apply", taken: false },
            { tag: "times, ALL RESET drops it", input: "timesInput", total: "Reset", taken: false },
            { tag: "repetitions, APPLY takes it", input: "fireTimesInput", button: "applyButton", taken: true },
            { tag: "repetitions, APPLY takes it before the lock", input: "fireTimesInput",
              button: "applyButton", taken: true, lockTakesFocus: true },
            { tag: "repetitions, DEFAULT drops it", input: "fireTimesInput", button: "resetButton",
              taken: false, code: [1, 0, 0xF1, 0] },
            { tag: "repetitions, ALL SAVE drops it", input: "fireTimesInput", total: "Apply", taken: false },
        ]
    }
    function test_unfinishedEntry(data) {
        keyPage()
        if (data.lockTakesFocus)
            ui_View.answers.setEnabled = function(on) { if (!on) root.forceActiveFocus() }
        if (data.input === "timesInput") {
            bind(1, "M1")
        } else {
            row(1)
            first(5)
            part(page, "_menu2_5_DL").chooseRow(0)
        }
        var before = code(1)
        ui_View.calls = []
        typeInto(data.input, "7")
        if (data.button)
            part(page, data.button).Accessible.pressAction()
        else
            part(root, "downItem")["btnTotal" + data.total + "Clicked"]()
        var input = part(page, data.input)
        verify(!input.activeFocus)
        if (data.input === "timesInput") {
            compare(calls("setMacroIniConfig:M1:0,7").length, data.taken ? 1 : 0)
            compare(calls("ui_13H").length, data.taken ? 1 : 0)
        } else {
            compare(code(1), data.taken ? [0x0A, 0xF0, 10, 7] : (data.code || before))
        }
        compare(input.text, data.taken ? "7" : (data.input === "timesInput" ? "1" : "10"))
        if (data.button === "applyButton")
            compare(calls("ui_12H"), ["ui_12H_SetKeyMatrix:" + part(page, "_model").allCodes().join(",")])
    }

    // A typed number is brought into its range when committed: what the input shows, what is
    // stored and what is sent are the same number.
    function test_typedNumberClamped_data() {
        return [
            { tag: "repetitions above 255", input: "fireTimesInput", typed: "999", shown: "255", code: [0x0A, 0xF0, 10, 255] },
            { tag: "repetitions 255", input: "fireTimesInput", typed: "255", shown: "255", code: [0x0A, 0xF0, 10, 255] },
            { tag: "repetitions 256", input: "fireTimesInput", typed: "256", shown: "255", code: [0x0A, 0xF0, 10, 255] },
            { tag: "times above 65535", input: "timesInput", typed: "99999", shown: "65535", config: "M1:0,65535" },
            { tag: "times 65536", input: "timesInput", typed: "65536", shown: "65535", config: "M1:0,65535" },
            { tag: "times 65535", input: "timesInput", typed: "65535", shown: "65535", config: "M1:0,65535" },
        ]
    }
    function test_typedNumberClamped(data) {
        keyPage()
        if (data.input === "timesInput") {
            bind(1, "M1")
        } else {
            row(1)
            first(5)
            part(page, "_menu2_5_DL").chooseRow(0)
        }
        ui_View.calls = []
        typeInto(data.input, data.typed)
        keyClick(Qt.Key_Return)
        compare(part(page, data.input).text, data.shown)
        if (data.code) {
            compare(code(1), data.code)
            compare(page.fireTimes, Number(data.shown))
        } else {
            compare(calls("setMacroIniConfig").pop(), "setMacroIniConfig:" + data.config)
            compare(ui_View.library.M1.repeat, Number(data.shown))
            compare(page.playTimes, Number(data.shown))
        }
    }

    function test_applySendsAllSixteenSlots() {
        var codes = defaults.slice()
        codes[12] = [0, 1, 4, 0]
        keyPage(codes)
        row(1)
        first(6)
        part(page, "applyButton").Accessible.pressAction()
        var expected = [].concat.apply([], codes)
        expected.splice(4, 4, 0x0B, 0, 0, 0)
        compare(calls("setScrollPinSwap"), ["setScrollPinSwap:false"])
        compare(calls("ui_12H"), ["ui_12H_SetKeyMatrix:" + expected.join(",")])
        compare(calls("setEnabled"), ["setEnabled:false"], "APPLY locks the view")
    }

    function test_resetOneButtonSendsNothing() {
        keyPage()
        bind(1, "M1")
        ui_View.calls = []
        part(page, "resetButton").Accessible.pressAction()
        compare(code(1), [1, 0, 0xF1, 0])
        compare(slotOf("M1"), -1)
        compare(calls("ui_1"), [])
        compare(calls("setEnabled"), [])
        compare(part(page, "_menu2_1").getCurIndex(), 1)
    }

    function test_allResetRestoresDefaultsAndReleasesMacros() {
        keyPage()
        bind(1, "M1")
        row(2)
        first(6)
        part(root, "downItem").btnTotalResetClicked()
        for (var r = 0; r < 9; ++r)
            compare(code(r), defaults[page.mapping_for_keyId[r]])
        compare(slotOf("M1"), -1)
    }

    // Showing stored codes: the menus follow the chosen row.
    function test_showCode_data() {
        return [
            { tag: "keyboard", code: [0, 0, 4, 0], menu1: 0, field: "_menu2_0", text: "KEY 【 A 】" },
            { tag: "combo", code: [0, 6, 4, 5], menu1: 3, list: "_menu2_3_DL1", entry: 2 },
            { tag: "triple click", code: [0x0A, 0xF0, 0x21, 3], menu1: 1, list: "_menu2_1", entry: 5 },
            { tag: "media", code: [3, 0, 0x23, 2], menu1: 2, list: "_menu2_2", entry: 12 },
            { tag: "macro in slot 2", code: [9, 2, 2, 0], menu1: 4, file: "M2", mode: 2 },
            { tag: "no menu for type 5", code: [5, 0, 3, 0], menu1: -1 },
        ]
    }
    function test_showCode(data) {
        var codes = defaults.slice()
        codes[1] = data.code
        keyPage(codes, { M2: 1 })
        row(0)
        row(1)
        compare(part(page, "_menu1").getCurIndex(), data.menu1)
        if (data.list)
            compare(part(page, data.list).getCurIndex(), data.entry)
        if (data.field)
            compare(part(page, data.field).text, data.text)
        if (data.mode !== undefined)
            compare(page.playMode, data.mode)
        if (data.file)
            compare(part(page, "_menu2_4_FLB").getCurIndex(), fileRow(data.file))
    }

    // After a language change the fourth row is current and the menus show its function.
    function test_languageChangeShowsTheCurrentRow() {
        keyPage()
        row(6)
        compare(part(page, "_menu1").getCurIndex(), 6)
        part(root, "main_Q7").translateStrings("031000")
        compare(part(page, "_menu_matrix").getCurIndex(), 3)
        compare(part(page, "_menu1").getCurIndex(), 1)
        compare(part(page, "_menu2_1").getCurIndex(), 4)
    }

    // A key field stops waiting once what it edits is no longer shown: the next key pressed
    // anywhere must not land in the button chosen since. change: "row" another button row,
    // "profile" the page re-read for another profile.
    function test_keyFieldStopsWaiting_data() {
        return [
            { tag: "keyboard field, another row", first: 0, field: "_menu2_0", change: "row" },
            { tag: "keyboard field, another profile", first: 0, field: "_menu2_0", change: "profile" },
            { tag: "combo field, another row", first: 3, field: "_menu2_3_KI2", change: "row" },
            { tag: "fire key field, another row", first: 5, field: "_menu2_5_KI", change: "row", keyMode: true },
        ]
    }
    function test_keyFieldStopsWaiting(data) {
        keyPage()
        row(2)
        first(data.first)
        if (data.keyMode)
            part(page, "fireModeKey").Accessible.pressAction()
        var field = part(page, data.field)
        field.Accessible.pressAction()
        verify(field.isSelect)
        if (data.change === "row")
            row(1)
        else
            page.initUI()
        verify(!field.isSelect, "still waiting")
        root.detectKeyboard(true, 0x0A)
        wait(0)
        compare(code(1), [1, 0, 0xF1, 0], "the right button keeps right click")
        compare(code(2), [1, 0, 0xF2, 0])
    }

    // The mouse keeps one set of macro slots for all profiles: a slot that another profile's
    // button plays is neither released nor given to another macro.
    function test_macroSlotsOfOtherProfiles() {
        keyPage(null, { M1: 0 })
        ui_View.library.M1.repeat = 5
        ui_View.answers.getMacroIndexUsedByOtherProfiles = [0]
        bind(1, "M2")
        compare(code(1), [9, 0, 2, 0])
        compare(slotOf("M1"), 0, "the other profile's macro keeps its slot")
        compare(ui_View.library.M1.repeat, 5, "and its times")
        compare(slotOf("M2"), 1)
        compare(calls("ui_13H"), ["ui_13H_SetMacroKey:2:M2"])
    }

    // All twelve slots taken in other profiles: a thirteenth macro is refused.
    function test_twelveSlotLimitAcrossProfiles() {
        keyPage()
        ui_View.answers.getMacroIndexUsedByOtherProfiles = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]
        bind(1, "M1")
        compare(code(1), [0, 0, 0, 0])
        compare(slotOf("M1"), -1)
        compare(calls("ui_13H"), [])
        compare(calls("showWarning").length, 1)
    }

    // A profile slot without a usable stored code shows (and would apply) the default code of
    // that button, never the code the previous profile left in the page.
    function test_missingStoredCodeShowsDefault_data() {
        return [
            { tag: "no value", stored: [] },
            { tag: "three numbers", stored: ["1", "0", "241"] },
            { tag: "not a number", stored: ["x", "0", "0", "0"] },
            { tag: "empty texts", stored: ["", "", "", ""] },
            { tag: "above a byte", stored: ["1", "0", "256", "0"] },
            { tag: "a fraction", stored: ["1", "0", "240.5", "0"] },
        ]
    }
    function test_missingStoredCodeShowsDefault(data) {
        var first = defaults.slice()
        first[1] = [0x0B, 0, 0, 0]
        keyPage(first)
        row(1)
        compare(part(page, "_menu1").getCurIndex(), 6)
        var next = defaults.slice()
        next[1] = data.stored
        ui_View.answers.getKeydefine = next
        page.initUI()
        compare(code(1), [1, 0, 0xF1, 0])
        compare(part(page, "_menu1").getCurIndex(), 1)
        compare(part(page, "_menu2_1").getCurIndex(), 1)
        ui_View.calls = []
        part(page, "applyButton").Accessible.pressAction()
        compare(calls("ui_12H"), ["ui_12H_SetKeyMatrix:" + [].concat.apply([], defaults).join(",")])
    }

    // A stored code that no menu offers shows as no function with its bytes, whatever the row
    // shown before; APPLY sends it back unchanged.
    function test_unknownCodeShowsItsBytes_data() {
        return [
            { tag: "DPI 0", code: [7, 0, 0, 0], text: "【 07 00 00 00 】" },
            { tag: "mouse with a parameter", code: [1, 1, 0xF0, 0], text: "【 01 01 F0 00 】" },
            { tag: "mouse button F5", code: [1, 0, 0xF5, 0], text: "【 01 00 F5 00 】" },
            { tag: "media without usage", code: [3, 0, 0, 0], text: "【 03 00 00 00 】" },
            { tag: "LED with a parameter", code: [0x0B, 0, 1, 0], text: "【 0B 00 01 00 】" },
            { tag: "type 5", code: [5, 0, 3, 0], text: "【 05 00 03 00 】" },
            { tag: "type FF", code: [0xFF, 0xFF, 0xFF, 0xFF], text: "【 FF FF FF FF 】" },
        ]
    }
    function test_unknownCodeShowsItsBytes(data) {
        var codes = defaults.slice()
        codes[1] = [0, 0, 4, 0]
        codes[6] = data.code
        keyPage(codes)
        part(root, "fnButton0").Accessible.pressAction()
        tryCompare(page, "visible", true)
        ui_View.calls = []
        row(1)
        compare(part(page, "_menu1").getCurIndex(), 0)
        verify(part(page, "_menu2_0").visible)
        row(6)
        compare(part(page, "_menu1").getCurIndex(), -1)
        verify(!part(page, "_menu2_0").visible, "the keyboard field of the row before is hidden")
        var shown = part(page, "unknownCode")
        verify(shown.visible)
        compare(shown.Accessible.description, data.text)
        part(page, "applyButton").Accessible.pressAction()
        compare(calls("ui_12H"), ["ui_12H_SetKeyMatrix:" + [].concat.apply([], codes).join(",")])
        // Another function for the button hides the bytes.
        first(6)
        verify(!shown.visible)
        compare(code(6), [0x0B, 0, 0, 0])
    }

    function test_accessibleNames() {
        keyPage()
        compare(part(page, "applyButton").Accessible.name, "APPLY")
        compare(part(page, "resetButton").Accessible.name, "DEFAULT")
        compare(part(page, "_menu_matrix").rowAt(1).Accessible.name, "RIGHT BUTTON")
        compare(part(page, "_menu1").rowAt(5).Accessible.name, "FIRE KEY")
    }
}
