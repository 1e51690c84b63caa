import QtQuick 2.15
import QtTest 1.2

// The global settings page: what it loads, what APPLY stores, languages, colours.
SceneCase {
    name: "GlobalSetting"

    readonly property var languages: ({ "GERMAN": "042000", "ENGLISH": "031000", "FRENCH": "037000" })
    // As read back from the file: every value a string.
    readonly property var storedConfig: ["1", "2", "1", "1", "1", "false", "", "1",
        "0", "255", "255", "255", "200", "150", "255", "180", "0", "200", "200", "100",
        "200", "170", "255", "255", "180", "180", "160", "190", "160", "3", "5", "https://example.org/"]
    readonly property var expectedConfig: [1, 2, 1, 1, 1, false, "", 1,
        0, 255, 255, 255, 200, 150, 255, 180, 0, 200, 200, 100,
        200, 170, 255, 255, 180, 180, 160, 190, 160, 3, 5, "https://example.org/"]

    function loadedPage(answers) {
        var root = scene(10)
        ui_View.answers = answers
        root.initUI()
        root.visible = true
        part(root, "upItem").isGlobalSettingSelect = true
        tryCompare(part(root, "_fkGlobalsetting"), "contentX", 0)
        return root
    }

    function changed(list, changes) {
        var copy = list.slice()
        for (var index in changes)
            copy[index] = changes[index]
        return copy
    }

    // Each row changes one thing after loading storedConfig, then APPLY; `changes` are the
    // entries of the stored list that differ from expectedConfig.
    function test_applyList_data() {
        return [
            { tag: "unchanged", action: "", changes: {} },
            { tag: "colour cell", action: "cell", changes: { 29: 5 } },
            { tag: "strip picks into the chosen colour", action: "strip", changes: { 17: 0, 18: 0, 19: 0 } },
            { tag: "size normal", action: "size", changes: { 7: 0 } },
            { tag: "field still focused is stored", action: "field", changes: { 17: 12 } },
            { tag: "field left empty keeps its value", action: "emptyField", changes: {} },
            { tag: "background chosen", action: "background", path: "/tmp/b.png", changes: { 5: true, 6: "file:/tmp/b.png" } },
            { tag: "background cancelled", action: "background", path: "", changes: {} },
            { tag: "brightness", action: "brightness", changes: { 30: 0 } },
        ]
    }
    function test_applyList(data) {
        var root = loadedPage({ "loadApConfig": storedConfig, "chkLanguages": languages,
                                "getCustomFilePath": data.path })
        var page = part(root, "_Page_Globalsetting")
        switch (data.action) {
        case "cell": mouseClick(part(root, "colorCell5")); break
        case "strip": mousePress(part(root, "colorStrip"), 0, 5); mouseRelease(part(root, "colorStrip"), 0, 5); break
        case "size": page.chooseSize(0); break
        case "field":
        case "emptyField":
            var input = part(root, "fieldR").children[1]
            input.forceActiveFocus()
            input.text = data.action === "field" ? "12" : ""
            break
        case "background": mouseClick(part(root, "backgroundSwitch")); break
        case "brightness": mouseClick(part(root, "_brightness"), 5, 10); break
        }
        mouseClick(part(root, "settingsApply"))
        compare(ui_View.savedApConfig, changed(expectedConfig, data.changes))
        verify(!part(root, "upItem").isGlobalSettingSelect)
    }

    // Stored values outside their range fall back to the first choice or the nearest end.
    function test_loadsOutOfRangeValues_data() {
        return [
            { tag: "skin 7", changes: { 1: "7" }, skin: 1, size: 12, alpha: 195 },
            { tag: "skin 0", changes: { 1: "0" }, skin: 1, size: 12, alpha: 195 },
            { tag: "size choice 5", changes: { 7: "5" }, skin: 2, size: 11, alpha: 195 },
            { tag: "brightness 9", changes: { 30: "9" }, skin: 2, size: 12, alpha: 255 },
        ]
    }
    function test_loadsOutOfRangeValues(data) {
        var root = loadedPage({ "loadApConfig": changed(storedConfig, data.changes), "chkLanguages": languages })
        compare(root.skin_No, data.skin)
        compare(root.globalSetting_size, data.size)
        compare(Math.round(root.globalSetting_color.a * 255), data.alpha)
    }

    function test_loadsConfiguration() {
        var root = loadedPage({ "loadApConfig": storedConfig, "chkLanguages": languages })
        compare(root.skin_No, 2)
        compare(root.animation_speed, 10)
        compare(root.globalSetting_size, 12)
        compare(root.globalSetting_url, "https://example.org/")
        compare(root.globalSetting_color, Qt.rgba(200 / 255, 200 / 255, 100 / 255, 195 / 255))
        verify(ui_View.calls.indexOf("setEnableAudio:false") >= 0)
        // Row 1 of the sorted names ENGLISH, FRENCH, GERMAN.
        verify(ui_View.calls.indexOf("getGlobalStrings:037000") >= 0)
        verify(ui_View.calls.indexOf("getProductLayoutStrings_Q7:037000") >= 0)
        verify(ui_View.calls.indexOf("getGlobalStrings:037000") < ui_View.calls.indexOf("loadDeviceApConfig"))
    }

    function test_emptyConfigurationLoadsFirstLanguage() {
        var root = loadedPage({ "chkLanguages": languages })
        compare(ui_View.calls.filter(function(c) { return c.startsWith("getGlobalStrings") }),
                ["getGlobalStrings:031000"])
        verify(ui_View.calls.indexOf("getProductLayoutStrings_Q7:031000") >= 0)
        compare(root.globalSetting_size, 11)
        compare(root.animation_speed, 10)
        compare(root.skin_No, 1)
    }

    function test_languageStrings_data() {
        return [
            { tag: "short file keeps the built-in texts", strings: ["Serif", "OPTIONEN", "SCHLEIFE"],
              font: "Serif", e1: "OPTIONEN", e114: "ALL SAVE", e116: "DPI -" },
            { tag: "full file", strings: Array.from({ length: 117 }, function(_, i) { return "S" + i }),
              font: "S0", e1: "S1", e114: "S114", e116: "S116" },
            { tag: "missing file keeps the font", strings: [],
              font: "Arial", e1: "OPTIONS", e114: "ALL SAVE", e116: "DPI -" },
        ]
    }
    function test_languageStrings(data) {
        var root = loadedPage({ "chkLanguages": languages, "getGlobalStrings": data.strings })
        compare(root.globalSetting_fontFamily, data.font)
        compare(root.globalSetting_stringList[1], data.e1)
        compare(root.globalSetting_stringList[114], data.e114)
        compare(root.globalSetting_stringList[116], data.e116)
    }

    function test_brightness_data() {
        return [
            { tag: "position 0", position: 0, alpha: 45 },
            { tag: "position 7", position: 7, alpha: 255 },
        ]
    }
    function test_brightness(data) {
        var root = loadedPage({ "loadApConfig": changed(storedConfig, { 30: String(data.position) }),
                                "chkLanguages": languages })
        compare(Math.round(root.globalSetting_color.a * 255), data.alpha)
    }

    function test_sound_data() {
        return [
            { tag: "on", row: 0, calls: ["setEnableAudio:true", "playMedia_Index:0"] },
            { tag: "off", row: 1, calls: ["setEnableAudio:false", "clearAllMedia"] },
        ]
    }
    function test_sound(data) {
        var root = loadedPage({ "chkLanguages": languages })
        ui_View.reset()
        part(root, "_sound").listElementClicked(data.row)
        compare(ui_View.calls, data.calls)
    }

    function test_reset() {
        var root = loadedPage({ "loadApConfig": storedConfig, "chkLanguages": languages })
        ui_View.calls = []
        mouseClick(part(root, "settingsReset"))
        var calls = ui_View.calls
        compare(calls.slice(0, 4), ["playMedia_Index:4", "setEnableAudio:false", "clearAllMedia", "resetApconfig"])
        compare(calls[4], "loadApConfig")
        compare(calls[calls.length - 1], "playMedia_Index:0")
    }

    function test_skinChoiceHidden_data() {
        return [
            { tag: "shown", show: true, skinY: 22 },
            { tag: "hidden", show: false, skinY: 11 },
        ]
    }
    function test_skinChoiceHidden(data) {
        var root = loadedPage({ "chkLanguages": languages, "getIsSkinShow": data.show })
        var skin = part(root, "_skin")
        compare(skin.visible, data.show)
        compare(part(root, "_sound").y, data.skinY + skin.height + 10)
    }
}
