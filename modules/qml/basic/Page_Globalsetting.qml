import QtQuick 2.15
import "../common"
import "ApConfig.js" as ApConfig

// Global settings panel: skin, sounds, animations, language, background picture and the
// size, colour and brightness of all texts. Every choice is in force at once; APPLY stores
// them in the application configuration, RESET restores the factory configuration.
Image {
    id: pageGlobalsetting
    source: sourceGlobalsettingBackground

    // Values the root binds its globals to.
    property int _Size: 11
    readonly property var textSizes: ApConfig.textSizes
    property color _Color: "#FF00FFFF"
    property color _ColorEnable: "#FFAAAAAA"
    property color _ColorDisable: "#80FFFFFF"
    property int _AnimationSpeed: 800
    property int skin_No: 1
    property bool isCustomBackground: false
    property string _FontFamily: "Arial"
    property var _StringList: builtInStrings
    property string _Url: "https://example.com/"

    readonly property var builtInStrings: ApConfig.builtInStrings

    // Choices that the configuration list stores besides the globals above.
    property string customBackground: ""
    property int sizeChoice: 0
    property int chosenColor: 0
    property int brightnessPosition: 7
    readonly property int brightnessValue: 45 + 30 * brightnessPosition
    property var currentRGB: [0, 255, 255]
    property var languageCodes: []

    readonly property var defaultTextColors: ApConfig.defaultTextColors

    function str(index) {
        return _StringList[index]
    }

    // What APPLY would store, and what the configuration held when the panel last read or
    // stored it: the panel holds changes not stored while the two differ. The revision
    // follows the text colours, which the list model does not report to a binding itself.
    property int colorRevision: 0
    readonly property string pendingConfig: colorRevision >= 0 ? JSON.stringify(apConfigList()) : ""
    property string appliedConfig: ""
    readonly property bool hasUnapplied: appliedConfig !== "" && pendingConfig !== appliedConfig
    function markApplied() {
        appliedConfig = JSON.stringify(apConfigList())
    }
    Connections {
        target: modColorIndex
        function onDataChanged() { pageGlobalsetting.colorRevision++ }
    }

    Accessible.role: Accessible.Pane
    Accessible.description: hasUnapplied ? (str(197) || "Holds changes not applied") : ""

    // Before the program closes: asks to store what is not stored, to drop it, or to stay.
    // True when the close may go on.
    function settleUnapplied(actionText) {
        if (!hasUnapplied)
            return true
        var answer = ui_View.askUnapplied(
            (str(217) || "The settings hold changes that are not stored yet. %1").arg(actionText))
        if (answer === 0) {
            apply()
            return true
        }
        return answer === 1
    }

    // The stored configuration (or the factory one) is read as the start of the scene reads
    // it, so that every list shows a choice, the fields show the chosen colour and APPLY
    // stores real choices.
    function initUI() {
        var config = ApConfig.stored(ui_View, _Url)
        initLanguage()
        var c = ApConfig.choices(config, languageCodes.length)

        // A number outside the offered skins would leave every picture missing.
        setSkinNumber(c.skin)
        _skin.setCurIndex(skin_No - 1)

        ui_View.setEnableAudio(c.soundRow === 0)
        _sound.setCurIndex(c.soundRow)

        _AnimationSpeed = ApConfig.animationSpeed(c.animationRow)
        _animated.setCurIndex(c.animationRow)

        // A language is always loaded: the button page needs its product layout names.
        _language.setCurIndex(c.languageRow)
        setLanguage(c.languageRow)

        isCustomBackground = c.isCustomBackground
        customBackground = c.customBackground
        mainIten.sourceCustomBackground = customBackground

        sizeChoice = c.sizeChoice
        _Size = textSizes[sizeChoice]

        for (var i = 0; i < 7; ++i)
            modColorIndex.set(i, c.colors[i])
        chosenColor = c.chosenColor
        var chosen = modColorIndex.get(chosenColor)
        setRGB(3, chosen.r, chosen.g, chosen.b)

        brightnessPosition = c.brightnessPosition
        _brightness.setCurIndex(brightnessPosition)
        updateTextColor()

        if (c.url !== "")
            _Url = c.url
        skinRowVisible = ui_View.getIsSkinShow()
        markApplied()
    }

    function initLanguage() {
        var map = ui_View.chkLanguages()
        var names = Object.keys(map).sort()
        var codes = []
        _language.mdItems.clear()
        for (var i = 0; i < names.length; ++i) {
            // The list keeps the order of the English names (the stored position follows
            // it) and shows each language in its own words.
            var code = String(map[names[i]])
            _language.mdItems.append({ "textX": ui_View.getLanguageName(code) || names[i] })
            codes.push(code)
        }
        languageCodes = codes
    }

    // A language file with fewer strings keeps the built-in texts for the entries it lacks.
    function setLanguage(row) {
        if (row < 0 || row >= languageCodes.length)
            return
        var code = languageCodes[row]
        _StringList = ApConfig.stringList(ui_View.getGlobalStrings(code))
        mainIten.translateStrings(code)
        _FontFamily = ApConfig.fontFamily(_StringList)
    }

    function fillRows(model, first) {
        for (var i = 0; i < model.count; ++i)
            model.setProperty(i, "textX", pageGlobalsetting.str(first + i))
    }

    function translateStrings() {
        fillRows(_skin.mdItems, 39)
        fillRows(_sound.mdItems, 31)
        fillRows(_animated.mdItems, 31)
    }

    function setSkinNumber(n) {
        skin_No = n
        mainIten.setSkin()
    }

    function setSound(row) {
        if (row === 0) {
            ui_View.setEnableAudio(true)
            ui_View.playMedia_Index(0x00)
        } else {
            ui_View.setEnableAudio(false)
            ui_View.clearAllMedia()
        }
    }

    function toggleBackground() {
        if (!isCustomBackground) {
            var path = ui_View.getCustomFilePath()
            // Each part of the path is escaped, so a "#" or "?" in a folder or file name is
            // part of the name and does not end the address.
            customBackground = path !== "" ? "file:" + String(path).split("/").map(encodeURIComponent).join("/") : ""
        } else {
            customBackground = ""
        }
        mainIten.sourceCustomBackground = customBackground
        isCustomBackground = customBackground !== ""
    }

    function updateTextColor() {
        _Color = ApConfig.textColor(currentRGB, brightnessPosition)
    }

    // source 1: colour strip, 2: R, G, B fields, 3: colour index cell or start-up.
    function setRGB(source, r, g, b) {
        if (source !== 2)
            _fields.setValues(r, g, b)
        if (source !== 3 && chosenColor < 7)
            modColorIndex.set(chosenColor, { "r": r, "g": g, "b": b })
        currentRGB = [r, g, b]
        if (source >= 1 && source <= 3)
            updateTextColor()
    }

    function chooseColor(k) {
        chosenColor = k
        var c = modColorIndex.get(k)
        setRGB(3, c.r, c.g, c.b)
    }

    function apConfigList() {
        var list = [1, skin_No, _sound.getCurIndex(), _animated.getCurIndex(),
                    _language.getCurIndex(), isCustomBackground, customBackground, sizeChoice]
        for (var i = 0; i < 7; ++i) {
            var c = modColorIndex.get(i)
            list.push(c.r, c.g, c.b)
        }
        list.push(chosenColor, brightnessPosition, _Url)
        return list
    }

    // A field still being edited commits first, so that APPLY stores what the user typed
    // and RESET is not overridden by it afterwards.
    function apply() {
        _fields.commit()
        if (ui_View.saveApConfig(apConfigList()) !== false)
            markApplied()
        upItem.isGlobalSettingSelect = false
    }

    function resetApconfig() {
        _fields.commit()
        ui_View.setEnableAudio(false)
        ui_View.clearAllMedia()
        ui_View.resetApconfig()
        initUI()
        ui_View.playMedia_Index(0x00)
    }

    property bool skinRowVisible: true

    ListModel {
        id: modColorIndex
        ListElement { r: 0; g: 255; b: 255 }
        ListElement { r: 255; g: 200; b: 150 }
        ListElement { r: 255; g: 180; b: 0 }
        ListElement { r: 200; g: 200; b: 100 }
        ListElement { r: 200; g: 170; b: 255 }
        ListElement { r: 255; g: 180; b: 180 }
        ListElement { r: 160; g: 190; b: 160 }
    }

    component HLine: Image { source: sourceLine; width: 270; height: 1 }
    component VLine: Image { source: sourceLine; width: 1; height: 176 }
    // Row label of the TEXT box: its right edge 185 px left of the box's right edge.
    component BoxLabel: BoldText {
        anchors.right: parent.left
        anchors.rightMargin: -(270 - 185)
    }

    component BoldText: Text {
        textFormat: Text.PlainText
        color: globalSetting_color
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
    }

    // A drop-down list; an open list lies above the controls declared after it.
    component SettingList: DropdownList {
        property string label: ""
        property bool isListOpened: false
        x: 139
        z: (isListOpened ? 1 : 0) + (focus ? 1 : 0)
        accessibleName: label + ": " + headerText
        onListOpened: { isListOpened = true; focus = true }
        onListClosed: { isListOpened = false; focus = false }
    }

    // Row label: right edge 20 px left of its control, vertically centred on it.
    component RowLabel: BoldText {
        property Item control
        anchors.right: control.left
        anchors.rightMargin: 20
        anchors.verticalCenter: control.verticalCenter
        visible: control.visible
        text: control.label
    }

    SettingList {
        id: _skin
        objectName: "_skin"
        y: pageGlobalsetting.skinRowVisible ? 22 : 11
        visible: pageGlobalsetting.skinRowVisible
        label: pageGlobalsetting.str(26)
        Component.onCompleted: { mdItems.append({ "textX": "SKIN 1" }); mdItems.append({ "textX": "SKIN 2" }) }
        onListElementClicked: function(index) { pageGlobalsetting.setSkinNumber(index + 1) }
    }
    SettingList {
        id: _sound
        objectName: "_sound"
        y: _skin.y + _skin.height + 10
        label: pageGlobalsetting.str(27)
        Component.onCompleted: { mdItems.append({ "textX": "ON" }); mdItems.append({ "textX": "OFF" }) }
        onListElementClicked: function(index) { pageGlobalsetting.setSound(index) }
    }
    SettingList {
        id: _animated
        objectName: "_animated"
        y: _sound.y + _sound.height + 10
        label: pageGlobalsetting.str(28)
        Component.onCompleted: { mdItems.append({ "textX": "ON" }); mdItems.append({ "textX": "OFF" }) }
        onListElementClicked: function(index) { _AnimationSpeed = index === 0 ? 800 : 10 }
    }
    SettingList {
        id: _language
        objectName: "_language"
        y: _animated.y + _animated.height + 10
        label: pageGlobalsetting.str(29)
        onListElementClicked: function(index) { pageGlobalsetting.setLanguage(index) }
    }
    RowLabel { control: _skin }
    RowLabel { control: _sound }
    RowLabel { control: _animated }
    RowLabel { control: _language }

    Rectangle {
        id: _background
        objectName: "backgroundSwitch"
        x: 139
        y: _language.y + _language.height + 10
        width: backgroundPicture.width
        height: backgroundPicture.height
        color: "#FF000000"
        Accessible.role: Accessible.CheckBox
        Accessible.name: pageGlobalsetting.str(30)
        Accessible.checkable: true
        Accessible.checked: pageGlobalsetting.isCustomBackground
        Accessible.onPressAction: pageGlobalsetting.toggleBackground()
        Image {
            id: backgroundPicture
            source: sourceSlider
        }
        BoldText {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: "【 " + pageGlobalsetting.str(pageGlobalsetting.isCustomBackground ? 31 : 32) + " 】"
            color: backgroundArea.containsMouse ? globalSetting_color : globalSetting_color_enable
        }
        MouseArea {
            id: backgroundArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: pageGlobalsetting.toggleBackground()
        }
        property string label: pageGlobalsetting.str(30)
    }
    RowLabel { control: _background }

    Item {
        id: _textSettingBox
        x: 27
        y: 190
        width: 270
        height: 176

        HLine { y: 0 }
        HLine { y: 19 }
        HLine { y: 175 }
        VLine { x: 0 }
        VLine { x: 269 }

        BoldText {
            x: 6
            y: 3
            text: pageGlobalsetting.str(33)
        }
        BoxLabel {
            anchors.verticalCenter: sizeChoiceRow.verticalCenter
            text: pageGlobalsetting.str(34)
        }
        BoxLabel {
            anchors.verticalCenter: colorIndexRow.verticalCenter
            text: pageGlobalsetting.str(35)
        }
        BoxLabel {
            anchors.verticalCenter: _brightness.verticalCenter
            text: pageGlobalsetting.str(36)
        }

        Row {
            id: sizeChoiceRow
            x: 96
            y: 25
            spacing: 8
            Repeater {
                model: 2
                // The check picture and its label are one option: both take the click.
                delegate: Item {
                    objectName: "sizeChoice" + index
                    readonly property bool isChosen: pageGlobalsetting.sizeChoice === index
                    width: check.width + 5 + sizeLabel.width
                    height: Math.max(check.height, sizeLabel.height)
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: sizeLabel.text
                    Accessible.checkable: true
                    Accessible.checked: isChosen
                    Accessible.onPressAction: pageGlobalsetting.chooseSize(index)
                    Image {
                        id: check
                        anchors.verticalCenter: parent.verticalCenter
                        source: (parent.isChosen || sizeArea.containsMouse) ? sourceCHK1 : sourceCHK0
                    }
                    BoldText {
                        id: sizeLabel
                        x: check.width + 5
                        anchors.verticalCenter: check.verticalCenter
                        text: pageGlobalsetting.str(37 + index)
                    }
                    MouseArea {
                        id: sizeArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: pageGlobalsetting.chooseSize(index)
                    }
                }
            }
        }

        Image {
            id: colorIndexRow
            x: 100
            y: 55
            source: sourcePaletteIndex
            Row {
                spacing: 2
                Repeater {
                    model: modColorIndex
                    delegate: Item {
                        objectName: "colorCell" + index
                        width: 19
                        height: 31
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: (pageGlobalsetting.str(35) || "COLOR") + " " + (index + 1)
                        Accessible.checkable: true
                        Accessible.checked: pageGlobalsetting.chosenColor === index
                        Accessible.onPressAction: pageGlobalsetting.chooseColor(index)
                        Rectangle {
                            width: 19
                            height: 3
                            color: globalSetting_color
                            visible: pageGlobalsetting.chosenColor === index
                        }
                        Rectangle {
                            x: 2
                            y: 10
                            width: 15
                            height: 15
                            color: Qt.rgba(r / 255, g / 255, b / 255, 1)
                            border.width: cellArea.containsMouse ? 1 : 0
                            border.color: globalSetting_color
                        }
                        MouseArea {
                            id: cellArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: pageGlobalsetting.chooseColor(index)
                        }
                    }
                }
            }
        }

        ColorStrip {
            id: colorStrip
            objectName: "colorStrip"
            x: colorIndexRow.x
            y: colorIndexRow.y + colorIndexRow.height + 5
            width: 96
            onPicked: function(r, g, b) { pageGlobalsetting.setRGB(1, r, g, b) }
        }

        RgbFields {
            id: _fields
            objectName: "_fields"
            // A column right of the strip would cover the colour cells and the slider with
            // this skin's field height; the row fits between the strip and the slider.
            anchors.left: colorStrip.left
            anchors.top: colorStrip.bottom
            anchors.topMargin: 3
            onCommitted: function(r, g, b) { pageGlobalsetting.setRGB(2, r, g, b) }
        }

        Slider {
            id: _brightness
            objectName: "_brightness"
            x: 97
            y: 140
            accessibleName: pageGlobalsetting.str(36)
            onSliderClicked: function(index) {
                pageGlobalsetting.brightnessPosition = index
                pageGlobalsetting.updateTextColor()
            }
        }
    }

    // The language of a row of the list, as a click on it chooses it.
    function chooseLanguage(row) {
        _language.setCurIndex(row)
        setLanguage(row)
    }

    function chooseSize(choice) {
        sizeChoice = choice
        _Size = textSizes[choice === 1 ? 1 : 0]
    }

    Image {
        id: twoButtonFrame
        anchors.top: _textSettingBox.bottom
        anchors.topMargin: 8
        anchors.right: _textSettingBox.right
        source: sourceFram2btn

        Button_2state {
            id: btnReset
            objectName: "settingsReset"
            x: 1
            y: 1
            source0: sourceReset0
            source1: sourceReset1
            accessibleName: pageGlobalsetting.str(77)
            onClicked: pageGlobalsetting.resetApconfig()
        }
        Button_2state {
            id: btnApply
            objectName: "settingsApply"
            x: btnReset.x + btnReset.width - 1
            y: 1
            source0: sourceApply0
            source1: sourceApply1
            accessibleName: pageGlobalsetting.str(107)
            onClicked: pageGlobalsetting.apply()
        }
    }
}
