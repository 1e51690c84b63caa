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
                width: control.width
                height: control.height
                source: mainIten.sourceSlider

                Accessible.role: Accessible.ListItem
                Accessible.name: model.textX
                Accessible.selectable: true
                Accessible.selected: index === control.defaultIndex
                Accessible.onPressAction: control.chooseRow(index)

                Text {
                    textFormat: Text.PlainText
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: model.textX
                    font.bold: true
                    font.family: mainIten.globalSetting_fontFamily
                    font.pixelSize: mainIten.globalSetting_size
                    color: rowArea.containsMouse ? mainIten.globalSetting_color
                                                 : mainIten.globalSetting_color_enable
                }

                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: control.chooseRow(index)
                }
            }
        }
    }
}
