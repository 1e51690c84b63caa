import QtQuick 2.15
import "../Q7"

// The parts of the scene that the start-up sequence's first frame does not show, in stacking
// order: the background, the mouse's page area and menus, the decorations, the bars, the undo
// offer, the busy panel and the key tables. The root makes them (main.qml, sceneLoader) and
// gives the other documents each part by the name of its id here.
Item {
    readonly property Item busyPart: protectUIItem
    readonly property Item environmentPart: envItem
    readonly property Item mousePart: main_Q7
    readonly property Item decorationPart: envDecorationItem
    readonly property Item bottomBarPart: downItem
    readonly property Item undoPart: undoBar
    readonly property Item topBarPart: upItem
    readonly property Item keyTablesPart: _KeyCodeString

    Environment {
        id: envItem
        objectName: "envItem"
        opacity: 0
    }

    Main_Q7 {
        id: main_Q7
        objectName: "main_Q7"
    }

    Environment_Decoration {
        id: envDecorationItem
        objectName: "envDecorationItem"
        opacity: 0
    }

    Menu_Down {
        id: downItem
        objectName: "downItem"
        x: 0
        y: 600
        enabled: !upItem.isGlobalSettingSelect
        opacity: 0.2 + 0.8 * enabled
    }

    UndoBar {
        id: undoBar
        objectName: "undoBar"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 600 - downItem.height - height - 4
        z: 50
    }

    Menu_Up {
        id: upItem
        objectName: "upItem"
        x: 0
        y: -600
        settingsUnapplied: !!_Page_Globalsetting && _Page_Globalsetting.hasUnapplied
        onBtnClicked: function(btnIndex) {
            if (btnIndex === 0)
                isGlobalSettingSelect = !isGlobalSettingSelect
            else if (btnIndex === 1)
                mainIten.requestClose()
        }
        onIsGlobalSettingSelectChanged: {
            if (isGlobalSettingSelect)
                _fkGlobalsetting.show()
            else
                _fkGlobalsetting.close()
        }
    }

    BusyIndicator {
        id: protectUIItem
        objectName: "protectUIItem"
        anchors.centerIn: parent
        z: 99
    }

    KeyCodeString {
        id: _KeyCodeString
        objectName: "_KeyCodeString"
    }
}
