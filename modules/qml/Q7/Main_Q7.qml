import QtQuick 2.15
import "../common"

// The mouse's part of the scene: page area with the four device pages, function menu and
// profile menu.
Item {
    id: mainItem_Q7
    width: 1000
    height: 600

    property var _ProductLayoutStringList: []
    property int lastPressKeyCode: 0
    property var deviceApConfig: []

    signal msg_KB(bool isDown, int usbCode)

    readonly property bool isSettingsOpen: upItem.isGlobalSettingSelect

    function initUI() {
        deviceApConfig = ui_View.loadDeviceApConfig()
        _Page_Keydefine.initUI()
        _Page_Macro.initUI()
        _Page_Color.initUI(deviceApConfig)
        _Page_Sensor.initUI()
    }

    function playOnPowerOn() {
        pfItem.visible = true
        fnItem.visible = true
        _fkPage.visible = true
        _fkPage.curID = fnItem.currentIndex
        pfItem.x = 1000
        fnItem.x = -150
        menusInAnimation.restart()
    }

    function setSkin() {
        fnItem.setSkin()
    }

    function translateStrings(code) {
        _ProductLayoutStringList = ui_View.getProductLayoutStrings_Q7(code)
        _Page_Keydefine.translateStrings()
        _Page_Macro.translateStrings()
        _Page_Color.translateStrings()
        fnItem.translateStrings()
        pfItem.translateStrings()
    }

    // The pages re-read the slot after a profile change, LOAD or RESET of the current slot.
    function refreshProfile(row) {
        ui_View.ui_02H_SetCurrentProfile(row)
        _Page_Keydefine.initUI()
        _Page_Color.refreshUI()
        _Page_Sensor.initUI()
    }

    Connections {
        target: mainIten
        function onMsg_KB(isDown, usbCode) {
            if (isDown)
                mainItem_Q7.lastPressKeyCode = usbCode
            mainItem_Q7.msg_KB(isDown, usbCode)
        }
    }

    // Page area. The entering page comes from the right (content x -2 x 759 to 0).
    Flickable {
        id: _fkPage
        objectName: "pageArea"
        x: 171
        y: 96
        width: 759
        height: 442
        interactive: false
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: 759
        contentHeight: 442
        visible: false
        z: _Page_Sensor.z
        enabled: !mainItem_Q7.isSettingsOpen
        opacity: 0.2 + 0.8 * enabled

        property int curID: -1
        property int tmpIndex: -1

        function show(index) {
            ui_View.playMedia_Index(0x02)
            if (animPageOut.running) {
                tmpIndex = index
                animPageOut.complete()
            } else if (animPageIn.running) {
                // tmpIndex follows as well, so that it keeps naming the page shown.
                tmpIndex = index
                curID = index
                animPageIn.complete()
            } else if (index < 0) {
                tmpIndex = index
                animPageOut.restart()
            } else if (tmpIndex < 0) {
                tmpIndex = index
                curID = index
                animPageIn.restart()
            } else {
                tmpIndex = index
                animPageOut.restart()
            }
        }

        NumberAnimation {
            id: animPageIn
            objectName: "animPageIn"
            target: _fkPage
            property: "contentX"
            from: -2 * 759
            to: 0
            duration: 0.5 * animation_speed
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: animPageOut
            objectName: "animPageOut"
            target: _fkPage
            property: "contentX"
            from: 0
            to: -2 * 759
            duration: 0.5 * animation_speed
            easing.type: Easing.InCubic
            onStopped: {
                _fkPage.curID = _fkPage.tmpIndex
                if (_fkPage.tmpIndex >= 0)
                    animPageIn.restart()
            }
        }

        Page_Keydefine {
            id: _Page_Keydefine
            objectName: "_Page_Keydefine"
            y: 46
            visible: _fkPage.curID === 0
        }
        Page_Macro {
            id: _Page_Macro
            objectName: "_Page_Macro"
            y: 46
            visible: _fkPage.curID === 1
        }
        Page_Color {
            id: _Page_Color
            objectName: "_Page_Color"
            y: 46
            visible: _fkPage.curID === 2
        }
        Page_Sensor {
            id: _Page_Sensor
            objectName: "_Page_Sensor"
            y: 46
            visible: _fkPage.curID === 3
        }
    }

    Menu_Func {
        id: fnItem
        objectName: "fnItem"
        x: 8
        y: 180
        visible: false
        currentIndex: -1
        enabled: !mainItem_Q7.isSettingsOpen
        opacity: 0.2 + 0.8 * enabled
        onIndexChanged_btn: function(currentIndex) { _fkPage.show(currentIndex) }
    }

    Menu_Prof {
        id: pfItem
        objectName: "pfItem"
        x: 1000 - width - 8
        y: 95
        visible: false
        enabled: !mainItem_Q7.isSettingsOpen && _fkPage.curID !== 1
        opacity: 0.2 + 0.8 * enabled
        onIndexChanged_btn: function(currentIndex) { mainItem_Q7.refreshProfile(currentIndex) }
    }

    ParallelAnimation {
        id: menusInAnimation
        objectName: "menusInAnimation"
        NumberAnimation { target: pfItem; property: "x"; to: 1000 - pfItem.width - 8; duration: animation_speed; easing.type: Easing.OutElastic }
        NumberAnimation { target: fnItem; property: "x"; to: 8; duration: animation_speed; easing.type: Easing.OutElastic }
        onStopped: {
            _fkPage.curID = fnItem.currentIndex
            _fkPage.tmpIndex = _fkPage.curID
            animPageIn.restart()
        }
    }
}
