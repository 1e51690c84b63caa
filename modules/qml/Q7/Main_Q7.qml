import QtQuick 2.15
import "../basic/Texts.js" as Texts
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
    // A page not made yet holds nothing the user changed.
    readonly property var unappliedPages: [_Page_Keydefine, _Page_Color, _Page_Sensor].filter(
        function(page) { return !!page && page.hasUnapplied === true })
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
        var text = Texts.get(globalSetting_stringList, 202,
                             "%1 holds changes that are not applied yet (%2). %3")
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

    // The four pages by their published names; null until made (see page()).
    readonly property Item _Page_Keydefine: keydefineLoader.item
    readonly property Item _Page_Macro: macroLoader.item
    readonly property Item _Page_Color: colorLoader.item
    readonly property Item _Page_Sensor: sensorLoader.item
    readonly property var pageLoaders: [keydefineLoader, macroLoader, colorLoader, sensorLoader]
    // Set by initUI(): from then on a page is initialised as soon as it is made.
    property bool uiStarted: false

    // Only what the start-up sequence shows is made with the scene. Each page is made the
    // first time it is needed (shown, reset or applied by the bottom bar), or earlier in the
    // background once the start-up sequence has ended (see pagePreloader), so a page is
    // ready before the user asks for it and the first frame waits for none of them.

    // Page `index` (0 KEY .. 3 SENSOR), made now if it does not exist yet.
    function page(index) {
        var loader = pageLoaders[index]
        if (!loader)
            return null
        if (loader.status !== Loader.Ready) {
            // Completes a page already being made in the background at once.
            loader.asynchronous = false
            loader.active = true
        }
        return loader.item
    }

    // The pages made so far, in page order.
    // Starts making page `index` in the background when it does not exist yet.
    function preparePage(index) {
        var loader = pageLoaders[index]
        if (loader && !loader.active) {
            loader.asynchronous = true
            loader.active = true
        }
    }

    function madePages() {
        var made = []
        for (var i = 0; i < pageLoaders.length; ++i) {
            if (pageLoaders[i].status === Loader.Ready)
                made.push(pageLoaders[i].item)
        }
        return made
    }

    // A page made after the start calls catches up with what they did: its texts, then
    // its values.
    function pageMade(index) {
        var made = pageLoaders[index].item
        made.objectName = ["_Page_Keydefine", "_Page_Macro", "_Page_Color", "_Page_Sensor"][index]
        made.y = 46
        made.visible = Qt.binding(function() { return _fkPage.curID === index })
        // Screen readers and UI automation read the tree before the page was there.
        if (typeof ui_View !== "undefined" && typeof ui_View.announceNewItem === "function")
            ui_View.announceNewItem(pageLoaders[index].item)
        if (pagePreloader.started)
            pagePreloader.restart()
        if (!uiStarted)
            return
        made.translateStrings()
        initPage(index)
    }

    function initPage(index) {
        if (index === 2)
            _Page_Color.initUI(deviceApConfig)
        else
            pageLoaders[index].item.initUI()
    }

    function initUI() {
        uiStarted = true
        deviceApConfig = ui_View.loadDeviceApConfig()
        for (var i = 0; i < pageLoaders.length; ++i) {
            if (pageLoaders[i].status === Loader.Ready)
                initPage(i)
        }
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
        var made = madePages()
        for (var i = 0; i < made.length; ++i)
            made[i].translateStrings()
        fnItem.translateStrings()
        pfItem.translateStrings()
    }

    // The pages re-read the slot after a profile change, LOAD or RESET of the current slot.
    // A page not made yet reads it when it is made.
    function refreshProfile(row) {
        ui_View.ui_02H_SetCurrentProfile(row)
        if (_Page_Keydefine)
            _Page_Keydefine.initUI()
        if (_Page_Color)
            _Page_Color.refreshUI()
        if (_Page_Sensor)
            _Page_Sensor.initUI()
    }

    // ALL RESET and ALL SAVE reach every page, made or not: a page made only now missed
    // the signal (it connected after it was sent) and takes it here.
    function totalButton(apply) {
        for (var i = 0; i < pageLoaders.length; ++i) {
            if (pageLoaders[i].status === Loader.Ready)
                continue
            var made = page(i)
            if (made && made.followsTotalButtons) {
                if (apply)
                    made.pageApply()
                else
                    made.pageReset()
            }
        }
    }

    Connections {
        target: downItem
        function onBtnTotalResetClicked() { mainItem_Q7.totalButton(false) }
        function onBtnTotalApplyClicked() { mainItem_Q7.totalButton(true) }
    }

    // Makes the pages not made yet one after the other in the background, each over
    // several frames, starting once the start-up sequence has ended.
    Timer {
        id: pagePreloader
        objectName: "pagePreloader"
        interval: 200
        // Set when the start-up sequence ends.
        property bool started: false
        onTriggered: {
            for (var i = 0; i < mainItem_Q7.pageLoaders.length; ++i) {
                var loader = mainItem_Q7.pageLoaders[i]
                if (!loader.active) {
                    loader.asynchronous = true
                    loader.active = true
                    if (loader.status === Loader.Ready)
                        restart()
                    return
                }
                if (loader.status === Loader.Loading)
                    return
            }
        }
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
        z: _Page_Sensor ? _Page_Sensor.z : 0
        enabled: !mainItem_Q7.isSettingsOpen
        opacity: 0.2 + 0.8 * enabled

        property int curID: -1
        property int tmpIndex: -1

        // The page that slides in must exist by then; one asked for while another slides
        // out is made in the background meanwhile.
        onCurIDChanged: if (curID >= 0) mainItem_Q7.page(curID)

        function show(index) {
            ui_View.playMedia_Index(0x02)
            mainItem_Q7.preparePage(index)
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

        // The pages are made when first needed (see page()); each is kept once made, so
        // it keeps its state while hidden. Named by file, not by type, so that not even a
        // page's type is loaded before the page is needed.
        Loader {
            id: keydefineLoader
            objectName: "keydefineLoader"
            active: false
            source: "Page_Keydefine.qml"
            onLoaded: mainItem_Q7.pageMade(0)
        }
        Loader {
            id: macroLoader
            objectName: "macroLoader"
            active: false
            source: "Page_Macro.qml"
            onLoaded: mainItem_Q7.pageMade(1)
        }
        Loader {
            id: colorLoader
            objectName: "colorLoader"
            active: false
            source: "Page_Color.qml"
            onLoaded: mainItem_Q7.pageMade(2)
        }
        Loader {
            id: sensorLoader
            objectName: "sensorLoader"
            active: false
            source: "Page_Sensor.qml"
            onLoaded: mainItem_Q7.pageMade(3)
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
        unapplied: [unappliedPages.indexOf(_Page_Keydefine) >= 0, false,
                    unappliedPages.indexOf(_Page_Color) >= 0, unappliedPages.indexOf(_Page_Sensor) >= 0]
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
                          Texts.get(globalSetting_stringList, 203, "%1 reset to the default profile")
                              .arg(mainItem_Q7.profileLabel(row)),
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
            pagePreloader.started = true
            pagePreloader.restart()
        }
    }
}
