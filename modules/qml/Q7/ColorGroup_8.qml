import QtQuick 2.15
import "../basic/Texts.js" as Texts
import "../common"
import "../basic"

// Eight colours in a 4 x 2 grid of cells, a colour strip and R, G, B number fields. In
// eight-colour mode (`isCompat8Color`) each entry holds a colour number into `color8_RGB`
// and the strip and the fields are hidden. Every change the user makes to a colour is
// reported as `clicked(index)`; choosing an entry reports nothing. The owner sends.
Item {
    id: colorGroup

    property alias currentIndex: cellGrid.currentIndex
    property alias modColors: colorList
    property bool isCompat8Color: false
    property int maxStage: 8
    // What the number fields hold.
    readonly property alias fieldValues: _fields.values
    // The accessible names of the cells are this word and the entry number from 1.
    property string cellName: Texts.get(globalSetting_stringList, 195, "Colour")
    readonly property var color8_RGB: [255, 0, 0,   0, 255, 0,   0, 0, 255,   255, 0, 255,
                                       0, 255, 255,   255, 255, 0,   255, 255, 255,   255, 127, 0]

    signal clicked(int index)
    signal setTextInputFocus(bool isFocus)

    function setColor8_Id(index, id) {
        if (index >= 0 && index < colorList.count)
            colorList.setProperty(index, "color8_Id", id)
    }
    function setCurIndex(index) {
        cellGrid.currentIndex = index
        var c = colorList.get(index)
        if (c)
            setRGB(3, c.clrR, c.clrG, c.clrB)
    }
    function getCurIndex() { return cellGrid.currentIndex }

    // source 1: the colour strip, 2: the number fields, 3: an entry was chosen, any other:
    // from outside (fields and entry, no signal).
    function setRGB(source, r, g, b) {
        if (source !== 2)
            _fields.setValues(r, g, b)
        if (source !== 3 && currentIndex >= 0 && currentIndex < 8)
            colorList.set(currentIndex, { "clrR": r, "clrG": g, "clrB": b })
        if (source === 1 || source === 2)
            clicked(currentIndex)
    }

    // The colour entry i shows, as [r, g, b].
    function shownRGB(i) {
        var c = colorList.get(i)
        if (isCompat8Color) {
            var k = Math.max(0, Math.min(7, c.color8_Id)) * 3
            return color8_RGB.slice(k, k + 3)
        }
        return [c.clrR, c.clrG, c.clrB]
    }

    // Lists the owners send: 24 numbers (red, green, blue per entry) or 8 colour numbers.
    function rgbList() {
        var list = []
        for (var i = 0; i < colorList.count; ++i) {
            var c = colorList.get(i)
            list.push(c.clrR, c.clrG, c.clrB)
        }
        return list
    }
    function color8List() {
        var list = []
        for (var i = 0; i < colorList.count; ++i)
            list.push(colorList.get(i).color8_Id)
        return list
    }
    // Takes 24 numbers (red, green, blue per entry); another length changes nothing.
    function setRgbList(list) {
        if (!list || list.length !== 24)
            return false
        for (var i = 0; i < 8; ++i)
            colorList.set(i, { "clrR": Number(list[3 * i]), "clrG": Number(list[3 * i + 1]),
                               "clrB": Number(list[3 * i + 2]) })
        return true
    }
    // Takes 8 colour numbers; another length changes nothing.
    function setColor8List(list) {
        if (!list || list.length !== 8)
            return false
        for (var i = 0; i < 8; ++i)
            setColor8_Id(i, Number(list[i]))
        return true
    }

    function chooseCell(index) {
        if (!enabled || index >= maxStage)
            return
        setCurIndex(index)
    }

    function cellAt(index) { return cells.itemAt(index) }

    width: base.width
    height: isCompat8Color ? base.height : strip.y + strip.height
    opacity: enabled ? 1.0 : 0.2

    Accessible.role: Accessible.Grouping
    Accessible.name: cellName

    onSetTextInputFocus: function(isFocus) { if (!isFocus) _fields.commit() }

    ListModel {
        id: colorList
        ListElement { clrR: 255; clrG: 0; clrB: 0; color8_Id: 0 }
        ListElement { clrR: 0; clrG: 0; clrB: 255; color8_Id: 1 }
        ListElement { clrR: 0; clrG: 255; clrB: 0; color8_Id: 2 }
        ListElement { clrR: 255; clrG: 0; clrB: 255; color8_Id: 3 }
        ListElement { clrR: 255; clrG: 255; clrB: 0; color8_Id: 4 }
        ListElement { clrR: 0; clrG: 255; clrB: 255; color8_Id: 5 }
        ListElement { clrR: 255; clrG: 255; clrB: 255; color8_Id: 6 }
        ListElement { clrR: 0; clrG: 0; clrB: 0; color8_Id: 7 }
    }

    Image {
        id: base
        source: mainIten.sourceBtnGroup_8_BASE
        width: implicitWidth > 0 ? implicitWidth : 312
        height: implicitHeight > 0 ? implicitHeight : 50
    }

    Item {
        id: cellGrid
        property int currentIndex: 0
        x: 3
        y: 8
        width: 4 * 77
        height: 2 * 19

        Repeater {
            id: cells
            model: colorList
            delegate: Image {
                id: cell
                readonly property bool used: index < colorGroup.maxStage
                readonly property bool current: index === cellGrid.currentIndex
                x: (index % 4) * 77
                y: Math.floor(index / 4) * 19
                width: 77
                height: 19
                fillMode: Image.Pad
                source: current ? mainIten.sourceBtnGroup2_FILLER_1 : mainIten.sourceBtnGroup2_FILLER_0

                Accessible.role: Accessible.Button
                Accessible.name: colorGroup.cellName + " " + (index + 1)
                Accessible.checkable: true
                Accessible.checked: current
                Accessible.onPressAction: colorGroup.chooseCell(index)

                Rectangle {
                    objectName: "bar"
                    anchors.centerIn: parent
                    width: 65
                    height: 6
                    color: {
                        if (!cell.used)
                            return "transparent"
                        // Read the roles so that the bar follows every change of the entry.
                        var rgb = colorGroup.isCompat8Color
                                  ? colorGroup.color8_RGB.slice(3 * color8_Id, 3 * color8_Id + 3)
                                  : [clrR, clrG, clrB]
                        return Qt.rgba(rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, 1)
                    }
                }
                HoverMark {
                    objectName: "hoverMark"
                    shown: cellArea.containsMouse && !cell.current
                }
                MouseArea {
                    id: cellArea
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: cell.used
                    onClicked: colorGroup.chooseCell(index)
                }
            }
        }
    }

    ColorStrip {
        id: strip
        objectName: "groupStrip"
        y: base.height + 16
        width: 200
        visible: !colorGroup.isCompat8Color
        onPicked: function(r, g, b) { colorGroup.setRGB(1, r, g, b) }
    }

    RgbFields {
        id: _fields
        objectName: "rgbFields"
        fieldNamePrefix: "groupField"
        columns: 1
        x: strip.x + strip.width + 10
        anchors.verticalCenter: strip.verticalCenter
        visible: !colorGroup.isCompat8Color
        values: [255, 255, 255]
        onCommitted: function(r, g, b) { colorGroup.setRGB(2, r, g, b) }
    }
}
