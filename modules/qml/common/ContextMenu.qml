import QtQuick 2.15

// A context menu: a column of text entries, 20 px high and at least 45 px wide, on a dark
// backdrop. open() fades it in (1.5 x A, OutExpo); choosing an entry first starts the fade-out
// (A, OutExpo, always run to its end, then hidden) and then reports the entry. While it fades
// out it takes no clicks, so an entry acts once.
Rectangle {
    id: menu

    property var texts: []
    // Entry i is named entryPrefix + i, so a test finds it.
    property string entryPrefix: "contextEntry"
    property string accessibleName: ""

    signal entryChosen(int index)

    function open(atX, atY) {
        animOut.stop()
        animIn.stop()
        x = atX
        y = atY
        visible = true
        animIn.restart()
    }

    function close() {
        animIn.stop()
        animOut.restart()
    }

    function choose(index) {
        close()
        entryChosen(index)
    }

    visible: false
    opacity: 0
    width: Math.max(45, 12 + Math.max.apply(null, texts.map(function(t) {
        return metrics.advanceWidth(t) })))
    height: entries.height
    // Dark enough to read over what it covers.
    color: "#E0000000"
    border.width: 1
    border.color: mainIten.globalSetting_color_enable
    enabled: !animOut.running
    z: 1

    Accessible.role: Accessible.PopupMenu
    Accessible.name: accessibleName

    FontMetrics {
        id: metrics
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
    }

    Column {
        id: entries
        Repeater {
            model: menu.texts
            delegate: Item {
                objectName: menu.entryPrefix + index
                width: menu.width
                height: 20
                Accessible.role: Accessible.MenuItem
                Accessible.name: modelData
                Accessible.onPressAction: menu.choose(index)
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: modelData
                    color: entryArea.containsMouse ? mainIten.globalSetting_color
                                                   : mainIten.globalSetting_color_enable
                    font.family: mainIten.globalSetting_fontFamily
                    font.pixelSize: mainIten.globalSetting_size
                }
                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: menu.choose(index)
                }
            }
        }
    }

    NumberAnimation {
        id: animIn
        target: menu
        property: "opacity"
        from: 0
        to: 1
        duration: 1.5 * mainIten.animation_speed
        easing.type: Easing.OutExpo
    }
    NumberAnimation {
        id: animOut
        target: menu
        property: "opacity"
        from: 1
        to: 0
        duration: mainIten.animation_speed
        easing.type: Easing.OutExpo
        onStopped: menu.visible = false
    }
}
