import QtQuick 2.15
import "../basic/Texts.js" as Texts
import "../common"

// A pointer setting of the sensor page: its title and an 11-step slider below it. When the
// desktop has no place for the setting (`unapplied`), a marker after the title says so on
// hover: the value is kept with the profile but does not change the desktop.
Column {
    property alias stringIndex: title.stringIndex
    property bool unapplied: false
    readonly property alias slider: slider11
    x: 45
    Row {
        spacing: 6
        GroupTitle { id: title }
        Text {
            textFormat: Text.PlainText
            id: marker
            objectName: "unappliedMarker"
            visible: unapplied
            text: "\u26A0"
            font.pixelSize: globalSetting_size
            color: globalSetting_color_disable
            Accessible.role: Accessible.StaticText
            Accessible.name: hint.text
            MouseArea {
                id: markerArea
                anchors.fill: parent
                anchors.margins: -3
                hoverEnabled: true
            }
        }
    }
    Slider_11 {
        id: slider11
        accessibleName: title.text
        showsValue: true
    }
    // The hover text, drawn over what follows the group.
    Rectangle {
        visible: marker.visible && markerArea.containsMouse
        z: 10
        width: hint.implicitWidth + 12
        height: hint.implicitHeight + 8
        color: "#E0101418"
        border.color: globalSetting_color_disable
        Text {
            textFormat: Text.PlainText
            id: hint
            x: 6
            y: 4
            text: Texts.get(globalSetting_stringList, 130,
                           "Kept with the profile, but this desktop has no setting for it.")
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            color: globalSetting_color_enable
        }
    }
}
