import QtQuick 2.15
import "../common"
import "ButtonCodes.js" as Codes
import "../basic/Texts.js" as Texts

// Button assignment page (page 0). The user picks a button from the list, then a function
// and its details; the page writes the button function code into its key model. All sixteen
// codes reach the mouse with APPLY or ALL SAVE; a macro reaches its device slot at once when
// it is bound.
DevicePage {
    id: pageKey
    labelIndex: 74

    // Row of the button list -> slot id of the key model.
    property var mapping_for_keyId: [0, 1, 2, 3, 4, 5, 6, 14, 15]
    readonly property int curSlot: _menu_matrix.defaultIndex >= 0
                                   && _menu_matrix.defaultIndex < mapping_for_keyId.length
                                   ? mapping_for_keyId[_menu_matrix.defaultIndex] : -1
    // Play mode of a macro (0 NORMAL PLAY, 1 ALWAYS REPEAT, 2 REPEAT ON PRESSED) and its times.
    property int playMode: 0
    property int playTimes: 1
    // Fire key: target mode (0 mouse button, 1 keyboard key) and repetitions.
    property int fireMode: 0
    property int fireTimes: 10
    // The bytes of a shown code that no menu offers ("07 00 00 00"), else empty.
    property string unknownCode: ""
    readonly property var leftCode: Codes.mouseEntries[0].code

    signal btnResetClicked()
    signal btnApplyClicked()

    function str(n, fallback) { return Texts.get(globalSetting_stringList, n, fallback) }
    function sameCode(a, b) { return a[0] === b[0] && a[1] === b[1] && a[2] === b[2] && a[3] === b[3] }
    function curCode() { return _model.codeOf(curSlot) }
    function writeCode(code) { _model.setCode(curSlot, code) }

    function initUI() {
        var defaults = ui_View.loadDefaultProfile(0) || []
        if (defaults.length === 64)
            _model.keyCode_Default = defaults.map(Number)
        rebuildRows(_menu_matrix.defaultIndex)
        refreshMacroFiles()
        _ScrollSwap_CHK.isSelect = ui_View.getScrollPinSwap() === true
        // A slot without a usable stored code (a new or hand-edited profile) shows and
        // applies the default profile's code, never the code the previous profile left here.
        for (var slot = 0; slot < 16; ++slot) {
            var stored = ui_View.getKeydefine(slot)
            _model.setCode(slot, isCode(stored) ? stored.map(Number) : _model.defaultCodeOf(slot))
        }
        showCurrent()
        markApplied()
    }

    // Four whole numbers 0..255, as numbers or texts.
    function isCode(list) {
        if (!list || list.length !== 4)
            return false
        for (var i = 0; i < 4; ++i) {
            var n = Number(list[i])
            if (String(list[i]).trim() === "" || !Number.isInteger(n) || n < 0 || n > 255)
                return false
        }
        return true
    }

    // A language change relabels the lists and rebuilds the rows with the fourth current; the
    // function menus then show that button's function, so they never speak of another one.
    function translateStrings() {
        relabel(md_menu1, Codes.firstLevel)
        relabel(md_menu2_1, Codes.mouseEntries)
        relabel(md_menu2_2, Codes.mediaEntries)
        relabel(md_menu2_5_DL, Codes.fireTargets)
        for (var m = 0; m < md__menu2_3_DL1.count; ++m)
            md__menu2_3_DL1.setProperty(m, "textX", modifierLabel(m))
        rebuildRows(3)
        showCurrent()
    }

    // "KEY【 L Ctrl 】" in the words of the language; the first entry (no modifier) is "×".
    function modifierLabel(i) {
        return i === 0 ? Codes.modifierNames[0]
                       : str(74, "KEY") + "【 " + Codes.modifierNames[i] + " 】"
    }

    function relabel(model, table) {
        for (var i = 0; i < table.length; ++i)
            model.setProperty(i, "textX", str(table[i].string, table[i].label))
    }

    // The rows are the slots whose product layout name is not empty, in slot order. Without
    // layout strings the rows stay as they are.
    function rebuildRows(current) {
        var names = mainItem_Q7._ProductLayoutStringList || []
        if (names.length === 0)
            return
        var ids = []
        md_matrix.clear()
        for (var slot = 0; slot < names.length && slot < 16; ++slot) {
            if (String(names[slot]) === "")
                continue
            ids.push(slot)
            md_matrix.append({ textX: String(names[slot]) })
        }
        mapping_for_keyId = ids
        _menu_matrix.setCurIndex(current < ids.length ? current : -1)
    }

    function showCurrent() {
        stopWaiting()
        if (curSlot < 0)
            return
        var c = curCode()
        keyCodeToUI(c[0], c[1], c[2], c[3])
    }

    function fillList(model, table) {
        for (var i = 0; i < table.length; ++i)
            model.append({ textX: table[i].label })
    }

    // --- macro bindings ---

    function refreshMacroFiles() {
        md_menu2_4.clear()
        _menu2_4_FLB.setCurIndex(-1)
        var names = ui_View.getMacroIniNames() || []
        for (var i = 0; i < names.length; ++i)
            md_menu2_4.append({ textX: String(names[i]).slice(0, -4) })
    }

    // Slot indexes (0..11) that a key of the model or a stored key of another profile uses:
    // the mouse keeps one set of macro slots for all profiles, so a slot another profile's
    // button plays must neither be given to another macro nor released.
    function getMacroIndexUsed() {
        var used = (ui_View.getMacroIndexUsedByOtherProfiles() || []).map(Number)
        for (var slot = 0; slot < 16; ++slot) {
            var c = _model.codeOf(slot)
            if (c[0] === 0x09)
                used.push(c[2] - 1)
        }
        return used
    }

    // Frees the device slot of every listed macro that no key uses any more.
    function refreshMacroIndex() {
        var used = getMacroIndexUsed()
        for (var i = 0; i < md_menu2_4.count; ++i) {
            var name = md_menu2_4.get(i).textX
            var config = ui_View.loadMacroIniConfig(name) || []
            if (config.length > 0 && Number(config[0]) >= 0 && used.indexOf(Number(config[0])) < 0)
                ui_View.setMacroIniConfig(name, [-1, 1])
        }
    }

    function chkMacroKeyAndClear(slot) {
        if (_model.codeOf(slot)[0] !== 0x09)
            return
        _model.setCode(slot, [0, 0, 0, 0])
        refreshMacroIndex()
    }

    function setMacro() {
        writeCode([0, 0, 0, 0])
        refreshMacroIndex()
        var row = _menu2_4_FLB.getCurIndex()
        if (row < 0 || row >= md_menu2_4.count)
            return
        var name = md_menu2_4.get(row).textX
        var config = ui_View.loadMacroIniConfig(name) || []
        if (config.length === 0)
            return
        var s = Number(config[0])
        if (s < 0) {
            var used = getMacroIndexUsed()
            for (var free = 0; free < 12 && used.indexOf(free) >= 0; ++free) {}
            if (free >= 12) {
                ui_View.showWarning(str(50, "MACRO"),
                                    str(131, "All twelve macro slots of the mouse are in use. Take a macro off another button first."))
                return
            }
            s = free
        }
        ui_View.setMacroIniConfig(name, [s, playTimes])
        ui_View.ui_13H_SetMacroKey(s + 1, name)
        writeCode(Codes.macroCode(playMode, s + 1))
    }

    function choosePlayMode(mode) {
        playMode = mode
        setMacro()
    }

    // --- fire key ---

    // With no target chosen (mouse mode without an entry, keyboard mode without a key) nothing
    // is written. A speed slider without a position counts as its load position 7.
    function setFire() {
        var target = 0
        if (fireMode === 0) {
            var i = _menu2_5_DL.getCurIndex()
            if (i >= 0)
                target = Codes.fireTargets[i].code
        } else {
            target = _menu2_5_KI.tmpKeycodeUSB
        }
        if (target === 0)
            return
        if (fireSpeed_Slider.currentIndex < 0)
            fireSpeed_Slider.setCurIndex(7)
        writeCode(Codes.fireCode(target, fireSpeed_Slider.currentIndex, fireTimes))
    }

    // --- the left-button guard ---

    function isLeft(code) { return sameCode(code, leftCode) }

    function foolProofing() {
        if (!isLeft(curCode()))
            return true
        var count = 0
        for (var row = 0; row < mapping_for_keyId.length; ++row)
            if (isLeft(_model.codeOf(mapping_for_keyId[row])))
                ++count
        return count > 1 || ui_View.getMsgAns_FoolProofing() === true
    }

    // --- showing a code ---

    function keyCodeToUI(b0, b1, b2, b3) {
        stopWaiting()
        var d = Codes.describe(b0, b1, b2, b3)
        unknownCode = d.unknown ? d.label : ""
        _menu1.setCurIndex(d.menu)
        switch (d.menu) {
        case Codes.KEYBOARD:
            _menu2_0.setKeycodeUSB(d.key1)
            break
        case Codes.MOUSE:
            _menu2_1.setCurIndex(d.entry)
            break
        case Codes.MEDIA:
            _menu2_2.setCurIndex(d.entry)
            break
        case Codes.COMBO:
            _menu2_3_DL1.setCurIndex(d.modifier)
            _menu2_3_KI2.setKeycodeUSB(d.key1)
            _menu2_3_KI3.setKeycodeUSB(d.key2)
            break
        case Codes.MACRO:
            refreshMacroFiles()
            var times = 1
            for (var i = 0; i < md_menu2_4.count; ++i) {
                var config = ui_View.loadMacroIniConfig(md_menu2_4.get(i).textX) || []
                if (config.length > 0 && Number(config[0]) === d.slot - 1) {
                    _menu2_4_FLB.setCurIndex(i)
                    times = Number(config[1])
                }
            }
            playTimes = times
            playMode = d.mode
            break
        case Codes.FIRE:
            fireMode = d.targetEntry >= 0 ? 0 : 1
            _menu2_5_DL.setCurIndex(d.targetEntry)
            _menu2_5_KI.setKeycodeUSB(d.targetEntry >= 0 ? -1 : d.target)
            fireSpeed_Slider.setCurIndex(d.speed)
            fireTimes = d.repetitions
            break
        }
    }

    // --- first level ---

    function stopWaiting() {
        for (var field of keyFields)
            field.isSelect = false
    }

    function clearSecondLevel() {
        for (var field of keyFields)
            field.setKeycodeUSB(-1)
        for (var list of [_menu2_1, _menu2_2, _menu2_3_DL1, _menu2_4_FLB, _menu2_5_DL])
            list.setCurIndex(-1)
        playMode = 0
        playTimes = 1
        fireTimes = 10
        fireSpeed_Slider.setCurIndex(-1)
    }

    function chooseFunction(k) {
        if (!foolProofing()) {
            _menu1.setCurIndex(Codes.MOUSE)
            return
        }
        unknownCode = ""
        clearSecondLevel()
        chkMacroKeyAndClear(curSlot)
        if (k === Codes.LED)
            writeCode(Codes.ledCode)
    }

    function chooseMouse(i) {
        if (i < 0)
            return
        var code = Codes.mouseEntries[i].code
        // Choosing LEFT keeps the left-button function: nothing to confirm.
        if (!isLeft(code) && !foolProofing()) {
            _menu2_1.setCurIndex(0)
            return
        }
        writeCode(code)
    }

    function writeCombo() {
        writeCode(Codes.comboCode(_menu2_3_DL1.getCurIndex(), _menu2_3_KI2.tmpKeycodeUSB,
                                  _menu2_3_KI3.tmpKeycodeUSB))
    }

    // --- reset and apply ---

    // The number inputs: an entry still being typed is committed by the page's APPLY and
    // dropped by its DEFAULT (which puts the button back anyway and sends nothing), by ALL
    // RESET and by ALL SAVE; they then show their values again.
    function endInputs(commit) {
        for (var input of [timesInput, fireTimesInput]) {
            if (commit && input.pending)
                input.commit()
            input.drop()
        }
    }

    function pageResetKey() {
        endInputs(false)
        btnResetClicked()
        if (curSlot < 0)
            return
        var code = _model.defaultCodeOf(curSlot)
        // Resetting to the left button keeps the left-button function: nothing to confirm.
        if (!isLeft(code) && !foolProofing())
            return
        chkMacroKeyAndClear(curSlot)
        writeCode(code)
        keyCodeToUI(code[0], code[1], code[2], code[3])
    }

    // The entries are taken before the view lock: the lock takes the focus away.
    function pageApplyKey() {
        endInputs(true)
        mainIten.setProtectUI(800)
        btnApplyClicked()
        apply()
    }

    function apply() {
        ui_View.setScrollPinSwap(_ScrollSwap_CHK.isSelect)
        ui_View.ui_12H_SetKeyMatrix(_model.allCodes())
        markApplied()
    }

    // Counts the key model's changes, so that pendingState follows them.
    property int modelRevision: 0
    pendingState: modelRevision >= 0 ? JSON.stringify([_model.allCodes(), _ScrollSwap_CHK.isSelect]) : ""
    Connections {
        target: _model.modKeys
        function onDataChanged() { ++pageKey.modelRevision }
        function onCountChanged() { ++pageKey.modelRevision }
    }

    // ALL RESET and ALL SAVE of the bottom bar.
    function pageReset() {
        endInputs(false)
        _model.resetAll()
        showCurrent()
    }
    function pageApply() {
        endInputs(false)
        apply()
    }

    readonly property var keyFields: [_menu2_0, _menu2_3_KI2, _menu2_3_KI3, _menu2_5_KI]

    Connections {
        target: mainItem_Q7
        function onMsg_KB(isDown, usbCode) {
            for (var field of pageKey.keyFields)
                field.detectKeyboard(isDown, usbCode)
        }
    }

    // Keys reach this page while it is hidden too: a field left waiting would take a key the
    // user types for the macro page. Leaving the page stops the wait.
    onVisibleChanged: {
        if (!visible)
            stopWaiting()
    }
    Connections {
        target: mainIten
        function onEmptyAreaPressed() {
            if (fireTimesInput.activeFocus)
                fireTimesInput.commit()
            timesInput.drop()
            fireTimesInput.drop()
        }
    }

    ListModel { id: md_matrix }
    ListModel { id: md_menu1 }
    ListModel { id: md_menu2_1 }
    ListModel { id: md_menu2_2 }
    ListModel { id: md__menu2_3_DL1 }
    ListModel { id: md_menu2_4 }
    ListModel { id: md_menu2_5_DL }

    Component.onCompleted: {
        var digits = ["１", "２", "３", "４", "５", "６", "７", "８", "９"]
        for (var d of digits)
            md_matrix.append({ textX: str(74, "KEY") + " " + d })
        _menu_matrix.setCurIndex(3)
        fillList(md_menu1, Codes.firstLevel)
        fillList(md_menu2_1, Codes.mouseEntries)
        fillList(md_menu2_2, Codes.mediaEntries)
        fillList(md_menu2_5_DL, Codes.fireTargets)
        for (var m = 0; m < Codes.modifierNames.length; ++m)
            md__menu2_3_DL1.append({ textX: modifierLabel(m) })
    }

    Model_KeyDefine_Q7 {
        id: _model
        objectName: "_model"
        x: 70
        y: 90
        onAllReset: pageKey.refreshMacroIndex()
    }

    Image {
        x: 210
        y: 110
        width: 480
        source: sourceLine
    }

    Checkbox {
        id: _ScrollSwap_CHK
        objectName: "_ScrollSwap_CHK"
        x: 210 + 480 - width
        y: 80
        visible: false
        chkStr: pageKey.str(108, "SCROLL SWAP")
    }

    // A drop-down that lifts itself over what follows while its list is open.
    // Raised while open: walked with the keys, the focus is in the list's rows, not on it.
    component Popup: DropdownList {
        z: focus || isSelect ? 2 : 0
        onListOpened: focus = true
        onListClosed: focus = false
    }
    component PopupFiles: FileListButton {
        z: focus || isSelect ? 2 : 0
        onListOpened: focus = true
        onListClosed: focus = false
    }

    Popup {
        id: _menu_matrix
        objectName: "_menu_matrix"
        x: 210
        y: 65
        mdItems: md_matrix
        accessibleName: pageKey.str(134, "Button")
        onListElementClicked: pageKey.showCurrent()
    }

    Item {
        id: keyDefineMenuItem
        objectName: "keyDefineMenuItem"
        x: 210
        y: 135
        width: 480
        height: 200
        enabled: pageKey.curSlot >= 0
        opacity: enabled ? 1.0 : 0.2
        readonly property int choice: _menu1.defaultIndex
        readonly property real secondX: _menu1.width + 60

        Popup {
            id: _menu1
            objectName: "_menu1"
            mdItems: md_menu1
            accessibleName: pageKey.str(135, "Function")
            z: focus || isSelect ? 3 : 1
            onListElementClicked: function(index) { pageKey.chooseFunction(index) }
        }

        // A code that no menu offers: the first-level menu shows no choice, this its bytes.
        Image {
            objectName: "unknownCode"
            x: keyDefineMenuItem.secondX
            width: 151
            height: 23
            source: sourceSlider
            visible: keyDefineMenuItem.choice === -1 && pageKey.unknownCode !== ""
            Accessible.role: Accessible.StaticText
            Accessible.name: pageKey.str(136, "Function code")
            Accessible.description: codeText.text
            PageText {
                id: codeText
                anchors.centerIn: parent
                text: "【 " + pageKey.unknownCode + " 】"
            }
        }

        KeyInput_2 {
            id: _menu2_0
            objectName: "_menu2_0"
            x: keyDefineMenuItem.secondX
            visible: keyDefineMenuItem.choice === Codes.KEYBOARD
            accessibleName: pageKey.str(184, "Key")
            onInputComplete: function(usbCode) { pageKey.writeCode(Codes.keyCode(usbCode)) }
        }

        PopupFiles {
            id: _menu2_1
            objectName: "_menu2_1"
            x: keyDefineMenuItem.secondX
            visible: keyDefineMenuItem.choice === Codes.MOUSE
            mdItems: md_menu2_1
            accessibleName: pageKey.str(137, "Mouse function")
            onListElementClicked: function(index) { pageKey.chooseMouse(index) }
        }

        PopupFiles {
            id: _menu2_2
            objectName: "_menu2_2"
            x: keyDefineMenuItem.secondX
            visible: keyDefineMenuItem.choice === Codes.MEDIA
            mdItems: md_menu2_2
            accessibleName: pageKey.str(138, "Media function")
            onListElementClicked: function(index) {
                if (index >= 0)
                    pageKey.writeCode(Codes.mediaCode(index))
            }
        }

        Row {
            y: _menu1.height + 20
            spacing: 13
            visible: keyDefineMenuItem.choice === Codes.COMBO
            Popup {
                id: _menu2_3_DL1
                objectName: "_menu2_3_DL1"
                mdItems: md__menu2_3_DL1
                accessibleName: pageKey.str(139, "Modifier")
                onListElementClicked: pageKey.writeCombo()
            }
            KeyInput_2 {
                id: _menu2_3_KI2
                objectName: "_menu2_3_KI2"
                accessibleName: pageKey.str(140, "First key")
                onInputComplete: pageKey.writeCombo()
            }
            KeyInput_2 {
                id: _menu2_3_KI3
                objectName: "_menu2_3_KI3"
                accessibleName: pageKey.str(141, "Second key")
                onInputComplete: pageKey.writeCombo()
            }
        }

        PopupFiles {
            id: _menu2_4_FLB
            objectName: "_menu2_4_FLB"
            x: keyDefineMenuItem.secondX
            visible: keyDefineMenuItem.choice === Codes.MACRO
            mdItems: md_menu2_4
            accessibleName: pageKey.str(142, "Macro file")
            onRequestToUpdateList: pageKey.refreshMacroFiles()
            onListElementClicked: pageKey.setMacro()
        }

        Column {
            y: _menu1.height + 20
            spacing: 5
            visible: keyDefineMenuItem.choice === Codes.MACRO
            Row {
                spacing: 5
                RadioButton {
                    objectName: "playMode0"
                    index: 0
                    chkStr: pageKey.str(96, "NORMAL PLAY")
                    isSelect: pageKey.playMode === 0
                    onClicked: function(index) { pageKey.choosePlayMode(index) }
                }
                NumberInput {
                    id: timesInput
                    objectName: "timesInput"
                    value: pageKey.playTimes
                    highest: 65535
                    maximumLength: 5
                    accessibleName: pageKey.str(185, "Times")
                    onCommitted: function(number) {
                        pageKey.playTimes = number
                        if (pageKey.playMode === 0)
                            pageKey.setMacro()
                    }
                }
                PageText { text: pageKey.str(97, "TIMES") }
            }
            RadioButton {
                objectName: "playMode1"
                index: 1
                chkStr: pageKey.str(98, "ALWAYS REPEAT")
                isSelect: pageKey.playMode === 1
                onClicked: function(index) { pageKey.choosePlayMode(index) }
            }
            RadioButton {
                objectName: "playMode2"
                index: 2
                chkStr: pageKey.str(99, "REPEAT ON PRESSED")
                isSelect: pageKey.playMode === 2
                onClicked: function(index) { pageKey.choosePlayMode(index) }
            }
        }

        Item {
            visible: keyDefineMenuItem.choice === Codes.FIRE
            x: keyDefineMenuItem.secondX
            width: 151
            height: 200
            // An open target list lies over the key field and the speed group.
            z: _menu2_5_DL.focus || _menu2_5_DL.isSelect ? 2 : 0

            RadioButton {
                objectName: "fireModeMouse"
                x: -30
                anchors.verticalCenter: _menu2_5_DL.verticalCenter
                index: 0
                accessibleName: pageKey.str(143, "Mouse target")
                isSelect: pageKey.fireMode === 0
                onClicked: function(index) { pageKey.fireMode = index }
            }
            Popup {
                id: _menu2_5_DL
                objectName: "_menu2_5_DL"
                mdItems: md_menu2_5_DL
                accessibleName: pageKey.str(144, "Fire target")
                enabled: pageKey.fireMode === 0
                opacity: enabled ? 1.0 : 0.2
                onListElementClicked: pageKey.setFire()
            }
            RadioButton {
                objectName: "fireModeKey"
                x: -30
                anchors.verticalCenter: _menu2_5_KI.verticalCenter
                index: 1
                accessibleName: pageKey.str(145, "Key target")
                isSelect: pageKey.fireMode === 1
                onClicked: function(index) { pageKey.fireMode = index }
            }
            KeyInput_2 {
                id: _menu2_5_KI
                objectName: "_menu2_5_KI"
                y: _menu2_5_DL.height + 8
                accessibleName: pageKey.str(186, "Fire key")
                enabled: pageKey.fireMode === 1
                opacity: enabled ? 1.0 : 0.2
                onInputComplete: pageKey.setFire()
            }
            Column {
                id: speedGroup
                x: -60
                y: _menu2_5_KI.y + _menu2_5_KI.height + 20
                spacing: 4
                GroupTitle { stringIndex: 3; fallback: "SPEED"; x: 0 }
                Slider {
                    id: fireSpeed_Slider
                    objectName: "fireSpeed_Slider"
                    accessibleName: pageKey.str(187, "Speed")
                    onSliderClicked: pageKey.setFire()
                }
            }
            Image {
                x: speedGroup.x + speedGroup.width + 20
                y: speedGroup.y + speedGroup.height - height
                width: 151
                height: 23
                source: sourceSlider
                // FIRE【 n 】TIMES: the words of the language around the number.
                Row {
                    anchors.centerIn: parent
                    PageText { text: pageKey.str(128, "FIRE") + "【" }
                    NumberInput {
                        id: fireTimesInput
                        objectName: "fireTimesInput"
                        width: 28
                        horizontalAlignment: TextInput.AlignHCenter
                        value: pageKey.fireTimes
                        highest: 255
                        maximumLength: 3
                        accessibleName: pageKey.str(146, "Repetitions")
                        onCommitted: function(number) {
                            pageKey.fireTimes = number
                            pageKey.setFire()
                        }
                    }
                    PageText { text: "】" + pageKey.str(97, "TIMES") }
                }
            }
        }
    }

    // DEFAULT (reset) and APPLY at x 437 of the function area, outside it: they are not
    // dimmed with it (RESET without a row does nothing).
    ResetApplyFrame {
        objectName: "keyResetApply"
        x: keyDefineMenuItem.x + 437
        y: keyDefineMenuItem.y
        onResetClicked: pageKey.pageResetKey()
        onApplyClicked: pageKey.pageApplyKey()
    }

    component PageText: Text {
        textFormat: Text.PlainText
        font.bold: true
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        color: globalSetting_color_enable
    }

    // A number input: Return or Enter commits the typed number, brought into 0..highest (the
    // validator lets larger numbers of as many digits through while typing); an empty entry
    // commits nothing. drop() shows the value again and gives up the focus. `pending`: the
    // input shows an entry that is not its value.
    component NumberInput: TextInput {
        id: numberInput
        property int value: 0
        property int highest: 65535
        property string accessibleName: ""
        readonly property bool pending: text !== String(value)
        signal committed(int number)
        function commit() {
            var typed = parseInt(text, 10)
            if (!isNaN(typed))
                committed(Math.min(highest, Math.max(0, typed)))
            drop()
        }
        function drop() {
            focus = false
            text = Qt.binding(function() { return String(numberInput.value) })
        }
        width: Math.max(contentWidth, 24)
        horizontalAlignment: TextInput.AlignHCenter
        text: String(value)
        validator: IntValidator { bottom: 0; top: numberInput.highest }
        selectByMouse: true
        font.bold: true
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        color: activeFocus ? globalSetting_color : globalSetting_color_enable
        Accessible.role: Accessible.EditableText
        Accessible.name: accessibleName
        Keys.onReturnPressed: commit()
        Keys.onEnterPressed: commit()
    }
}
