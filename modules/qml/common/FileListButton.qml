import QtQuick 2.15

// The drop-down form of FileList: the header shows the selected row; opening asks the owner
// to reload the rows first; a left click on a row closes the list and reports the new
// selection (-1 when the click cleared it).
DropdownBase {
    id: control

    readonly property alias fileList: list

    signal listElementClicked(int index)
    signal requestToUpdateList()

    function setCurIndex(index) { list.lvItems.currentIndex = index }
    function getCurIndex() { return list.lvItems.currentIndex }

    headerRow: list.lvItems.currentIndex
    bodyWidth: frame.width
    bodyHeight: frame.height + 1
    slideDuration: 0.5 * mainIten.animation_speed

    onListOpened: list.hoverRow = -1
    onHeaderClicked: {
        if (isSelect) {
            closeList()
        } else {
            requestToUpdateList()
            showList()
        }
    }

    FileList {
        id: list
        width: frame.width
        height: frame.height
        mdItems: control.mdItems
        accessibleName: control.accessibleName
        pointerWatch: function(item, x, y) { return control.notePointer(item, x, y) }
        onListElementClicked: function(index) {
            control.closeList()
            control.listElementClicked(index)
        }

        Image {
            id: frame
            width: implicitWidth > 0 ? implicitWidth : 151
            height: implicitHeight > 0 ? implicitHeight : 200
            source: mainIten.sourceFilelist
        }
    }
}
