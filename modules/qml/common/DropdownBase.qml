import QtQuick 2.15
import QtQuick.Window 2.15

// The drop-down form shared by DropdownList and FileListButton: a header in the picture of
// the base slider with a text and an arrow, and a clipped body below it into which the content
// slides down from under the header.
//
// States: closed, opening, open, closing. `isSelect` turns true when an opening ends and false
// when a closing ends. A call that arrives during a slide first completes the running slide,
// so the last call always wins; opening an open list or closing a closed one does nothing
// (replaying the slide would flash the body and report a change that did not happen).
Rectangle {
    id: control

    property bool isSelect: false
    property ListModel mdItems: ListModel {}
    // The row of mdItems whose `textX` the header shows; any other value shows the options text.
    property int headerRow: -1
    readonly property string headerText: modelRevision >= 0 && headerRow >= 0
                                         && headerRow < mdItems.count
                                         ? mdItems.get(headerRow).textX : optionsText
    property real bodyWidth: width
    property real bodyHeight: 0
    property int slideDuration: mainIten.animation_speed
    property string accessibleName: headerText
    // The choice shown, as screen readers read a drop-down's value.
    readonly property string value: headerText
    readonly property bool headerHovered: headerArea.containsMouse
    // The text a header shows when nothing valid is chosen.
    readonly property string optionsText: "【 " + (mainIten.globalSetting_stringList[1] || "OPTIONS") + " 】"
    default property alias bodyContent: slide.data
    // Counts changes of the rows' data, so the header text follows a renamed row.
    property int modelRevision: 0
    // Whether the keyboard focus was on the drop-down or in its rows when it began to close:
    // it comes back to the header then, instead of vanishing with the rows (and owners take
    // the focus away on listClosed for their stacking).
    property bool refocusAfterClose: false

    // Rows that slide in under a pointer that has not moved are not lit by it: the user did
    // not point at them. `pointerMoved` turns true once the pointer leaves the place (in
    // window coordinates) where it was when the list began to open. `hoverRow` is the row
    // the pointer was last moved onto (-1: none): a row that slid away from a still pointer
    // is never told that the pointer left, so its own hover state cannot be trusted.
    property bool pointerMoved: false
    property bool hasPointerPlace: false
    property point pointerPlace: Qt.point(0, 0)
    property int hoverRow: -1
    // Rows report where the pointer is over them (x, y in `item`); true when it has moved
    // since the list opened.
    function notePointer(item, x, y, row) {
        var p = item.mapToItem(null, x, y)
        if (!hasPointerPlace) {
            pointerPlace = p
            hasPointerPlace = true
        } else if (Math.abs(p.x - pointerPlace.x) >= 1 || Math.abs(p.y - pointerPlace.y) >= 1) {
            pointerMoved = true
        }
        if (pointerMoved && row !== undefined)
            hoverRow = row
        return pointerMoved
    }
    function pointerLeft(row) {
        if (hoverRow === row)
            hoverRow = -1
    }

    function holdsKeyboardFocus() {
        for (var i = Window.activeFocusItem; i; i = i.parent) {
            if (i === control)
                return true
        }
        return false
    }

    signal headerClicked()
    signal listOpened()
    signal listClosed()

    function showList() {
        if (closing.running) {
            closing.complete()
            showList()
        } else if (opening.running) {
            opening.complete()
        } else if (!isSelect) {
            pointerMoved = false
            hasPointerPlace = false
            hoverRow = -1
            opening.restart()
        }
    }

    function closeList() {
        if (opening.running) {
            opening.complete()
            closeList()
        } else if (closing.running) {
            closing.complete()
        } else if (isSelect) {
            closing.restart()
        }
    }

    color: "#FF000000"
    width: header.implicitWidth > 0 ? header.implicitWidth : 151
    height: header.implicitHeight > 0 ? header.implicitHeight : 23

    Accessible.role: Accessible.ComboBox
    Accessible.name: accessibleName
    Accessible.description: headerText
    Accessible.onPressAction: if (enabled) headerClicked()

    Connections {
        target: control.mdItems
        function onDataChanged() { control.modelRevision++ }
    }

    Item {
        id: body
        objectName: "body"
        y: control.height - 1
        width: control.bodyWidth
        height: control.bodyHeight
        clip: true
        visible: control.isSelect || opening.running || closing.running

        Item {
            id: slide
            width: body.width
            height: body.height
            y: -height
        }
    }

    Image {
        id: header
        width: control.width
        height: control.height
        source: mainIten.sourceSlider

        // A long name (a macro's, a language's words) ends in "…" before the arrow; the
        // whole name shows on hover.
        Text {
            textFormat: Text.PlainText
            id: headerLabel
            objectName: "headerLabel"
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.right: arrow.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            // Drawn a little smaller first, cut only when that is not enough.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.min(10, mainIten.globalSetting_size)
            elide: Text.ElideRight
            text: control.headerText
            font.bold: true
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
            color: control.headerHovered ? mainIten.globalSetting_color
                                         : mainIten.globalSetting_color_enable
        }

        Text {
            textFormat: Text.PlainText
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: "▼"
            font.bold: true
            font.family: "Arial"
            font.pixelSize: mainIten.globalSetting_size
            color: control.headerHovered ? mainIten.globalSetting_color
                                         : mainIten.globalSetting_color_enable
        }

        MouseArea {
            id: headerArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: function(mouse) {
                control.headerClicked()
                if (control.isSelect || opening.running)
                    control.notePointer(headerArea, mouse.x, mouse.y)
            }
        }

        HoverTip {
            objectName: "headerTip"
            y: parent.height + 2
            text: control.headerText
            shown: headerLabel.truncated && control.headerHovered && !control.isSelect
        }
    }

    NumberAnimation {
        id: opening
        target: slide
        property: "y"
        from: -control.bodyHeight
        to: 0
        duration: control.slideDuration
        easing.type: Easing.OutQuad
        onStarted: control.listOpened()
        onStopped: control.isSelect = true
    }

    NumberAnimation {
        id: closing
        target: slide
        property: "y"
        from: 0
        to: -control.bodyHeight
        duration: control.slideDuration
        easing.type: Easing.OutQuad
        onStarted: control.refocusAfterClose = control.holdsKeyboardFocus()
        onStopped: {
            control.isSelect = false
            control.listClosed()
            if (control.refocusAfterClose)
                control.forceActiveFocus(Qt.TabFocusReason)
            control.refocusAfterClose = false
        }
    }
}
