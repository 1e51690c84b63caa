import QtQuick 2.15
import QtTest 1.2

// The sensor page's rules: what it shows from the profile, what it sends when, and the
// limits of the DPI stages.
SceneCase {
    name: "SensorPage"

    readonly property var sends: ["ui_01H_SetReportRate", "setCursorSpeed", "setVerticalScrollLines",
        "setDoubleClickSpeed", "ui_0BH_SetCurrentDPIStage", "ui_11H_SetDPISet",
        "ui_10H_SetLED8StageColor"]
    readonly property var rgb24: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                  19, 20, 21, 22, 23, 24]

    function colours(type) {
        return type === 1 ? rgb24 : [7, 6, 5, 4, 3, 2, 1, 0]
    }
    function dpiGroup(page) { return findChild(page, "dpiLevel_ButtonGroup") }
    function colorGroup(page) { return findChild(page, "dpiColor_ButtonGroup") }

    // Values from the profile; the limits of report rate and stage.
    function test_initUI_data() {
        return [
            { tag: "500 Hz, stage 3", rate: 2, stage: 3, rateIndex: 2, stageIndex: 2 },
            { tag: "code 0 is 1000 Hz", rate: 0, stage: 1, rateIndex: 3, stageIndex: 0 },
            { tag: "code 3 is 1000 Hz", rate: 3, stage: 1, rateIndex: 3, stageIndex: 0 },
            { tag: "125 Hz, stage 8", rate: 8, stage: 8, rateIndex: 0, stageIndex: 7 },
            { tag: "stage 0 selects stage 1", rate: 4, stage: 0, rateIndex: 1, stageIndex: 0 },
            { tag: "stage 9 selects stage 8", rate: 1, stage: 9, rateIndex: 3, stageIndex: 7 },
        ]
    }
    function test_initUI(data) {
        var page = shownPage(3, {
            ui_81H_GetReportRate: data.rate, ui_8BH_GetCurrentDPIStage: data.stage,
            getCursorSpeed: 9, getVerticalScrollLines: 0, getDoubleClickSpeed: 10,
            ui_91H_GetDPISet: ["250", "500", "750", "1000", "1250", "1500", "1750", "2000"],
            ui_90H_GetLED8StageColor: colours })
        compare(findChild(page, "pollingRate_ButtonGroup").currentIndex, data.rateIndex)
        compare(dpiGroup(page).currentIndex, data.stageIndex)
        compare(colorGroup(page).currentIndex, data.stageIndex)
        compare(findChild(page, "cursorSpeed_Slider").currentIndex, 9)
        compare(findChild(page, "verticalScrollSpeed_Slider").currentIndex, 0)
        compare(findChild(page, "doubleClickSpeed_Slider").currentIndex, 10)
        compare(dpiGroup(page).valueForIndex, [250, 500, 750, 1000, 1250, 1500, 1750, 2000])
        compare(colorGroup(page).rgbList(), rgb24)
        compare(colorGroup(page).color8List(), [7, 6, 5, 4, 3, 2, 1, 0])
        compare(callsOf(sends), [])
    }

    // The pointer settings the desktop has no place for carry a marker with a hover text;
    // an apply asks again.
    function test_unappliedMarkers_data() {
        return [
            { tag: "all applied", names: [], marked: [false, false, false] },
            { tag: "wheel lines", names: ["verticalScrollLines"], marked: [false, true, false] },
            { tag: "all but speed", names: ["verticalScrollLines", "doubleClickSpeed", "acceleration"],
              marked: [false, true, true] },
        ]
    }
    function test_unappliedMarkers(data) {
        var page = shownPage(3, { getUnappliedPointerSettings: data.names })
        var groups = ["cursorSpeed_Slider", "verticalScrollSpeed_Slider", "doubleClickSpeed_Slider"]
        for (var i = 0; i < 3; ++i) {
            var marker = findChild(findChild(page, groups[i]).parent, "unappliedMarker")
            compare(marker.visible, data.marked[i], groups[i])
        }
        ui_View.answers = ({ getUnappliedPointerSettings: ["cursorSpeed"] })
        page.pageApply()
        verify(findChild(findChild(page, groups[0]).parent, "unappliedMarker").visible)
    }

    // Colour lists of another length are ignored; the colours shown stay.
    function test_wrongColourLists_data() {
        return [
            { tag: "23 numbers", rgb: rgb24.slice(1), ids: [7, 6, 5, 4, 3, 2, 1, 0], rgbTaken: false, idsTaken: true },
            { tag: "25 numbers", rgb: rgb24.concat([0]), ids: [7, 6, 5, 4, 3, 2, 1, 0], rgbTaken: false, idsTaken: true },
            { tag: "7 colour numbers", rgb: rgb24, ids: [1, 1, 1, 1, 1, 1, 1], rgbTaken: true, idsTaken: false },
            { tag: "none", rgb: [], ids: [], rgbTaken: false, idsTaken: false },
        ]
    }
    function test_wrongColourLists(data) {
        var page = shownPage(3, {})
        var before = colorGroup(page).rgbList()
        var beforeIds = colorGroup(page).color8List()
        ui_View.answers = { ui_90H_GetLED8StageColor: function(type) { return type === 1 ? data.rgb : data.ids } }
        page.initUI()
        compare(colorGroup(page).rgbList(), data.rgbTaken ? data.rgb : before)
        compare(colorGroup(page).color8List(), data.idsTaken ? data.ids : beforeIds)
    }

    // With four stages only four DPI cells and four colour cells are usable, while the
    // DPI set carries all eight codes and values. A new value goes out at once.
    function test_fourStages() {
        var page = shownPage(3, { ui_91H_SyncDPI: 4, getSensorType: 0,
            ui_91H_GetDPISet: [500, 1000, 1500, 2000, 2500, 3000, 0, 0] })
        var dpi = dpiGroup(page)
        for (var i = 0; i < 8; ++i) {
            compare(dpi.cellAt(i).visible, i < 4, "DPI cell " + i)
            mouseClick(colorGroup(page).cellAt(i))
            compare(colorGroup(page).currentIndex, Math.min(i, 3), "colour cell " + i)
        }
        compare(dpi.cellAt(0).Accessible.name, "DPI 1")
        dpi.toggleMenu(0, 10)
        dpi.chooseMenuValue(4000)
        compare(callsOf(sends), ["ui_11H_SetDPISet:4:72,4,6,8,69,70,128,128:4000,1000,1500,2000,2500,3000,0,0"])
    }

    // A stage whose value is 0 shows "×" and cannot become current, by click or by
    // accessibility press; choosing 0 in the menu turns another stage off and sends 0x80.
    function test_offStage() {
        var page = shownPage(3, { ui_91H_GetDPISet: [500, 0, 1500, 0, 0, 0, 0, 0], ui_8BH_GetCurrentDPIStage: 1 })
        var dpi = dpiGroup(page)
        mouseClick(dpi.cellAt(1))
        compare(dpi.currentIndex, 0)
        dpi.cellAt(3).Accessible.pressAction()
        compare(dpi.currentIndex, 0)
        mouseClick(dpi.cellAt(2))
        compare(dpi.currentIndex, 2)
        dpi.toggleMenu(0, 10)
        dpi.chooseMenuValue(0)
        compare(callsOf(sends), ["ui_11H_SetDPISet:8:128,128,6,128,128,128,128,128:0,0,1500,0,0,0,0,0"])
    }

    // The current stage cannot be switched off through its own menu: the choice is undone
    // and nothing is sent; another value for it goes out as usual.
    function test_currentStageStaysOn_data() {
        return [
            { tag: "× refused", value: 0, shown: [500, 1000, 1500, 2000, 0, 0, 0, 0], sent: [] },
            { tag: "another value", value: 750, shown: [500, 750, 1500, 2000, 0, 0, 0, 0],
              sent: ["ui_11H_SetDPISet:8:2,3,6,8,128,128,128,128:500,750,1500,2000,0,0,0,0"] },
        ]
    }
    function test_currentStageStaysOn(data) {
        var page = shownPage(3, { ui_91H_GetDPISet: [500, 1000, 1500, 2000, 0, 0, 0, 0],
                                  ui_8BH_GetCurrentDPIStage: 2 })
        var dpi = dpiGroup(page)
        mouseClick(findChild(dpi.cellAt(1), "arrow"))
        var entry = dpi.menuEntryAt(dpi.valueForMenuIndex.indexOf(data.value))
        tryCompare(entry, "visible", true)
        mouseClick(entry)
        compare(dpi.valueForIndex, data.shown)
        compare(dpi.cellAt(1).label, String(data.shown[1]))
        compare(dpi.currentIndex, 1)
        compare(callsOf(sends), data.sent)
    }

    // The shipped profiles hold 500, 1000, 1500, 2000 for every sensor; a value the sensor
    // does not have is shown as the nearest one it has, sent so by the next DPI send (here
    // a new value for stage 8), and sent and stored by APPLY. Values the sensor has wait
    // for a change, as before.
    function test_valuesTheSensorLacks_data() {
        return [
            { tag: "type 0 has them all", type: 0, stored: [500, 1000, 1500, 2000],
              shown: [500, 1000, 1500, 2000], codes: [2, 4, 6, 8], applied: false },
            { tag: "type 1 lacks 1500", type: 1, stored: [500, 1000, 1500, 2000],
              shown: [500, 1000, 1750, 2000], codes: [2, 4, 7, 8], applied: true },
            { tag: "type 3 lacks 500 and 1500", type: 3, stored: [500, 1000, 1500, 2000],
              shown: [600, 1000, 1600, 2000], codes: [5, 9, 15, 19], applied: true },
            { tag: "type 2 tops out at 2750", type: 2, stored: [250, 3000, 20000, 2000],
              shown: [250, 2750, 2750, 2000], codes: [2, 75, 75, 72], applied: true },
            { tag: "as near up and down: the lower", type: 3, stored: [700, 1000, 1400, 2200],
              shown: [600, 1000, 1200, 2000], codes: [5, 9, 11, 19], applied: true },
            { tag: "stored as texts", type: 1, stored: ["500", "1000", "1500", "2000"],
              shown: [500, 1000, 1750, 2000], codes: [2, 4, 7, 8], applied: true },
        ]
    }
    function test_valuesTheSensorLacks(data) {
        var page = shownPage(3, { getSensorType: data.type, ui_8BH_GetCurrentDPIStage: 2,
                                  ui_91H_GetDPISet: data.stored.concat([0, 0, 0, 0]) })
        var dpi = dpiGroup(page)
        var shown = data.shown.concat([0, 0, 0, 0])
        var codes = data.codes.concat([128, 128, 128, 128])
        compare(dpi.valueForIndex, shown)
        for (var i = 0; i < 4; ++i)
            compare(dpi.cellAt(i).label, String(data.shown[i]))

        var dpiSet = "ui_11H_SetDPISet:8:" + codes.join(",") + ":" + shown.join(",")
        ui_View.calls = []
        mouseClick(findChild(page, "applyButton"))
        compare(callsOf(["ui_11H_SetDPISet"]), data.applied ? [dpiSet] : [])
        // Sent once: a second APPLY has nothing left to store.
        ui_View.calls = []
        mouseClick(findChild(page, "applyButton"))
        compare(callsOf(["ui_11H_SetDPISet"]), [])

        page.initUI()
        ui_View.calls = []
        dpi.toggleMenu(7, 10)
        dpi.chooseMenuValue(dpi.valueForMenuIndex[1])
        var eighth = dpi.valueForMenuIndex[1]
        compare(callsOf(["ui_11H_SetDPISet"]), ["ui_11H_SetDPISet:8:"
            + codes.slice(0, 7).concat([[1, 2, 2, 5][data.type]]).join(",") + ":"
            + shown.slice(0, 7).concat([eighth]).join(",")])
    }

    // RESET fits the default profile's values to the sensor before sending them.
    function test_resetFitsValues() {
        var d = [4, 3, 6, 1, 500, 1000, 1500, 2000, 0, 0, 0, 0, 2].concat(rgb24, [7, 6, 5, 4, 3, 2, 1, 0])
        var page = shownPage(3, { getSensorType: 3 })
        ui_View.answers = { loadDefaultProfile: d }
        mouseClick(findChild(page, "resetButton"))
        compare(callsOf(["ui_11H_SetDPISet"]),
                ["ui_11H_SetDPISet:8:5,9,15,19,128,128,128,128:600,1000,1600,2000,0,0,0,0"])
        compare(dpiGroup(page).valueForIndex, [600, 1000, 1600, 2000, 0, 0, 0, 0])
    }

    // A profile without stage values: eight stages off, eight codes and values sent.
    function test_missingStageValues() {
        var page = shownPage(3, { ui_91H_GetDPISet: ["1000"] })
        compare(dpiGroup(page).valueForIndex, [1000, 0, 0, 0, 0, 0, 0, 0])
        page.sendDpiSet()
        compare(callsOf(sends), ["ui_11H_SetDPISet:8:4,128,128,128,128,128,128,128:1000,0,0,0,0,0,0,0"])
    }

    // APPLY: lock 1600 ms, then report rate, pointer settings and stage, in that order; the
    // DPI set is not sent. A colour field still being edited is committed (stored and
    // sent) before the apply's sends.
    function test_apply_data() {
        return [
            { tag: "plain", typed: null, first: [] },
            { tag: "pending field", typed: "99",
              first: ["ui_10H_SetLED8StageColor:1:255,0,0,99,0,255,0,255,0,255,0,255,255,255,0,0,255,255,255,255,255,0,0,0"] },
        ]
    }
    function test_apply(data) {
        var page = shownPage(3, { ui_8BH_GetCurrentDPIStage: 2, ui_81H_GetReportRate: 2 })
        mouseClick(findChild(page, "pollingRate_ButtonGroup").cellAt(0))
        mouseClick(findChild(page, "cursorSpeed_Slider"), 300, 10)
        if (data.typed !== null) {
            var field = findChild(colorGroup(page), "groupFieldR")
            var input = findChild(field, "input")
            mouseClick(field, field.width - 5, field.height / 2)
            input.selectAll()
            input.remove(0, input.text.length)
            input.insert(0, data.typed)
        }
        ui_View.calls = []
        mouseClick(findChild(page, "applyButton"))
        compare(callsOf(sends), data.first.concat(["ui_01H_SetReportRate:8", "setCursorSpeed:10",
            "setVerticalScrollLines:0", "setDoubleClickSpeed:0", "ui_0BH_SetCurrentDPIStage:2"]))
        compare(ui_View.calls.indexOf("setEnabled:false") >= 0, true)
    }

    // RESET: the default values are shown; DPI set and colours go out at once, report
    // rate, pointer settings and stage wait for APPLY. The colour type follows the mode.
    function test_reset_data() {
        return [
            { tag: "free colours", eight: false, colours: "ui_10H_SetLED8StageColor:1:" + rgb24.join(",") },
            { tag: "eight colours", eight: true, colours: "ui_10H_SetLED8StageColor:2:7,6,5,4,3,2,1,0" },
        ]
    }
    function test_reset(data) {
        var d = [4, 3, 6, 1, 500, 1000, 1500, 2000, 0, 0, 0, 0, 3].concat(rgb24, [7, 6, 5, 4, 3, 2, 1, 0])
        var page = shownPage(3, { chkIsLogoLedWork: data.eight })
        ui_View.answers = { loadDefaultProfile: d }
        mouseClick(findChild(page, "resetButton"))
        compare(callsOf(sends.concat(["loadDefaultProfile"])), ["loadDefaultProfile:3",
            "ui_11H_SetDPISet:8:2,4,6,8,128,128,128,128:500,1000,1500,2000,0,0,0,0", data.colours])
        compare(findChild(page, "pollingRate_ButtonGroup").currentIndex, 1)
        compare(findChild(page, "cursorSpeed_Slider").currentIndex, 3)
        compare(findChild(page, "verticalScrollSpeed_Slider").currentIndex, 6)
        compare(findChild(page, "doubleClickSpeed_Slider").currentIndex, 1)
        compare(dpiGroup(page).currentIndex, 2)
        compare(colorGroup(page).fieldValues, [1, 2, 3])
        verify(ui_View.calls.indexOf("setEnabled:false") >= 0)
    }

    // Eight-colour mode: swatches shown, strip and fields hidden; a swatch sets the current
    // entry's colour number and sends the eight numbers at once.
    function test_swatch() {
        var page = shownPage(3, { chkIsLogoLedWork: true, ui_8BH_GetCurrentDPIStage: 3 })
        verify(findChild(page, "swatchRow").visible)
        verify(!findChild(colorGroup(page), "groupStrip").visible)
        mouseClick(findChild(page, "swatch7"))
        compare(callsOf(sends), ["ui_10H_SetLED8StageColor:2:0,1,7,3,4,5,6,7"])
        page.isLogoLedWork = false
        verify(!findChild(page, "swatchRow").visible)
    }
}
