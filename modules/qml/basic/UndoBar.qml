import QtQuick 2.15
import "Texts.js" as Texts

// Offers to take back the action that just happened (ALL RESET, a profile's RESET, a macro's
// delete) for `seconds`: a line saying what happened and an UNDO button. offer() shows it
// for one action; a newer offer, the time running out or withdraw() take the offer away.
Rectangle {
    id: bar
    property int seconds: 10
    property string message: ""
    // What the offer is for ("totalReset", "profileReset", "macroDelete").
    property string kind: ""
    // Run by UNDO: puts the files back and shows them.
    property var undoAction: null
    readonly property bool offered: undoAction !== null

    function offer(what, text, action) {
        ui_View.sealUndo()
        kind = what
        message = text
        undoAction = action
        countdown.restart()
    }

    // Takes the offer away; given a kind, only an offer of that kind.
    function withdraw(what) {
        if (what !== undefined && what !== kind)
            return
        countdown.stop()
        if (offered)
            ui_View.dropUndo()
        undoAction = null
    }

    function undo() {
        if (!offered)
            return
        var action = undoAction
        countdown.stop()
        undoAction = null
        ui_View.playMedia_Index(0x04)
        action()
    }

    visible: offered
    width: row.width + 24
    height: 30
    radius: 4
    color: "#d0101010"
    border.color: globalSetting_color
    border.width: 1

    Accessible.role: Accessible.Notification
    Accessible.name: message

    Timer {
        id: countdown
        objectName: "undoCountdown"
        interval: bar.seconds * 1000
        onTriggered: bar.withdraw(undefined)
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 14
        Text {
            textFormat: Text.PlainText
            objectName: "undoMessage"
            anchors.verticalCenter: parent.verticalCenter
            text: bar.message
            color: globalSetting_color
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
        }
        Text {
            id: undoButton
            textFormat: Text.PlainText
            objectName: "undoButton"
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.get(globalSetting_stringList, 206, "UNDO")
            color: undoArea.containsMouse ? globalSetting_color : globalSetting_color_enable
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            font.bold: true
            font.underline: undoArea.containsMouse
            Accessible.role: Accessible.Button
            Accessible.name: Texts.get(globalSetting_stringList, 207, "Undo")
            Accessible.onPressAction: bar.undo()
            MouseArea {
                id: undoArea
                anchors.fill: parent
                anchors.margins: -6
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: bar.undo()
            }
        }
    }
}
