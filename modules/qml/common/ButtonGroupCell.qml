import QtQuick 2.15

// One cell of a button group: the group's cell picture, lit while current and washed while
// hovered, with a centred label in the highlight colour. It reports a click as `activated`.
Image {
    id: cell

    property string label: ""
    property bool current: false
    property string accessibleName: label
    property int labelSize: mainIten.globalSetting_size
    readonly property bool hovered: area.containsMouse

    signal activated()

    width: implicitWidth > 0 ? implicitWidth : 74
    height: implicitHeight > 0 ? implicitHeight : 18
    source: current ? mainIten.sourceBtnGroup_FILLER_1 : mainIten.sourceBtnGroup_FILLER_0

    Accessible.role: Accessible.RadioButton
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: current
    Accessible.onPressAction: activated()

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: cell.label
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: cell.labelSize
        color: mainIten.globalSetting_color
    }

    HoverMark {
        objectName: "hoverMark"
        shown: cell.hovered && !cell.current
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: cell.activated()
    }
}
