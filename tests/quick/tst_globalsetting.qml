import QtQuick 2.15
import QtTest 1.2

// The global settings page: what it loads, what APPLY stores, languages, colours.
Item {
    SceneCase {
        id: panelCase
        name: "GlobalSetting"
        // The panel alone: the scene is made, not started.
        sharedStarted: false

        readonly property var languages: ({ "GERMAN": "042000", "ENGLISH": "031000", "FRENCH": "037000" })
        // As read back from the file: every value a string.
        readonly property var storedConfig: ["1", "2", "1", "1", "1", "false", "", "1",
            "0", "255", "255", "255", "200", "150", "255", "180", "0", "200", "200", "100",
            "200", "170", "255", "255", "180", "180", "160", "190", "160", "3", "5", "https://example.org/"]
        readonly property var expectedConfig: [1, 2, 1, 1, 1, false, "", 1,
            0, 255, 255, 255, 200, 150, 255, 180, 0, 200, 200, 100,
            200, 170, 255, 255, 180, 180, 160, 190, 160, 3, 5, "https://example.org/"]

        function loadedPage(answers) {
            var root = sharedScene()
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
                { tag: "background in a folder named with # and ?", action: "background", path: "/tmp/a #1/b?.png", changes: { 5: true, 6: "file:/tmp/a%20%231/b%3F.png" } },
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
                { tag: "skin 7", changes: { 1: "7" }, skin: 1, size: 13, alpha: 195 },
                { tag: "skin 0", changes: { 1: "0" }, skin: 1, size: 13, alpha: 195 },
                { tag: "size choice 5", changes: { 7: "5" }, skin: 2, size: 11, alpha: 195 },
                { tag: "brightness 9", changes: { 30: "9" }, skin: 2, size: 13, alpha: 255 },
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
            compare(root.globalSetting_size, 13)
            compare(root.globalSetting_url, "https://example.org/")
            compare(root.globalSetting_color, Qt.rgba(200 / 255, 200 / 255, 100 / 255, 195 / 255))
            verify(ui_View.calls.indexOf("setEnableAudio:false") >= 0)
            // Row 1 of the sorted names ENGLISH, FRENCH, GERMAN.
            verify(ui_View.calls.indexOf("getGlobalStrings:037000") >= 0)
            verify(ui_View.calls.indexOf("getProductLayoutStrings_Q7:037000") >= 0)
            verify(ui_View.calls.indexOf("getGlobalStrings:037000") < ui_View.calls.indexOf("loadDeviceApConfig"))
        }

        // Without a stored configuration the page starts from the factory configuration, else
        // from the built-in values (and then the first language). Every list shows a choice, the
        // fields show the chosen colour, APPLY stores real choices, and a field committed
        // unchanged keeps the text colour.
        function test_withoutStoredConfiguration_data() {
            var factory = changed(storedConfig, { 1: "1", 2: "0", 3: "1", 4: "2", 29: "4", 30: "7" })
            return [
                { tag: "factory configuration", factory: factory, language: "042000",
                  animation: 10, saved: changed(expectedConfig, { 1: 1, 2: 0, 3: 1, 4: 2, 29: 4, 30: 7 }),
                  rows: ["SKIN 1", "ON", "OFF"], rgb: [200, 170, 255] },
                { tag: "built-in values", factory: [], language: "031000", animation: 800,
                  saved: [1, 1, 0, 0, 0, false, "", 0, 0, 255, 255, 255, 200, 150, 255, 180, 0,
                          200, 200, 100, 200, 170, 255, 255, 180, 180, 160, 190, 160, 0, 7,
                          "https://example.com/"],
                  rows: ["SKIN 1", "ON", "ON"], rgb: [0, 255, 255] },
            ]
        }
        function test_withoutStoredConfiguration(data) {
            var root = loadedPage({ "chkLanguages": languages, "loadFactoryApConfig": data.factory })
            compare(ui_View.calls.filter(function(c) { return c.startsWith("getGlobalStrings") }),
                    ["getGlobalStrings:" + data.language])
            verify(ui_View.calls.indexOf("getProductLayoutStrings_Q7:" + data.language) >= 0)
            compare(root.animation_speed, data.animation)
            compare([part(root, "_skin").headerText, part(root, "_sound").headerText,
                     part(root, "_animated").headerText],
                    data.rows)
            compare(part(root, "_fields").values, data.rgb)
            var color = Qt.rgba(data.rgb[0] / 255, data.rgb[1] / 255, data.rgb[2] / 255, 1)
            compare(root.globalSetting_color, color)

            // A field committed as it stands changes nothing.
            var input = findChild(part(root, "fieldR"), "input")
            input.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(root.globalSetting_color, color)

            mouseClick(part(root, "settingsApply"))
            compare(ui_View.savedApConfig, data.saved)
        }

        // A stored configuration is used as it is; the factory copy is not read.
        function test_storedConfigurationComesFirst() {
            loadedPage({ "loadApConfig": storedConfig, "chkLanguages": languages,
                         "loadFactoryApConfig": changed(storedConfig, { 1: "1" }) })
            compare(ui_View.calls.indexOf("loadFactoryApConfig"), -1)
        }

        // Stored rows outside the lists fall back to the first row, not to "OPTIONS".
        function test_rowsOutsideTheLists() {
            var root = loadedPage({ "loadApConfig": changed(storedConfig, { 2: "5", 3: "-1" }),
                                    "chkLanguages": languages })
            compare(part(root, "_sound").headerText, "ON")
            compare(part(root, "_animated").headerText, "ON")
            mouseClick(part(root, "settingsApply"))
            compare(ui_View.savedApConfig.slice(2, 4), [0, 0])
        }

        // The shown text item whose text is `text`, below `item`.
        function word(item, text) {
            if (item.visible && item.text === text && item.width > 0)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var found = word(item.children[i], text)
                if (found)
                    return found
            }
            return null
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

    // The bottom bar's words want the bars in place: a started scene.
    SceneCase {
        name: "GlobalSettingWords"

        // Everything that belongs to a control takes its clicks: the words NORMAL and LARGER
        // choose the text size, the words ALL RESET and ALL SAVE press their buttons.
        function test_wordsTakeClicks_data() {
            return [
                { tag: "NORMAL", word: "NORMAL", size: 11 },
                { tag: "LARGER", word: "LARGER", size: 13 },
                { tag: "ALL RESET", word: "ALL RESET", signal: "btnTotalResetClicked", lock: 800 },
                { tag: "ALL SAVE", word: "ALL SAVE", signal: "btnTotalApplyClicked", lock: 2000 },
            ]
        }
        function test_wordsTakeClicks(data) {
            var root = sharedScene()
            ui_View.answers = { "loadApConfig": panelCase.changed(panelCase.storedConfig,
                                                                  { 7: data.size === 11 ? "1" : "0" }),
                                "chkLanguages": panelCase.languages }
            root.initUI()
            if (data.size) {
                part(root, "upItem").isGlobalSettingSelect = true
                tryCompare(part(root, "_fkGlobalsetting"), "contentX", 0)
                var label = panelCase.word(part(root, "_Page_Globalsetting"), data.word)
                verify(label)
                mouseClick(label)
                compare(root.globalSetting_size, data.size)
                return
            }
            var spy = createTemporaryObject(spyComponent, root, { target: part(root, "downItem"),
                                                                   signalName: data.signal })
            ui_View.calls = []
            var text = panelCase.word(part(root, "downItem"), data.word)
            verify(text)
            mouseClick(text)
            compare(spy.count, 1)
            compare(part(root, "tmrProtectUI").interval, data.lock)
            verify(ui_View.calls.indexOf("setEnabled:false") >= 0)
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }
    }
}
