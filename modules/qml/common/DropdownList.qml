import QtQuick 2.15

// A drop-down list of the texts `textX` of `mdItems`. The header shows the current row; a
// click on a row makes it current, closes the list and reports the row.
DropdownBase {
    id: control

    property int defaultIndex: -1

    signal listElementClicked(int index)

    function setCurIndex(index) { defaultIndex = index }
    function getCurIndex() { return defaultIndex }

    // A click on row `row` and the accessibility press of that row both come here.
    function chooseRow(row) {
        defaultIndex = row
        closeList()
        listElementClicked(row)
    }

    // The row item `row`.
    function rowAt(row) { return rows.itemAt(row) }

    headerRow: defaultIndex
    // Rows overlap by 1 px.
    bodyHeight: height * mdItems.count - (mdItems.count - 1) + 1
    slideDuration: mainIten.animation_speed * (0.1 + 0.05 * mdItems.count)

    onHeaderClicked: isSelect ? closeList() : showList()

    Rectangle {
        anchors.fill: parent
        color: "#FF000000"
    }

    Column {
        spacing: -1

        Repeater {
            id: rows
            model: control.mdItems

            Image {
                id: row
                objectName: "row" + index
                width: control.width
                height: control.height
                source: mainIten.sourceSlider
                // The row the closed list shows is marked; the row under a pointer that moved
                // since the list opened is washed.
                readonly property bool current: index === control.defaultIndex
                readonly property bool hovered: control.hoverRow === index

                Accessible.role: Accessible.ListItem
                Accessible.name: model.textX
                Accessible.selectable: true
                Accessible.selected: index === control.defaultIndex
                Accessible.onPressAction: control.chooseRow(index)

                HoverMark {
                    objectName: "hoverMark"
                    shown: row.hovered && !row.current
                }

                Rectangle {
                    objectName: "currentMark"
                    x: 3
                    width: 3
                    height: parent.height - 8
                    anchors.verticalCenter: parent.verticalCenter
                    color: mainIten.globalSetting_color
                    visible: row.current
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "rowLabel"
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: model.textX
                    font.bold: true
                    font.family: mainIten.globalSetting_fontFamily
                    font.pixelSize: mainIten.globalSetting_size
                    color: row.current || row.hovered ? mainIten.globalSetting_color
                                                      : mainIten.globalSetting_color_enable
                }

                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onEntered: control.notePointer(rowArea, mouseX, mouseY, index)
                    onPositionChanged: function(mouse) {
                        control.notePointer(rowArea, mouse.x, mouse.y, index)
                    }
                    onExited: control.pointerLeft(index)
                    onClicked: control.chooseRow(index)
                }
            }
        }
    }
}
