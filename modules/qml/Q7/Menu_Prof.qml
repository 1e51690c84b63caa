import QtQuick 2.15
import "../basic/Texts.js" as Texts
import "../common"

// Profile menu: ten rows P01..P10 that choose the profile slot, and a context menu per row
// to import (LOAD), export (SAVE) or reset (RESET) that slot.
Image {
    id: menuProf
    property int currentIndex: 0
    property int profileIndex: 0
    signal indexChanged_btn(int currentIndex)
    // Slot `row` was reset to the default profile (its old file is kept for an undo).
    signal slotReset(int row)
    // Asked before the pages would re-read the current slot and drop what they hold but
    // have not applied; given what is about to happen, true lets it happen.
    property var leaveGuard: function(actionText) { return true }
    // The row whose pages hold changes not applied (-1: none); it carries a mark.
    property int unappliedRow: -1

    readonly property int rowHeight: 26
    source: mainIten.laterPicture(sourceListPfContainer)

    // Context menu entries LOAD, SAVE, RESET, CANCEL: string numbers and current texts.
    readonly property var contextStrings: [84, 85, 77, 78]
    property var contextTexts: ["LOAD", "SAVE", "RESET", "CANCEL"]

    function translateStrings() {
        var english = ["LOAD", "SAVE", "RESET", "CANCEL"]
        contextTexts = contextStrings.map(function(n, i) {
            return Texts.get(globalSetting_stringList, n, english[i])
        })
    }

    function str(n, fallback) { return Texts.get(globalSetting_stringList, n, fallback) }

    function rowLabel(row) {
        return "P" + (row < 9 ? "0" : "") + (row + 1)
    }

    function selectRow(row) {
        if (row === currentIndex)
            return
        if (!leaveGuard(str(199, "Apply them before switching to %1?").arg(rowLabel(row))))
            return
        currentIndex = row
        indexChanged_btn(row)
    }

    // (x, y): the click point within the row. The menu's right edge is at the click point;
    // it is wider than 45 px only when a text needs it.
    function openContextMenu(row, x, y) {
        profileIndex = row
        contextMenu.open(x - contextMenu.width, row * rowHeight + y + 85)
    }

    // What each entry does after the menu starts closing.
    function contextAction(entry) {
        switch (entry) {
        case 0:
            if (profileIndex === currentIndex
                    && !leaveGuard(str(200, "Apply them before loading a file into %1?")
                                   .arg(rowLabel(profileIndex))))
                return
            ui_View.loadProfile(profileIndex)
            refreshIfCurrent()
            break
        case 1:
            ui_View.saveProfile(profileIndex)
            break
        case 2:
            resetSlot(profileIndex)
            break
        }
    }

    function resetSlot(row) {
        if (row === currentIndex
                && !leaveGuard(str(201, "Apply them before resetting %1?").arg(rowLabel(row))))
            return
        var kept = ui_View.keepForUndo(row, false)
        if (ui_View.resetProfile(row) === false) {
            ui_View.dropUndo()
            return
        }
        if (row === currentIndex)
            indexChanged_btn(currentIndex)
        if (kept)
            slotReset(row)
    }

    function refreshIfCurrent() {
        if (profileIndex === currentIndex)
            indexChanged_btn(currentIndex)
    }

    Column {
        x: 23
        y: 97
        Repeater {
            model: 10
            delegate: Item {
                id: profileRow
                objectName: "profileRow" + index
                width: 49
                height: menuProf.rowHeight
                readonly property string label: menuProf.rowLabel(index)
                readonly property bool unapplied: menuProf.unappliedRow === index

                Accessible.role: Accessible.RadioButton
                Accessible.name: label
                Accessible.checkable: true
                Accessible.checked: menuProf.currentIndex === index
                Accessible.description: unapplied ? str(197, "Holds changes not applied") : ""
                Accessible.onPressAction: menuProf.selectRow(index)

                HoverMark {
                    objectName: "hoverMark"
                    anchors.topMargin: 2
                    anchors.bottomMargin: 2
                    anchors.leftMargin: -4
                    anchors.rightMargin: -8
                    shown: rowArea.containsMouse && menuProf.currentIndex !== index
                }
                Image {
                    id: marker
                    objectName: "marker"
                    anchors.verticalCenter: parent.verticalCenter
                    source: mainIten.laterPicture(menuProf.currentIndex === index ? sourceFW1 : sourceFW0)
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.left: marker.right
                    anchors.leftMargin: 2
                    anchors.verticalCenter: parent.verticalCenter
                    text: profileRow.label + (profileRow.unapplied ? " *" : "")
                    color: globalSetting_color
                    font.family: "Arial"
                    font.pixelSize: globalSetting_size
                    font.bold: true
                }
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: function(mouse) {
                        if (mouse.button === Qt.RightButton)
                            menuProf.openContextMenu(index, mouse.x, mouse.y)
                        else
                            menuProf.selectRow(index)
                    }
                }
            }
        }
    }

    ContextMenu {
        id: contextMenu
        objectName: "contextMenu"
        texts: menuProf.contextTexts
        accessibleName: "P" + (menuProf.profileIndex < 9 ? "0" : "") + (menuProf.profileIndex + 1)
        onEntryChosen: function(index) { menuProf.contextAction(index) }
    }
}
