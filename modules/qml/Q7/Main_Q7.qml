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
    // The pages whose APPLY would send something the mouse does not have yet.
    readonly property var unappliedPages: [_Page_Keydefine, _Page_Color, _Page_Sensor].filter(
        function(page) { return page.hasUnapplied })
    readonly property bool hasUnapplied: unappliedPages.length > 0

    function profileLabel(row) {
        return "P" + (row < 9 ? "0" : "") + (row + 1)
    }

    // Before an action that would drop what the pages hold but have not applied: asks the
    // user to apply it, discard it or cancel the action. True when the action may go on.
    function settleUnapplied(actionText) {
        if (!hasUnapplied)
            return true
        var names = unappliedPages.map(function(page) { return page.label })
        var text = qsTr("%1 holds changes that are not applied yet (%2). %3")
            .arg(profileLabel(pfItem.currentIndex)).arg(names.join(", ")).arg(actionText)
        var answer = ui_View.askUnapplied(text)
        if (answer === 0) {
            applyUnapplied()
            return true
        }
        return answer === 1
    }

    // APPLY of every page that holds something not applied, under one lock.
    function applyUnapplied() {
        var pages = unappliedPages
        if (pages.length === 0)
            return
        mainIten.setProtectUI(2000)
        for (var i = 0; i < pages.length; ++i)
            pages[i].pageApply()
    }

    // ALL RESET changes the current slot (the values it sends are stored) and the macro
    // bindings it releases; both are kept so that it can be taken back.
    function keepTotalReset() {
        return ui_View.keepForUndo(pfItem.currentIndex, true)
    }

    // Puts back the slot and the macro files as they were before ALL RESET, shows them, and
    // sends the mouse what ALL RESET had sent: the DPI stages and both sets of colours.
    function undoTotalReset() {
        mainIten.setProtectUI(800)
        if (!ui_View.undoLastAction())
            return
        refreshProfile(pfItem.currentIndex)
        _Page_Sensor.sendDpiSet()
        _Page_Sensor.sendColors()
        _Page_Color.sendColors()
        _Page_Keydefine.refreshMacroFiles()
        _Page_Macro.refreshMacroFiles()
    }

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
        unapplied: [_Page_Keydefine.hasUnapplied, false, _Page_Color.hasUnapplied, _Page_Sensor.hasUnapplied]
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
        leaveGuard: mainItem_Q7.settleUnapplied
        unappliedRow: mainItem_Q7.hasUnapplied ? currentIndex : -1
        onIndexChanged_btn: function(currentIndex) { mainItem_Q7.refreshProfile(currentIndex) }
        // ALL RESET's undo would put back and send the slot it was given for.
        onCurrentIndexChanged: undoBar.withdraw("totalReset")
        onSlotReset: function(row) {
            undoBar.offer("profileReset",
                          qsTr("%1 reset to the default profile").arg(mainItem_Q7.profileLabel(row)),
                          function() {
                              if (ui_View.undoLastAction() && row === pfItem.currentIndex)
                                  mainItem_Q7.refreshProfile(row)
                          })
        }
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
