import QtQuick 2.15

// One entry of the value menu of ButtonGroupPro_8: `value`, or "×" for none. The entry of the
// value the edited cell holds (`current`) has a heavy frame; the one under the pointer is
// washed.
Rectangle {
    id: entry

    property int value: 0
    property int index: -1
    property bool current: false
    readonly property string text: value > 0 ? String(value) : "×"
    readonly property color tint: area.containsMouse || current ? mainIten.globalSetting_color
                                                                : mainIten.globalSetting_color_enable

    signal clicked()

    width: 46
    height: 16
    radius: 3
    color: "#FF000000"
    border.width: current ? 2 : 1
    border.color: tint

    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.onPressAction: clicked()

    HoverMark {
        objectName: "hoverMark"
        radius: entry.radius
        shown: area.containsMouse && !entry.current
    }

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: entry.text
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: 11
        font.bold: entry.current
        color: entry.tint
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: entry.clicked()
    }
}
