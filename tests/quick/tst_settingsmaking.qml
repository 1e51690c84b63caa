import QtQuick 2.15
import QtTest 1.2

// The settings panel is made on first use or in the background after the start-up sequence;
// until then the scene's globals come from the stored configuration read at start. Both
// readings must agree (the scene must not change when the panel takes over), the panel's
// published name and functions must reach it once made, and a made panel keeps its state.
SceneCase {
    name: "SettingsMaking"

    readonly property var languages: ({ "GERMAN": "042000", "ENGLISH": "031000", "FRENCH": "037000" })
    // Every language its own texts: a font name and the first entries.
    function strings(code) {
        return ["Font " + code, "OPTIONS " + code, "LOOP " + code]
    }
    // As read back from the file: every value a string. Skin 2, sound off, animations off,
    // the second language by English name (FRENCH), larger texts, colour 3 at brightness 5.
    readonly property var storedConfig: ["1", "2", "1", "1", "1", "false", "", "1",
        "0", "255", "255", "255", "200", "150", "255", "180", "0", "200", "200", "100",
        "200", "170", "255", "255", "180", "180", "160", "190", "160", "3", "5", "https://example.org/"]

    // The root's globals, which the settings set.
    readonly property var globals: ["globalSetting_size", "globalSetting_color",
        "globalSetting_color_enable", "globalSetting_color_disable", "animation_speed",
        "globalSetting_stringList", "globalSetting_fontFamily", "globalSetting_url", "skin_No",
        "isCustomBackground", "sourceCustomBackground"]

    function values(root) {
        var v = {}
        for (var i = 0; i < globals.length; ++i)
            v[globals[i]] = JSON.stringify(root[globals[i]])
        return v
    }

    // A scene as the program starts it: the panel is not made (SceneCase.scene() makes it to
    // set the speed).
    function startedWithout(answers) {
        ui_View.reset()
        ui_Ctl.reset()
        var component = Qt.createComponent(mainUrl)
        compare(component.status, Component.Ready, component.errorString())
        var root = createTemporaryObject(component, this)
        verify(root)
        ui_View.answers = answers
        root.initUI()
        compare(findChild(root, "_Page_Globalsetting"), null, "panel made with the scene")
        compare(root._Page_Globalsetting, null)
        return root
    }

    function answers(config, factory) {
        return { "loadApConfig": config, "loadFactoryApConfig": factory || [],
                 "chkLanguages": languages, "getGlobalStrings": strings }
    }

    // Each row a configuration the start and the panel both read; the globals are the same
    // before and after the panel is made, and never anything else in between.
    function test_panelTakesOverUnchanged_data() {
        var outOfRange = storedConfig.slice()
        outOfRange[1] = "9"; outOfRange[2] = "4"; outOfRange[3] = "-1"; outOfRange[4] = "7"
        outOfRange[7] = "5"; outOfRange[29] = "12"; outOfRange[30] = "9"
        var custom = storedConfig.slice()
        custom[5] = "true"; custom[6] = "file:/tmp/b.png"
        return [
            { tag: "stored choices", config: storedConfig, skin: 2, speed: 10, size: 13, font: "Font 037000" },
            { tag: "nothing stored: the factory configuration", config: [], factory: storedConfig, skin: 2, speed: 10, size: 13, font: "Font 037000" },
            { tag: "nothing at all: the built-in values", config: [], skin: 1, speed: 800, size: 11, font: "Font 031000" },
            { tag: "values outside the offered choices", config: outOfRange, skin: 1, speed: 800, size: 11, font: "Font 031000" },
            { tag: "custom background", config: custom, skin: 2, speed: 10, size: 13, font: "Font 037000", background: "file:///tmp/b.png" },
        ]
    }
    function test_panelTakesOverUnchanged(data) {
        var root = startedWithout(answers(data.config, data.factory))
        compare(root.skin_No, data.skin)
        compare(root.animation_speed, data.speed)
        compare(root.globalSetting_size, data.size)
        compare(root.globalSetting_fontFamily, data.font)
        compare(root.isCustomBackground, data.background !== undefined)
        compare(String(root.sourceCustomBackground), data.background || "")
        var before = values(root)
        var seen = []
        for (var i = 0; i < globals.length; ++i) {
            (function(name) {
                root[name + "Changed"].connect(function() {
                    if (JSON.stringify(root[name]) !== before[name])
                        seen.push(name + " = " + JSON.stringify(root[name]))
                })
            })(globals[i])
        }
        var panel = root.settingsPanel()
        verify(panel)
        compare(root._Page_Globalsetting, panel)
        compare(panel.objectName, "_Page_Globalsetting")
        compare(values(root), before)
        compare(seen, [], "the scene changed while the panel took over")
        // The panel shows what the scene shows.
        compare(panel.skin_No, data.skin)
        compare(panel._AnimationSpeed, data.speed)
    }

    // The settings button makes the panel on first use and slides it in; a second opening
    // shows the same panel with what the user chose, read from the file once.
    function test_panelKeepsItsStateAcrossHideAndShow() {
        var root = startedWithout(answers(storedConfig))
        root.visible = true
        var bar = part(root, "upItem")
        var flick = part(root, "_fkGlobalsetting")
        bar.isGlobalSettingSelect = true
        var panel = root._Page_Globalsetting
        verify(panel, "not made when opened")
        tryCompare(flick, "contentX", 0)
        verify(flick.visible)
        panel.chooseSize(0)
        panel.chooseColor(5)
        panel.chooseLanguage(0)
        compare(root.globalSetting_size, 11)
        compare(root.globalSetting_fontFamily, "Font 031000")

        bar.isGlobalSettingSelect = false
        tryCompare(flick, "visible", false)
        bar.isGlobalSettingSelect = true
        tryCompare(flick, "contentX", 0)
        compare(root._Page_Globalsetting, panel)
        compare(panel.sizeChoice, 0)
        compare(panel.chosenColor, 5)
        compare(part(root, "_language").getCurIndex(), 0)
        compare(root.globalSetting_size, 11)
        compare(root.globalSetting_fontFamily, "Font 031000")
        compare(ui_View.calls.filter(function(c) { return c === "loadApConfig" }).length, 2,
                "read once at start and once when made")
    }

    // Not opened, the panel is made in the background once the start-up sequence has ended,
    // started from the stored configuration, and stays hidden.
    function test_madeInTheBackgroundAfterStartUp() {
        var root = startedWithout(answers(storedConfig))
        root.run()
        tryVerify(function() { return findChild(root, "_Page_Globalsetting") !== null }, 5000,
                  "panel not made after the start-up sequence")
        tryVerify(function() { return root._Page_Globalsetting !== null }, 1000)
        var panel = root._Page_Globalsetting
        compare(panel.skin_No, 2)
        compare(panel.languageCodes.length, 3)
        compare(part(root, "_language").getCurIndex(), 1)
        compare(part(root, "_fkGlobalsetting").visible, false)
        compare(part(root, "upItem").isGlobalSettingSelect, false)
    }
}
