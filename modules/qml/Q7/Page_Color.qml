import QtQuick 2.15
import "../common"
import "LightingTables.js" as Tables

// Lighting page (page 2): on switch, effect, speed, brightness and eight colours. Colours go
// to the mouse at once; the rest with APPLY.
DevicePage {
    id: pageColor
    labelIndex: 76

    property bool isListOpened: false
    readonly property bool isLedOn: _LedPowerOn_CHK.isSelect
    readonly property var effect: Tables.effects[Math.max(0, _effect.getCurIndex())]

    signal btnApplyClicked()
    signal btnResetClicked()

    pendingState: JSON.stringify([isLedOn, _effect.defaultIndex, brightness_Slider.currentIndex,
                                  speed_Slider.currentIndex])

    function initUI(deviceApConfig) {
        var stages = deviceApConfig && deviceApConfig.length > 0 ? Number(deviceApConfig[0]) : 8
        _Palette.maxStage = stages > 0 ? stages : 8
        refreshUI()
    }

    function refreshUI() {
        _Palette.setRgbList(ui_View.ui_90H_GetLED8StageColor(0))
        var stored = ui_View.ui_8DH_GetRGBLedEffect()
        // Three numbers from profiles written before the on flag, four since.
        if (stored && (stored.length === 3 || stored.length === 4))
            showLighting(Tables.isOnStored(stored), stored)
        _Palette.setCurIndex(_Palette.getCurIndex())
        markApplied()
    }

    function translateStrings() {
        for (var i = 0; i < Tables.effects.length; ++i) {
            var e = Tables.effects[i]
            effectItems.setProperty(i, "textX", globalSetting_stringList[e.string] || e.label)
        }
    }

    // Shows on switch, effect, brightness and speed from [effect number, brightness, speed].
    function showLighting(isOn, stored) {
        _LedPowerOn_CHK.isSelect = isOn
        _effect.setCurIndex(Tables.effectIndex(stored[0]))
        brightness_Slider.setCurIndex(Number(stored[1]))
        speed_Slider.setCurIndex(Number(stored[2]))
    }

    function sendColors() {
        ui_View.ui_10H_SetLED8StageColor(0, _Palette.rgbList())
    }

    function pageApply() {
        // A number field still being edited commits (and sends) before the apply's sends.
        btnApplyClicked()
        var index = Math.max(0, _effect.getCurIndex())
        var sent = Tables.sentValues(isLedOn, index, brightness_Slider.getCurIndex(),
                                     speed_Slider.getCurIndex())
        ui_View.ui_0DH_SetRGBLedEffect(sent[0], sent[1], sent[2],
                                       Tables.storedValues(isLedOn, index,
                                                           brightness_Slider.getCurIndex(),
                                                           speed_Slider.getCurIndex()))
        markApplied()
    }

    function pageReset() {
        btnResetClicked()
        var d = ui_View.loadDefaultProfile(2)
        if (!d || d.length < 27)
            return
        _Palette.setRgbList(d.slice(0, 24))
        _Palette.setCurIndex(_Palette.getCurIndex())
        sendColors()
        var stored = d.slice(24)
        showLighting(Tables.isOnStored(stored), stored)
    }

    onBtnApplyClicked: _Palette.setTextInputFocus(false)
    onBtnResetClicked: _Palette.setTextInputFocus(false)

    Connections {
        target: mainIten
        function onEmptyAreaPressed() { _Palette.setTextInputFocus(false) }
    }

    // The colour the picture shows for effects that use the colours: the chosen entry's.
    // The revision follows every change of the entries, which the list model does not
    // report to a binding by itself.
    property int paletteRevision: 0
    readonly property var chosenRgb: paletteRevision >= 0
                                     ? _Palette.shownRGB(Math.max(0, _Palette.currentIndex)) : []
    Connections {
        target: _Palette.modColors
        function onDataChanged() { pageColor.paletteRevision++ }
    }

    Model_Color_Q7 {
        objectName: "lightingPicture"
        x: 70
        y: 90
        isOn: pageColor.isLedOn
        look: pageColor.effect.look
        rgb: pageColor.chosenRgb
        level: pageColor.effect.brightness ? brightness_Slider.shownIndex / 7 : 1
        period: Tables.lookPeriod(pageColor.effect, speed_Slider.shownIndex)
    }

    Image {
        x: 210
        y: 110
        width: 480
        source: sourceLine
    }

    Checkbox {
        id: _LedPowerOn_CHK
        objectName: "_LedPowerOn_CHK"
        x: 210
        y: 65
        chkStr: globalSetting_stringList[87] || "LED POWER ON"
    }

    // Next after the switch beside it, so Tab and a screen reader meet the page in reading
    // order; raised while open, so that its list is drawn above the groups declared after it.
    DropdownList {
        id: _effect
        objectName: "_effect"
        x: 539
        y: 65
        z: pageColor.isListOpened + focus
        enabled: pageColor.isLedOn
        opacity: 0.2 + 0.8 * enabled
        defaultIndex: 0
        mdItems: ListModel {
            id: effectItems
            Component.onCompleted: {
                for (var i = 0; i < Tables.effects.length; ++i)
                    append({ "textX": Tables.effects[i].label })
            }
        }
        onListOpened: { pageColor.isListOpened = true; focus = true }
        onListClosed: { pageColor.isListOpened = false; focus = false }
    }

    Column {
        x: 210
        y: 135
        spacing: 3
        enabled: pageColor.isLedOn && pageColor.effect.speed
        opacity: 0.2 + 0.8 * enabled
        GroupTitle { x: 5; stringIndex: 3 }
        Slider {
            id: speed_Slider
            objectName: "speed_Slider"
            currentIndex: 4
            showsValue: true
            accessibleName: globalSetting_stringList[3] || "SPEED"
        }
    }

    Column {
        x: 210
        y: 200
        spacing: 3
        enabled: pageColor.isLedOn && pageColor.effect.brightness
        opacity: 0.2 + 0.8 * enabled
        GroupTitle { x: 5; stringIndex: 4 }
        Slider {
            id: brightness_Slider
            objectName: "brightness_Slider"
            currentIndex: 7
            showsValue: true
            accessibleName: globalSetting_stringList[4] || "BRIGHTNESS"
        }
    }

    ColorGroup_8 {
        id: _Palette
        objectName: "_Palette"
        x: 378
        y: 135
        enabled: pageColor.isLedOn && pageColor.effect.colours
        onClicked: pageColor.sendColors()
    }

    ResetApplyFrame {
        x: 647
        y: 219
        onResetClicked: {
            mainIten.setProtectUI(800)
            pageColor.pageReset()
        }
        onApplyClicked: {
            mainIten.setProtectUI(800)
            pageColor.pageApply()
        }
    }
}
