import QtQuick 2.15
import "Texts.js" as Texts
import "../common"

// Top bar: settings button on the left, connection state and close button on the right.
Item {
    id: menuUp
    property bool isGlobalSettingSelect: false
    // The settings panel holds changes not stored yet: a dot on the settings button says so.
    property bool settingsUnapplied: false
    signal btnClicked(int btnIndex)

    width: barPicture.width + 16
    height: barPicture.height + 16

    function focusSettings() {
        settingsButton.forceActiveFocus(Qt.TabFocusReason)
    }

    function openSettings() {
        ui_View.playMedia_Index(0x02)
        btnClicked(0)
    }

    Image {
        id: barPicture
        anchors.centerIn: parent
        source: mainIten.laterPicture(sourceListUpContainer)

        Image {
            id: settingsButton
            objectName: "settingsButton"
            x: 5
            y: -3
            source: mainIten.laterPicture((menuUp.isGlobalSettingSelect || settingsArea.containsMouse)
                                          ? sourceAS1 : sourceAS0)
            Accessible.role: Accessible.Button
            Accessible.name: Texts.get(globalSetting_stringList, 133, "Settings")
            Accessible.checkable: true
            Accessible.checked: menuUp.isGlobalSettingSelect
            Accessible.description: menuUp.settingsUnapplied
                ? Texts.get(globalSetting_stringList, 197, "Holds changes not applied") : ""
            Accessible.onPressAction: menuUp.openSettings()
            Rectangle {
                objectName: "unappliedDot"
                visible: menuUp.settingsUnapplied
                x: parent.width - 4
                y: parent.height - 9
                width: 7
                height: 7
                radius: 3.5
                color: globalSetting_color
            }
            MouseArea {
                id: settingsArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: menuUp.openSettings()
            }
        }

        ConnectionIndicator {
            id: connectionIndicator
            objectName: "connectionIndicator"
            // Below the bar, where no drawn line crosses the text.
            anchors.right: closeButton.right
            anchors.top: parent.bottom
            anchors.topMargin: 6
            connection: connectionState
        }

        Button_2state {
            id: closeButton
            objectName: "closeButton"
            x: barPicture.width - width - 5
            y: -3
            source0: mainIten.laterPicture(sourceAM0)
            source1: mainIten.laterPicture(sourceAM1)
            accessibleName: Texts.get(globalSetting_stringList, 196, "Close")
            onClicked: menuUp.btnClicked(1)
        }
    }
}
