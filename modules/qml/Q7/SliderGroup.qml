import QtQuick 2.15
import "../common"

// A pointer setting of the sensor page: its title and an 11-step slider below it.
Column {
    property alias stringIndex: title.stringIndex
    readonly property alias slider: slider11
    x: 45
    GroupTitle { id: title }
    Slider_11 {
        id: slider11
        accessibleName: title.text
    }
}
