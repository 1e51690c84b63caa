import QtQuick 2.15
import "../common"
import "../basic/Texts.js" as Texts

// Macro editor page (page 1). The left column lists the macro files of the library, the
// right column the actions of the chosen one; every edit is saved at once. It does not follow
// ALL RESET and ALL SAVE, and it sends nothing to the mouse itself: the library re-sends a
// macro that sits in a device slot when it is saved.
DevicePage {
    id: pageMacro
    labelIndex: 75
    followsTotalButtons: false

    readonly property string downField: "    [Down]"
    readonly property string upField: "      [Up]"
    readonly property string delayField: "   [Delay]"

    property bool isRecordStart: false
    // The most lines the library keeps for one macro: a longer one is not saved at all.
    readonly property int maxActions: 1024
    // Said under the action list when a recording stopped at maxActions; cleared by the next
    // recording or another file.
    property string recordNotice: ""
    // The clipboard: one macro line, empty when there is none.
    property string scrapbook: ""
    // True when the clipboard came from COPY (it stays after a paste), false after CUT.
    property bool isUnlimitedCopy: false
    property bool isListOpened: false

    readonly property int fileIndex: fl_MacroFile.lvItems.currentIndex
    readonly property int actionIndex: fl_MacroActions.lvItems.currentIndex
    readonly property bool fileChosen: fileIndex >= 0 && fileIndex < md_MacroFile.count
    readonly property bool actionChosen: actionIndex >= 0 && actionIndex < md_MacroActions.count

    readonly property var contextStrings: [84, 85, 112, 78]
    property var contextTexts: ["LOAD", "SAVE", "RENAME", "CANCEL"]
    // The row whose context menu was opened last.
    property int contextRow: -1

    ListModel { id: md_MacroFile }
    // MOUSE【 LEFT 】 ... MOUSE【 FORWARD 】, the order of the mouse codes F0..F4.
    readonly property var mouseButtonStrings: [51, 52, 53, 54, 55]
    readonly property var mouseButtonNames: ["LEFT", "RIGHT", "MIDDLE", "BACKWARD", "FORWARD"]
    function mouseActionLabel(i) {
        return str(47, "MOUSE") + "【 " + str(mouseButtonStrings[i], mouseButtonNames[i]) + " 】"
    }
    ListModel {
        id: mouseActionItems
        Component.onCompleted: {
            for (var i = 0; i < pageMacro.mouseButtonStrings.length; ++i)
                append({ textX: pageMacro.mouseActionLabel(i) })
        }
    }
    ListModel { id: md_MacroActions }
    QtObject {
        id: delaytime
        objectName: "delaytime"
        property int value: 1000
    }

    function str(n, fallback) { return Texts.get(globalSetting_stringList, n, fallback) }

    function initUI() {
        refreshMacroFiles()
    }

    function translateStrings() {
        var english = ["LOAD", "SAVE", "RENAME", "CANCEL"]
        contextTexts = contextStrings.map(function(n, i) { return str(n, english[i]) })
        for (var b = 0; b < mouseButtonStrings.length; ++b)
            mouseActionItems.setProperty(b, "textX", mouseActionLabel(b))
    }

    function refreshMacroFiles() {
        md_MacroFile.clear()
        fl_MacroFile.lvItems.currentIndex = -1
        var names = ui_View.getMacroIniNames() || []
        for (var i = 0; i < names.length; ++i)
            md_MacroFile.append({ textX: String(names[i]).slice(0, -4), textR: "" })
        refreshMacroActions()
    }

    // Splits a macro line into its value part and its 10-character command part.
    function rowOf(line) {
        line = String(line)
        return { textX: line.slice(0, -10), textR: line.slice(-10) }
    }

    function refreshMacroActions() {
        recordNotice = ""
        md_MacroActions.clear()
        var name = getCurrentMacroName()
        if (name === "")
            return
        var lines = ui_View.loadMacroIni(name) || []
        for (var i = 0; i < lines.length; ++i)
            md_MacroActions.append(rowOf(lines[i]))
    }

    function getCurrentMacroName() {
        return fileChosen ? md_MacroFile.get(fileIndex).textX : ""
    }

    function lineAt(i) {
        var row = md_MacroActions.get(i)
        return row.textX + row.textR
    }

    function getAllMacroActions() {
        var lines = []
        for (var i = 0; i < md_MacroActions.count; ++i)
            lines.push(lineAt(i))
        return lines
    }

    function getCurrentMacroActions() {
        return actionChosen ? lineAt(actionIndex) : ""
    }

    // A failed save empties the list on screen, so the user sees the macro was not stored.
    function save() {
        if (!ui_View.saveMacroIni(getCurrentMacroName(), getAllMacroActions()))
            md_MacroActions.clear()
    }

    // New rows go in front of the chosen action, which stays chosen; with none chosen, at the end.
    function insertRows(rows) {
        var at = actionIndex
        if (!actionChosen) {
            for (var i = 0; i < rows.length; ++i)
                md_MacroActions.append(rows[i])
            return
        }
        for (var j = 0; j < rows.length; ++j)
            md_MacroActions.insert(at + j, rows[j])
        fl_MacroActions.lvItems.currentIndex = at + rows.length
    }

    // After a removal the choice passes to the row that took the removed row's place, or to
    // the last row; an empty list has no choice.
    function removeRow(list, model, at) {
        model.remove(at)
        list.lvItems.currentIndex = Math.min(at, model.count - 1)
    }

    function addFile() {
        var name = String(ui_View.createMacroIni() || "")
        if (name === "")
            return
        md_MacroFile.append({ textX: name, textR: "" })
        fl_MacroFile.lvItems.currentIndex = md_MacroFile.count - 1
        refreshMacroActions()
    }

    // The deleted file is kept for a while, so that the delete can be taken back.
    function deleteFile() {
        if (!fileChosen)
            return
        var name = getCurrentMacroName()
        var kept = ui_View.keepForUndo(-1, true)
        if (!ui_View.deleteMacroIni(name)) {
            ui_View.dropUndo()
            return
        }
        removeRow(fl_MacroFile, md_MacroFile, fileIndex)
        refreshMacroActions()
        if (kept)
            undoBar.offer("macroDelete", str(198, "Macro \"%1\" deleted").arg(name),
                          function() { pageMacro.undoDelete(name) })
    }

    function undoDelete(name) {
        if (!ui_View.undoLastAction())
            return
        refreshMacroFiles()
        var row = -1
        for (var i = 0; i < md_MacroFile.count; ++i) {
            if (md_MacroFile.get(i).textX === name)
                row = i
        }
        fl_MacroFile.lvItems.currentIndex = row
        refreshMacroActions()
        _Page_Keydefine.refreshMacroFiles()
    }

    // Shows the library as it is after a rename: a refused name (unsafe, taken) leaves the
    // old one. The chosen file stays chosen under the name it has now.
    function renameFile(oldName, newName) {
        // The edited row shows the typed name already.
        var chosen = fileIndex === contextRow ? oldName : getCurrentMacroName()
        ui_View.renameMacroIniFile(oldName, newName)
        var names = (ui_View.getMacroIniNames() || []).map(function(n) { return String(n).slice(0, -4) })
        if (chosen === oldName && names.indexOf(newName) >= 0 && names.indexOf(oldName) < 0)
            chosen = newName
        md_MacroFile.clear()
        for (var i = 0; i < names.length; ++i)
            md_MacroFile.append({ textX: names[i], textR: "" })
        fl_MacroFile.lvItems.currentIndex = names.indexOf(chosen)
        refreshMacroActions()
    }

    // The menu ends at the list's left edge (x 74 at its least width of 45), so a longer
    // text widens it to the left rather than over the names.
    function openContextMenu(row) {
        contextRow = row
        macroContextMenu.open(fl_MacroFile.x - macroContextMenu.width,
                              row * 20 - fl_MacroFile.lvItems.contentY + 40)
    }

    function contextAction(entry) {
        var name = md_MacroFile.get(contextRow).textX
        switch (entry) {
        case 0:
            ui_View.loadMacroIniFromFile(name)
            if (contextRow === fileIndex)
                refreshMacroActions()
            break
        case 1:
            ui_View.saveMacroIniToFile(name)
            break
        case 2:
            fl_MacroFile.editFileName(contextRow)
            break
        }
    }

    function startRecord() {
        recordNotice = ""
        md_MacroActions.clear()
        if (getCurrentMacroName() !== "")
            isRecordStart = true
    }

    function stopRecord() {
        isRecordStart = false
        save()
    }

    function detectKeyboard(isDown, usbCode) {
        keyboardAction.detectKeyboard(isDown, usbCode)
        if (!isRecordStart)
            return
        var name = _KeyCodeString.keycodeTostr(usbCode)
        if (name === undefined)
            return
        md_MacroActions.append({ textX: name, textR: isDown ? downField : upField })
        // The newest line stays in sight while the keys arrive.
        fl_MacroActions.lvItems.positionViewAtEnd()
        // A full macro stops the recording and keeps what it has: one line more and the
        // library would refuse to save any of it.
        if (md_MacroActions.count >= maxActions) {
            stopRecord()
            recordNotice = str(117, "Recording stopped: a macro keeps at most %1 actions.").arg(maxActions)
        }
    }

    function insertPress(name) {
        if (name === undefined)
            return
        insertRows([{ textX: name, textR: downField }, { textX: name, textR: upField }])
        save()
    }

    function addKey() { insertPress(_KeyCodeString.keycodeTostr(keyboardAction.tmpKeycodeUSB)) }
    function addMouse() { insertPress(_KeyCodeString.mousecodeTostr(0xF0 + mouseAction.getCurIndex())) }

    // The typed delay becomes the value, at least 10 and at most 65535. An empty entry commits
    // nothing: the input shows the value again and the caller is told. The text is set before
    // the focus goes, so the focus change finds nothing left to commit.
    function commitDelay() {
        var typed = delayInput.text
        if (typed !== "")
            delaytime.value = Math.min(65535, Math.max(10, parseInt(typed, 10)))
        delayInput.text = delaytime.value
        delayInput.focus = false
        return typed !== ""
    }

    function addDelay() {
        if (delayInput.activeFocus && !commitDelay())
            return
        insertRows([{ textX: String(delaytime.value), textR: delayField }])
        save()
    }

    function deleteAction() {
        removeRow(fl_MacroActions, md_MacroActions, actionIndex)
        save()
    }

    function cutAction() {
        scrapbook = getCurrentMacroActions()
        isUnlimitedCopy = false
        deleteAction()
    }

    function copyAction() {
        scrapbook = getCurrentMacroActions()
        isUnlimitedCopy = true
    }

    function pasteAction() {
        insertRows([rowOf(scrapbook)])
        if (!isUnlimitedCopy)
            scrapbook = ""
        save()
    }

    Connections {
        target: mainItem_Q7
        function onMsg_KB(isDown, usbCode) { pageMacro.detectKeyboard(isDown, usbCode) }
    }

    // Keys reach this page while it is hidden too: a recording left running would go on
    // taking the keys meant for the button page. Leaving the page ends and saves it.
    // A key field left waiting is stopped for the same reason.
    onVisibleChanged: {
        if (visible)
            return
        keyboardAction.isSelect = false
        if (isRecordStart)
            stopRecord()
    }

    // Macro files: header bar with title, add and delete; the list below it.
    ListHeader {
        x: 118
        y: 52
        title: pageMacro.str(44, "MACRO")
        Button_2state {
            objectName: "btnAddFile"
            source0: sourceAdd0
            source1: sourceAdd1
            accessibleName: pageMacro.str(147, "Add")
            enabled: !pageMacro.isRecordStart
            onClicked: pageMacro.addFile()
        }
        Button_2state {
            objectName: "btnDeleteFile"
            source0: sourceDelete0
            source1: sourceDelete1
            accessibleName: pageMacro.str(188, "Delete")
            enabled: pageMacro.fileChosen && !pageMacro.isRecordStart
            onClicked: pageMacro.deleteFile()
        }
    }

    FileList {
        id: fl_MacroFile
        objectName: "fl_MacroFile"
        x: 119
        y: 77
        width: 141
        height: 198
        color: "#80000000"
        mdItems: md_MacroFile
        accessibleName: pageMacro.str(44, "MACRO")
        enabled: !pageMacro.isRecordStart
        onListElementClicked: pageMacro.refreshMacroActions()
        onListElementRightBtnClicked: function(index) { pageMacro.openContextMenu(index) }
        onEditFileName_completed: function(oldName, newName) { pageMacro.renameFile(oldName, newName) }
    }

    // Actions: header bar with title, RECORD and STOP; the list below it.
    ListHeader {
        x: 467
        y: 52
        title: pageMacro.str(45, "ACTION")
        Button_2state {
            objectName: "btnRecord"
            source0: sourceRecord0
            source1: sourceRecord1
            accessibleName: pageMacro.str(148, "Record")
            enabled: pageMacro.fileChosen && !pageMacro.isRecordStart
            onClicked: pageMacro.startRecord()
        }
        Button_2state {
            objectName: "btnStop"
            source0: sourceStop0
            source1: sourceStop1
            accessibleName: pageMacro.str(189, "Stop")
            enabled: pageMacro.isRecordStart
            onClicked: pageMacro.stopRecord()
        }
    }

    FileList {
        id: fl_MacroActions
        objectName: "fl_MacroActions"
        x: 468
        y: 77
        width: 141
        height: 198
        color: "#80000000"
        mdItems: md_MacroActions
        accessibleName: pageMacro.str(45, "ACTION")
        rowsNamedByLine: true
    }

    // While recording: a red mark that pulses and the word for it, where the notice of a
    // recording that stopped by itself appears afterwards.
    Row {
        id: recordingMark
        objectName: "recordingMark"
        x: fl_MacroActions.x + 2
        y: fl_MacroActions.y + fl_MacroActions.height + 6
        spacing: 6
        visible: pageMacro.isRecordStart
        Accessible.role: Accessible.StaticText
        Accessible.name: recordingWord.text

        Rectangle {
            id: recordingDot
            objectName: "recordingDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            radius: 5
            color: "#FFFF2A2A"
            border.width: 1
            border.color: "#FFFF9090"
            SequentialAnimation on opacity {
                running: recordingMark.visible
                loops: Animation.Infinite
                alwaysRunToEnd: true
                NumberAnimation { from: 1; to: 0.35; duration: 600; easing.type: Easing.InOutSine }
                NumberAnimation { from: 0.35; to: 1; duration: 600; easing.type: Easing.InOutSine }
            }
        }
        Text {
            id: recordingWord
            objectName: "recordingWord"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: pageMacro.str(216, "RECORDING")
            font.bold: true
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            color: "#FFFF4A4A"
        }
    }

    Text {
        objectName: "recordNotice"
        textFormat: Text.PlainText
        x: fl_MacroActions.x
        y: fl_MacroActions.y + fl_MacroActions.height + 6
        width: fl_MacroActions.width
        wrapMode: Text.WordWrap
        visible: text !== ""
        text: pageMacro.recordNotice
        font.bold: true
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        color: globalSetting_color
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    // Edit column: DELETE, CUT, PASTE, COPY, each with its hover text to its left.
    Rectangle {
        x: 446
        y: 77
        width: 21
        height: 87
        color: "#80000000"
        EditButton {
            y: 0
            buttonName: "btnDeleteAction"
            source0: sourceSolidDelete0
            source1: sourceSolidDelete1
            accessibleName: pageMacro.str(149, "Delete action")
            hoverText: pageMacro.str(80, "DELETE")
            enabled: pageMacro.actionChosen
            onClicked: pageMacro.deleteAction()
        }
        EditButton {
            y: 22
            buttonName: "btnCut"
            source0: sourceSolidCut0
            source1: sourceSolidCut1
            accessibleName: pageMacro.str(190, "Cut")
            hoverText: pageMacro.str(81, "CUT")
            enabled: pageMacro.actionChosen
            onClicked: pageMacro.cutAction()
        }
        EditButton {
            y: 44
            buttonName: "btnPaste"
            source0: sourceSolidPaste0
            source1: sourceSolidPaste1
            accessibleName: pageMacro.str(191, "Paste")
            hoverText: pageMacro.str(82, "PASTE")
            enabled: pageMacro.scrapbook !== "" && pageMacro.fileChosen
            onClicked: pageMacro.pasteAction()
        }
        EditButton {
            y: 66
            buttonName: "btnCopy"
            source0: sourceSolidCopy0
            source1: sourceSolidCopy1
            accessibleName: pageMacro.str(192, "Copy")
            hoverText: pageMacro.str(83, "COPY")
            enabled: pageMacro.actionChosen
            onClicked: pageMacro.copyAction()
        }
    }

    // Insertion tools: mouse button, key, delay; each overlaps the one above by 1 px and has
    // its add button 5 px to its right.
    Column {
        x: 290
        y: 205
        spacing: -1
        // An open list is drawn over the tools below it.
        z: 1

        InsertRow {
            z: pageMacro.isListOpened + mouseAction.focus
            accessibleName: pageMacro.str(150, "Add mouse button")
            buttonName: "btnAddMouse"
            buttonEnabled: pageMacro.fileChosen && mouseAction.defaultIndex >= 0
            onAddClicked: pageMacro.addMouse()
            DropdownList {
                id: mouseAction
                objectName: "mouseAction"
                defaultIndex: 0
                accessibleName: pageMacro.str(151, "Mouse button")
                mdItems: mouseActionItems
                onListOpened: { pageMacro.isListOpened = true; focus = true }
                onListClosed: { pageMacro.isListOpened = false; focus = false }
            }
        }
        InsertRow {
            accessibleName: pageMacro.str(152, "Add key")
            buttonName: "btnAddKey"
            buttonEnabled: pageMacro.fileChosen && keyboardAction.tmpKeycodeUSB > 0
            onAddClicked: pageMacro.addKey()
            KeyInput_2 {
                id: keyboardAction
                objectName: "keyboardAction"
                accessibleName: pageMacro.str(184, "Key")
            }
        }
        InsertRow {
            accessibleName: pageMacro.str(153, "Add delay")
            buttonName: "btnAddDelay"
            buttonEnabled: pageMacro.fileChosen
            onAddClicked: pageMacro.addDelay()
            Image {
                width: 151
                height: 23
                source: sourceSlider
                Row {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    DelayText { text: pageMacro.str(129, "DELAY") + "【 " }
                    TextInput {
                        id: delayInput
                        objectName: "delayInput"
                        width: Math.max(contentWidth, 8)
                        text: delaytime.value
                        maximumLength: 5
                        validator: IntValidator { bottom: 0; top: 65535 }
                        font.bold: true
                        font.family: globalSetting_fontFamily
                        font.pixelSize: globalSetting_size
                        color: activeFocus ? globalSetting_color : globalSetting_color_enable
                        selectByMouse: true
                        Accessible.role: Accessible.EditableText
                        Accessible.name: pageMacro.str(193, "Delay")
                        Keys.onReturnPressed: pageMacro.commitDelay()
                        Keys.onEnterPressed: pageMacro.commitDelay()
                        // Left without Return, the entry is committed too, so what the input
                        // shows is what the next delay inserts.
                        onActiveFocusChanged: if (!activeFocus && text !== String(delaytime.value)) pageMacro.commitDelay()
                    }
                    DelayText { text: " 】ms" }
                }
            }
        }
    }

    ContextMenu {
        id: macroContextMenu
        objectName: "macroContextMenu"
        entryPrefix: "macroContextEntry"
        texts: pageMacro.contextTexts
        accessibleName: pageMacro.contextRow >= 0 && pageMacro.contextRow < md_MacroFile.count
                        ? md_MacroFile.get(pageMacro.contextRow).textX : ""
        onEntryChosen: function(index) { pageMacro.contextAction(index) }
    }

    component DelayText: Text {
        textFormat: Text.PlainText
        font.bold: true
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        color: globalSetting_color_enable
    }

    // A header bar over a list: frame, dark bar, centred title and the buttons at its right end.
    component ListHeader: Item {
        id: header
        property string title: ""
        default property alias buttons: buttonRow.data
        width: 143
        height: 25
        Image { source: sourceBtnFileListFrame }
        Rectangle {
            x: 1
            y: 3
            width: 141
            height: 21
            color: "#80000000"
            Text {
                textFormat: Text.PlainText
                width: buttonRow.x
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: header.title
                font.bold: true
                font.family: globalSetting_fontFamily
                font.pixelSize: globalSetting_size
                color: globalSetting_color
            }
            Row {
                id: buttonRow
                anchors.right: parent.right
                spacing: -1
            }
        }
    }

    // A small edit button with its frame and a hover text 10 px to its left.
    component EditButton: Item {
        id: edit
        property alias source0: button.source0
        property alias source1: button.source1
        property alias accessibleName: button.accessibleName
        property alias buttonName: button.objectName
        property string hoverText: ""
        signal clicked()
        width: 21
        height: 21
        Image { x: -1; y: -1; source: sourceBtnFrame }
        Button_2state {
            id: button
            onClicked: edit.clicked()
        }
        Text {
            textFormat: Text.PlainText
            anchors.right: parent.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: button.mouse.containsMouse && edit.enabled
            text: edit.hoverText
            font.bold: true
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            color: globalSetting_color
        }
    }

    // One insertion tool: its control, then a 21 x 21 add button 5 px to its right.
    component InsertRow: Row {
        id: insertRow
        property alias accessibleName: addButton.accessibleName
        property alias buttonName: addButton.objectName
        property bool buttonEnabled: false
        default property alias tool: toolSlot.data
        signal addClicked()
        spacing: 5
        Item {
            id: toolSlot
            width: 151
            height: 23
        }
        Rectangle {
            width: 21
            height: 21
            anchors.verticalCenter: parent.verticalCenter
            color: "#80000000"
            Image { x: -1; y: -1; source: sourceBtnFrame }
            Button_2state {
                id: addButton
                source0: sourceAdd0
                source1: sourceAdd1
                enabled: insertRow.buttonEnabled
                onClicked: insertRow.addClicked()
            }
        }
    }
}
