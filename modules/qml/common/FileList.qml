import QtQuick 2.15

// A scrollable list of names (`textX`) with a note on the right (`textR`). A left click
// selects a row, or clears the selection when the row was selected; a right click only
// reports the row. `editFileName(index)` renames a row in place: Return or Enter reports
// the old and the new name, leaving the edit any other way discards it. Names are not
// checked here; the owner does that.
Rectangle {
    id: control

    property ListModel mdItems: ListModel {}
    property alias lvItems: listView
    property string accessibleName: ""
    // Rows are named by their whole line (textX then textR) rather than by textX alone.
    property bool rowsNamedByLine: false
    // The name field being edited, if any.
    property Item editingField: null
    // The row under the pointer whose name is too long to show whole, else null.
    property Item cutRow: null
    // The row the pointer was last moved onto (-1: none), which is washed. A drop-down that
    // slides the list in under a still pointer hears where the pointer is (`pointerWatch`
    // answers whether it moved since the list opened) and keeps the wash off until then.
    property int hoverRow: -1
    property var pointerWatch: null
    function pointerAt(row, item, x, y) {
        if (!pointerWatch || pointerWatch(item, x, y))
            hoverRow = row
    }

    signal listElementClicked(int index)
    signal listElementRightBtnClicked(int index)
    signal editFileName_start(int tarIndex)
    signal editFileName_completed(string oldName, string newName)

    // The row is scrolled into view first: a row out of view has no item to edit in.
    function editFileName(index) {
        listView.positionViewAtIndex(index, ListView.Contain)
        listView.forceLayout()
        editFileName_start(index)
    }

    // Leaves a running rename without reporting it.
    function discardEdit() {
        if (editingField)
            editingField.focus = false
    }

    // A left click on row `row` and the accessibility press of that row both come here.
    function clickRow(row) {
        discardEdit()
        listView.currentIndex = listView.currentIndex === row ? -1 : row
        listElementClicked(listView.currentIndex)
    }

    function rightClickRow(row) {
        discardEdit()
        listElementRightBtnClicked(row)
    }

    width: 151
    height: 200
    color: "#FF000000"

    Accessible.role: Accessible.List
    Accessible.name: accessibleName

    // An empty list selects nothing, so rows added later are not selected by themselves. The
    // model's count is followed rather than the view's, which catches up only when it lays out.
    Connections {
        target: control.mdItems
        function onCountChanged() {
            if (control.mdItems.count === 0)
                listView.currentIndex = -1
        }
    }

    Connections {
        target: mainIten
        function onEmptyAreaPressed() { control.discardEdit() }
    }

    Item {
        id: inner
        anchors.horizontalCenter: parent.horizontalCenter
        width: control.width - 10
        height: control.height - 1

        ListView {
            id: listView
            width: inner.width - 8
            height: inner.height
            clip: true
            spacing: -1
            boundsBehavior: Flickable.StopAtBounds
            currentIndex: -1
            model: control.mdItems

            delegate: Item {
                id: row
                width: listView.width
                height: 20
                // The chosen row is lit; the row under the pointer only washed.
                readonly property bool lit: ListView.isCurrentItem
                readonly property string fullName: model.textX !== undefined ? model.textX : ""
                Component.onDestruction: if (control.cutRow === row) control.cutRow = null

                function startEdit() {
                    control.mdItems.setProperty(index, "textX", nameField.text)
                    control.editingField = nameField
                    nameField.forceActiveFocus()
                    nameField.selectAll()
                    Qt.inputMethod.show()
                }

                function finishEdit() {
                    var oldName = model.textX
                    var newName = nameField.text
                    control.mdItems.setProperty(index, "textX", newName)
                    Qt.inputMethod.hide()
                    control.editFileName_completed(oldName, newName)
                    nameField.focus = false
                }

                Accessible.role: Accessible.ListItem
                Accessible.name: control.rowsNamedByLine ? model.textX + model.textR : model.textX
                Accessible.selectable: true
                Accessible.selected: ListView.isCurrentItem
                Accessible.onPressAction: control.clickRow(index)

                Connections {
                    target: control
                    function onEditFileName_start(tarIndex) {
                        if (tarIndex === index)
                            row.startEdit()
                    }
                }

                Image {
                    width: parent.width
                    anchors.top: parent.top
                    source: mainIten.sourceLine
                    visible: index > 0
                }

                Image {
                    width: parent.width
                    anchors.bottom: parent.bottom
                    source: mainIten.sourceLine
                    visible: index < listView.count - 1
                }

                HoverMark {
                    objectName: "hoverMark"
                    anchors.topMargin: 1
                    anchors.bottomMargin: 1
                    shown: control.hoverRow === index && !row.lit && !nameField.activeFocus
                }

                // A long name shows its start and ends in "…"; the whole name shows on
                // hover. The field for renaming takes its place while it is edited.
                Text {
                    textFormat: Text.PlainText
                    id: nameLabel
                    objectName: "nameLabel"
                    x: nameField.x
                    width: nameField.width
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !nameField.activeFocus
                    elide: Text.ElideRight
                    text: model.textX !== undefined ? model.textX : ""
                    font: nameField.font
                    color: nameField.color
                    readonly property bool showsWhole: !truncated || !rowArea.containsMouse
                    onShowsWholeChanged: {
                        if (!showsWhole)
                            control.cutRow = row
                        else if (control.cutRow === row)
                            control.cutRow = null
                    }
                }

                TextInput {
                    id: nameField
                    objectName: "nameField"
                    x: 5
                    width: note.x - x - 4
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: activeFocus ? 1 : 0
                    clip: true
                    text: model.textX
                    selectByMouse: true
                    font.bold: true
                    font.family: mainIten.globalSetting_fontFamily
                    font.pixelSize: mainIten.globalSetting_size
                    color: row.lit ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
                    Keys.onReturnPressed: row.finishEdit()
                    Keys.onEnterPressed: row.finishEdit()
                    onActiveFocusChanged: {
                        if (activeFocus)
                            return
                        deselect()
                        text = Qt.binding(function() { return model.textX !== undefined ? model.textX : "" })
                        if (control.editingField === nameField)
                            control.editingField = null
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    id: note
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: model.textR !== undefined ? model.textR : ""
                    font.bold: true
                    font.family: mainIten.globalSetting_fontFamily
                    font.pixelSize: mainIten.globalSetting_size
                    color: row.lit ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
                }

                // While the name is edited, clicks go to the text for the cursor.
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    enabled: !nameField.activeFocus
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onEntered: control.pointerAt(index, rowArea, mouseX, mouseY)
                    onPositionChanged: function(mouse) { control.pointerAt(index, rowArea, mouse.x, mouse.y) }
                    onExited: if (control.hoverRow === index) control.hoverRow = -1
                    onClicked: function(mouse) {
                        if (mouse.button === Qt.RightButton)
                            control.rightClickRow(index)
                        else
                            control.clickRow(index)
                    }
                }
            }
        }

        HoverTip {
            objectName: "nameTip"
            maxWidth: inner.width
            shown: control.cutRow !== null
            text: control.cutRow ? control.cutRow.fullName : ""
            // Below the row, or above it where the list ends.
            readonly property real rowY: control.cutRow
                                         ? control.cutRow.mapToItem(inner, 0, 0).y : 0
            y: rowY + 20 + height <= inner.height ? rowY + 20 : Math.max(0, rowY - height)
        }

        // Shown while the rows do not fit. Dragging it scrolls the list so that the bar
        // follows the pointer.
        Rectangle {
            id: scrollBar
            objectName: "scrollBar"
            x: inner.width - width
            y: listView.visibleArea.yPosition * listView.height
            width: 5
            height: listView.visibleArea.heightRatio * listView.height
            radius: width / 2
            opacity: 0.5
            visible: listView.count > 0 && listView.visibleArea.heightRatio < 1
            color: barArea.containsMouse || barArea.pressed ? mainIten.globalSetting_color
                                                            : mainIten.globalSetting_color_enable

            MouseArea {
                id: barArea
                anchors.fill: parent
                hoverEnabled: true
                property real pressY: 0
                property real pressContentY: 0
                onPressed: function(mouse) {
                    pressY = mapToItem(inner, mouse.x, mouse.y).y
                    pressContentY = listView.contentY
                }
                onPositionChanged: function(mouse) {
                    if (!pressed)
                        return
                    var delta = mapToItem(inner, mouse.x, mouse.y).y - pressY
                    var top = listView.originY
                    var bottom = top + Math.max(0, listView.contentHeight - listView.height)
                    var target = pressContentY + delta / listView.visibleArea.heightRatio
                    listView.contentY = Math.max(top, Math.min(bottom, target))
                }
            }
        }
    }
}
