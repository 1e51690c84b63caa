import QtQuick 2.15
import "../basic/Texts.js" as Texts
import "../common"
import "SensorTables.js" as Tables

// Sensor page (page 3): report rate, pointer settings, DPI stages and the DPI indicator
// colours. DPI values and colours go to the mouse at once; report rate, pointer settings and
// the current stage with APPLY. Its z is 1 while its DPI value menu is open, which lifts the
// page area.
DevicePage {
    id: pageSensor
    labelIndex: 86
    z: dpiLevel_ButtonGroup.z

    property int sensorType: 0
    property bool isLogoLedWork: false
    property int dpiMAXStage: 8
    // The stage values as shown and sent; a menu choice the page refuses is undone from here.
    property var stageValues: Tables.loadValuesFor(sensorType)
    // The profile holds stage values the sensor does not have; the page shows the nearest
    // ones, and the next APPLY sends and stores them.
    property bool dpiSetUnstored: false

    signal btnApplyClicked()
    signal btnResetClicked()

    pendingState: JSON.stringify([pollingRate_ButtonGroup.currentIndex, cursorSpeed_Slider.currentIndex,
                                  verticalScrollSpeed_Slider.currentIndex,
                                  doubleClickSpeed_Slider.currentIndex,
                                  dpiLevel_ButtonGroup.currentIndex, dpiSetUnstored])

    function str(index) { return Texts.get(globalSetting_stringList, index, "") }

    function initUI() {
        sensorType = ui_View.getSensorType()
        isLogoLedWork = ui_View.chkIsLogoLedWork()
        dpiMAXStage = ui_View.ui_91H_SyncDPI()
        var rate = ui_View.ui_81H_GetReportRate()
        var cursor = ui_View.getCursorSpeed()
        var scroll = ui_View.getVerticalScrollLines()
        var doubleClick = ui_View.getDoubleClickSpeed()
        var stage = ui_View.ui_8BH_GetCurrentDPIStage()
        var values = ui_View.ui_91H_GetDPISet()
        showSettings(rate, cursor, scroll, doubleClick, values, stage)
        dpiSetUnstored = String(stageValues) !== String(Tables.eightValues(values || []))
        dpiColor_ButtonGroup.setRgbList(ui_View.ui_90H_GetLED8StageColor(1))
        dpiColor_ButtonGroup.setColor8List(ui_View.ui_90H_GetLED8StageColor(2))
        dpiColor_ButtonGroup.setCurIndex(dpiLevel_ButtonGroup.getCurIndex())
        showUnapplied()
        markApplied()
    }

    // Shows report rate, pointer settings, stage values and the current stage; sends nothing.
    function showSettings(rate, cursor, scroll, doubleClick, values, stage) {
        pollingRate_ButtonGroup.setCurIndex(Tables.reportRateIndex(rate))
        cursorSpeed_Slider.setCurIndex(Number(cursor))
        verticalScrollSpeed_Slider.setCurIndex(Number(scroll))
        doubleClickSpeed_Slider.setCurIndex(Number(doubleClick))
        // A profile without stage values gives a shorter list; the missing stages show "×".
        stageValues = Tables.fittedValues(sensorType, values || [])
        dpiLevel_ButtonGroup.valueForIndex = stageValues.slice()
        dpiLevel_ButtonGroup.setCurIndex(Math.max(0, Math.min(7, Number(stage) - 1)))
    }

    function sendDpiSet() {
        var values = Tables.eightValues(stageValues)
        ui_View.ui_11H_SetDPISet(dpiMAXStage, Tables.dpiCodes(sensorType, values), values)
        dpiSetUnstored = false
    }

    // A value chosen in the menu of stage `index`. The current stage stays on: the mouse
    // would otherwise be left on a stage that is switched off.
    function changeStageValue(index, value) {
        if (!(value > 0) && index === dpiLevel_ButtonGroup.getCurIndex()) {
            dpiLevel_ButtonGroup.valueForIndex = stageValues.slice()
            return
        }
        var values = stageValues.slice()
        values[index] = value
        stageValues = values
        sendDpiSet()
    }

    function sendColors() {
        if (isLogoLedWork)
            ui_View.ui_10H_SetLED8StageColor(2, dpiColor_ButtonGroup.color8List())
        else
            ui_View.ui_10H_SetLED8StageColor(1, dpiColor_ButtonGroup.rgbList())
    }

    function chooseSwatch(k) {
        swatchRow.currentSwatch = k
        dpiColor_ButtonGroup.setColor8_Id(dpiColor_ButtonGroup.currentIndex, k)
        dpiColor_ButtonGroup.clicked(dpiColor_ButtonGroup.currentIndex)
    }

    function pageApply() {
        // A number field still being edited commits (and sends) before the apply's sends.
        btnApplyClicked()
        if (dpiSetUnstored)
            sendDpiSet()
        ui_View.ui_01H_SetReportRate(Tables.reportRateCode(pollingRate_ButtonGroup.getCurIndex()))
        ui_View.setCursorSpeed(cursorSpeed_Slider.getCurIndex())
        ui_View.setVerticalScrollLines(verticalScrollSpeed_Slider.getCurIndex())
        ui_View.setDoubleClickSpeed(doubleClickSpeed_Slider.getCurIndex())
        ui_View.ui_0BH_SetCurrentDPIStage(dpiLevel_ButtonGroup.getCurIndex() + 1)
        showUnapplied()
        markApplied()
    }

    // Marks the pointer settings the desktop did not take (or has no place for).
    function showUnapplied() {
        var names = ui_View.getUnappliedPointerSettings() || []
        cursorSpeedGroup.unapplied = names.indexOf("cursorSpeed") >= 0
        verticalScrollSpeedGroup.unapplied = names.indexOf("verticalScrollLines") >= 0
        doubleClickSpeedGroup.unapplied = names.indexOf("doubleClickSpeed") >= 0
    }

    function pageReset() {
        btnResetClicked()
        var d = ui_View.loadDefaultProfile(3)
        showSettings(d[0], d[1], d[2], d[3], d.slice(4, 12), d[12])
        sendDpiSet()
        dpiColor_ButtonGroup.setRgbList(d.slice(13, 37))
        dpiColor_ButtonGroup.setColor8List(d.slice(37, 45))
        dpiColor_ButtonGroup.setCurIndex(dpiColor_ButtonGroup.getCurIndex())
        sendColors()
    }

    onBtnApplyClicked: dpiColor_ButtonGroup.setTextInputFocus(false)
    onBtnResetClicked: dpiColor_ButtonGroup.setTextInputFocus(false)

    Connections {
        target: mainIten
        function onEmptyAreaPressed() { dpiColor_ButtonGroup.setTextInputFocus(false) }
    }

    Column {
        x: 45
        y: 50
        GroupTitle { stringIndex: 100 }
        ButtonGroup_4 {
            id: pollingRate_ButtonGroup
            objectName: "pollingRate_ButtonGroup"
            valueForIndex: Tables.reportRateLabels
            currentIndex: 2
            accessibleName: pageSensor.str(100)
        }
    }

    SliderGroup {
        id: cursorSpeedGroup
        y: 105
        stringIndex: 101
        slider.objectName: "cursorSpeed_Slider"
        slider.currentIndex: 5
        slider.valueText: Tables.cursorSpeedText
    }
    SliderGroup {
        id: verticalScrollSpeedGroup
        y: 160
        stringIndex: 102
        slider.objectName: "verticalScrollSpeed_Slider"
        slider.currentIndex: 2
        slider.valueText: Tables.wheelLinesText
    }
    SliderGroup {
        id: doubleClickSpeedGroup
        y: 215
        stringIndex: 103
        slider.objectName: "doubleClickSpeed_Slider"
        slider.currentIndex: 5
        slider.valueText: Tables.doubleClickText
    }
    readonly property alias cursorSpeed_Slider: cursorSpeedGroup.slider
    readonly property alias verticalScrollSpeed_Slider: verticalScrollSpeedGroup.slider
    readonly property alias doubleClickSpeed_Slider: doubleClickSpeedGroup.slider

    Column {
        x: 385
        y: 50
        z: 1
        GroupTitle { stringIndex: 104 }
        ButtonGroupPro_8 {
            id: dpiLevel_ButtonGroup
            objectName: "dpiLevel_ButtonGroup"
            maxStage: pageSensor.dpiMAXStage
            valueForIndex: pageSensor.stageValues
            valueForMenuIndex: Tables.menuFor(pageSensor.sensorType)
            menuCounter: Tables.menuFor(pageSensor.sensorType).length
            currentIndex: 1
            cellName: "DPI"
            accessibleName: pageSensor.str(104)
            onValueChanged: function(index, value) { pageSensor.changeStageValue(index, value) }
        }
    }

    Column {
        id: indicatorGroup
        x: 385
        y: 132
        GroupTitle { id: indicatorTitle; stringIndex: 105 }
        ColorGroup_8 {
            id: dpiColor_ButtonGroup
            objectName: "dpiColor_ButtonGroup"
            isCompat8Color: pageSensor.isLogoLedWork
            maxStage: pageSensor.dpiMAXStage
            onClicked: pageSensor.sendColors()
        }
    }

    // Colour-number swatches, in the order of the colour-number table.
    Image {
        id: swatchRow
        objectName: "swatchRow"
        property int currentSwatch: -1
        x: indicatorGroup.x
        y: indicatorGroup.y + 83
        width: 240
        source: sourcePalette
        visible: pageSensor.isLogoLedWork
        Row {
            Repeater {
                model: 8
                Item {
                    objectName: "swatch" + index
                    width: 30
                    height: 40
                    Accessible.role: Accessible.Button
                    Accessible.name: Texts.get(globalSetting_stringList, 154, "Colour number %1").arg(index + 1)
                    Accessible.onPressAction: pageSensor.chooseSwatch(index)
                    Rectangle {
                        id: swatchFace
                        objectName: "swatchFace"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 10
                        width: 20
                        height: 20
                        color: Qt.rgba(dpiColor_ButtonGroup.color8_RGB[3 * index] / 255,
                                       dpiColor_ButtonGroup.color8_RGB[3 * index + 1] / 255,
                                       dpiColor_ButtonGroup.color8_RGB[3 * index + 2] / 255, 1)
                        readonly property bool chosen: swatchRow.currentSwatch === index
                        border.width: chosen ? 2 : swatchArea.containsMouse ? 1 : 0
                        border.color: chosen ? globalSetting_color : globalSetting_color_enable
                    }
                    // The chosen swatch is underlined too: a frame in the highlight colour
                    // vanishes on a swatch of that colour.
                    Rectangle {
                        objectName: "chosenBar"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: swatchFace.y + swatchFace.height + 3
                        width: swatchFace.width
                        height: 3
                        color: globalSetting_color
                        visible: swatchFace.chosen
                    }
                    MouseArea {
                        id: swatchArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: pageSensor.chooseSwatch(index)
                    }
                }
            }
        }
    }

    ResetApplyFrame {
        x: 654
        y: 230
        onResetClicked: {
            mainIten.setProtectUI(800)
            pageSensor.pageReset()
        }
        onApplyClicked: {
            mainIten.setProtectUI(1600)
            pageSensor.pageApply()
        }
    }
}
