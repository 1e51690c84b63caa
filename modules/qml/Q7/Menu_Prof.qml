import QtQuick 2.15

// Profile menu: ten rows P01..P10 that choose the profile slot, and a context menu per row
// to import (LOAD), export (SAVE) or reset (RESET) that slot.
Image {
    id: menuProf
    property int currentIndex: 0
    property int profileIndex: 0
    signal indexChanged_btn(int currentIndex)

    readonly property int rowHeight: 26
    source: sourceListPfContainer

    // Context menu entries LOAD, SAVE, RESET, CANCEL: string numbers and current texts.
    readonly property var contextStrings: [84, 85, 77, 78]
    property var contextTexts: ["LOAD", "SAVE", "RESET", "CANCEL"]

    function translateStrings() {
        contextTexts = contextStrings.map(function(n) { return globalSetting_stringList[n] })
    }

    function selectRow(row) {
        if (row === currentIndex)
            return
        currentIndex = row
        indexChanged_btn(row)
    }

    // (x, y): the click point within the row.
    function openContextMenu(row, x, y) {
        animContextOut.stop()
        animContextIn.stop()
        profileIndex = row
        // The menu's right edge at the click point; it is wider than 45 px only when a
        // text needs it.
        contextMenu.x = x - contextMenu.width
        contextMenu.y = row * rowHeight + y + 85
        contextMenu.visible = true
        animContextIn.restart()
    }

    function closeContextMenu() {
        animContextIn.stop()
        animContextOut.restart()
    }

    // What each entry does after the menu starts closing.
    function contextAction(entry) {
        closeContextMenu()
        switch (entry) {
        case 0:
            ui_View.loadProfile(profileIndex)
            refreshIfCurrent()
            break
        case 1:
            ui_View.saveProfile(profileIndex)
            break
        case 2:
            ui_View.resetProfile(profileIndex)
            refreshIfCurrent()
            break
        }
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
                readonly property string label: "P" + (index < 9 ? "0" : "") + (index + 1)

                Accessible.role: Accessible.RadioButton
                Accessible.name: label
                Accessible.checkable: true
                Accessible.checked: menuProf.currentIndex === index
                Accessible.onPressAction: menuProf.selectRow(index)

                Image {
                    id: marker
                    anchors.verticalCenter: parent.verticalCenter
                    source: (menuProf.currentIndex === index || rowArea.containsMouse) ? sourceFW1 : sourceFW0
                }
                Text {
                    anchors.left: marker.right
                    anchors.leftMargin: 2
                    anchors.verticalCenter: parent.verticalCenter
                    text: profileRow.label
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

    FontMetrics {
        id: contextFont
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
    }

    Rectangle {
        id: contextMenu
        objectName: "contextMenu"
        visible: false
        opacity: 0
        width: Math.max(45, 12 + Math.max.apply(null, menuProf.contextTexts.map(function(t) {
            return contextFont.advanceWidth(t) })))
        height: entries.height
        // Dark enough to read over the profile rows it covers.
        color: "#E0000000"
        border.width: 1
        border.color: globalSetting_color_enable
        // An entry acts once: the menu takes no clicks while it fades out.
        enabled: !animContextOut.running
        z: 1

        Accessible.role: Accessible.PopupMenu
        Accessible.name: "P" + (menuProf.profileIndex < 9 ? "0" : "") + (menuProf.profileIndex + 1)

        Column {
            id: entries
            Repeater {
                model: menuProf.contextTexts
                delegate: Item {
                    objectName: "contextEntry" + index
                    width: contextMenu.width
                    height: 20
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: modelData
                    Accessible.onPressAction: menuProf.contextAction(index)
                    Text {
                        anchors.centerIn: parent
                        text: modelData
                        color: entryArea.containsMouse ? globalSetting_color : globalSetting_color_enable
                        font.family: globalSetting_fontFamily
                        font.pixelSize: globalSetting_size
                    }
                    MouseArea {
                        id: entryArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: menuProf.contextAction(index)
                    }
                }
            }
        }
    }

    NumberAnimation {
        id: animContextIn
        objectName: "animContextIn"
        target: contextMenu
        property: "opacity"
        from: 0
        to: 1
        duration: 1.5 * animation_speed
        easing.type: Easing.OutExpo
    }
    NumberAnimation {
        id: animContextOut
        objectName: "animContextOut"
        target: contextMenu
        property: "opacity"
        from: 1
        to: 0
        duration: animation_speed
        easing.type: Easing.OutExpo
        onStopped: contextMenu.visible = false
    }
}
