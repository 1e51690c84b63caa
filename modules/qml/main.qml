import QtQuick 2.15
import "basic/Texts.js" as Texts
import "./basic"

// Root of the scene. The view host calls initUI() and then run() once the device check has
// accepted a mouse; the input capture calls detectKeyboard() and detectMouse(); the window
// controller calls setProtectUI(). The names ui_View, ui_Ctl and hid are published only
// after this document has loaded, so nothing here touches them before initUI().
Item {
    id: mainIten
    width: 1000
    height: 600
    // Shown by run(). When the program makes the parts after the first frame, the scene
    // shows from the window's first frame on: until run() it shows what the start-up
    // sequence's first frame shows (the logo at opacity 0), so the window is painted once
    // for its first frame rather than hidden and then again.
    visible: typeof sceneAfterFirstFrame !== "undefined" && sceneAfterFirstFrame

    // The global settings panel, once made and started (see settingsPanel()); null before.
    readonly property Item _Page_Globalsetting: settingsLoader.started ? settingsLoader.item : null
    // Globals every document reads by name. The settings panel owns their values; until it
    // is made, the stored configuration read at start stands in for it.
    readonly property QtObject globalSettings: _Page_Globalsetting ? _Page_Globalsetting : startSettings
    property int globalSetting_size: globalSettings._Size
    property color globalSetting_color: globalSettings._Color
    property color globalSetting_color_enable: globalSettings._ColorEnable
    property color globalSetting_color_disable: globalSettings._ColorDisable
    property int animation_speed: globalSettings._AnimationSpeed
    property var globalSetting_stringList: globalSettings._StringList
    property string globalSetting_fontFamily: globalSettings._FontFamily
    property string globalSetting_url: globalSettings._Url
    property int skin_No: globalSettings.skin_No
    property bool isCustomBackground: globalSettings.isCustomBackground
    property url sourceCustomBackground: ""

    // What the start-up sequence's first frames do not show (the background, the page area
    // and menus, the bars, the busy panel, the key tables) is one part of the scene, made
    // with it, or, when the program asks for that (sceneAfterFirstFrame), right after the
    // first frame: that frame shows the logo alone, at opacity 0, and needs none of it.
    // Other documents reach the parts by these names.
    readonly property Item sceneParts: sceneLoader.item
    readonly property Item protectUIItem: sceneParts ? sceneParts.busyPart : null
    readonly property Item envItem: sceneParts ? sceneParts.environmentPart : null
    readonly property Item main_Q7: sceneParts ? sceneParts.mousePart : null
    readonly property Item envDecorationItem: sceneParts ? sceneParts.decorationPart : null
    readonly property Item downItem: sceneParts ? sceneParts.bottomBarPart : null
    readonly property Item undoBar: sceneParts ? sceneParts.undoPart : null
    readonly property Item upItem: sceneParts ? sceneParts.topBarPart : null
    readonly property Item _KeyCodeString: sceneParts ? sceneParts.keyTablesPart : null
    // initUI() and run() asked for before the parts were made; done once they are.
    property bool initPending: false
    property bool runPending: false

    // Connection state of the backend; "absent" until the view host is published.
    readonly property string connectionState:
        (typeof ui_View !== "undefined" && ui_View) ? ui_View.connectionState : "absent"

    // The pictures of what the start-up sequence shows after its first steps (the background,
    // the decorations, the bars and the menus) are asked for half a step into it: the first
    // frame, which shows the logo alone, neither waits for their decoding nor shares the
    // processor with it. The logo, the first thing seen, is asked for with the parts of the
    // scene: on the first frame it is drawn at opacity 0, and reading a picture first loads
    // every image format plugin.
    property bool picturesWanted: false
    // `address` once the pictures are wanted, no picture before.
    function laterPicture(address) {
        return picturesWanted ? address : ""
    }

    // Image roles. Every address follows skin_No by binding.
    readonly property string skinFolder: "file:modules/img/skin" + skin_No
    property string sourceBackground: skinFolder + "/background.png"
    property string sourceFrameBackground: skinFolder + "/frame/frameBackground.png"
    // The two above in one picture, the frame drawn over the background.
    property string sourceFramedBackground: skinFolder + "/framedBackground.png"
    property string sourceDecoration1: skinFolder + "/frame/decoration1.png"
    property string sourceDecoration2: skinFolder + "/frame/decoration2.png"
    property string sourceListUpContainer: skinFolder + "/list_up/listUpContainer.png"
    property string sourceAS0: skinFolder + "/list_up/applicationSetting_0.png"
    property string sourceAS1: skinFolder + "/list_up/applicationSetting_1.png"
    property string sourceAM0: skinFolder + "/list_up/applicationMinimize_0.png"
    property string sourceAM1: skinFolder + "/list_up/applicationMinimize_1.png"
    property string sourceListDnContainer: skinFolder + "/list_dn/listDnContainer.png"
    property string sourceListFnBtn_0: skinFolder + "/list_fn/listFnBtn_0.png"
    property string sourceListFnBtn_1: skinFolder + "/list_fn/listFnBtn_1.png"
    property string sourceListPfContainer: skinFolder + "/list_pf/listPfContainer.png"
    property string sourceFW0: skinFolder + "/list_pf/profileFW_0.png"
    property string sourceFW1: skinFolder + "/list_pf/profileFW_1.png"
    property string sourceGlobalsettingBackground: skinFolder + "/list_center/globalsettingBackground.png"
    property string sourceFnCommonBackground: skinFolder + "/list_center/fnCommonBackground.png"
    property string sourceModel_Q7_KeyDefine: skinFolder + "/model_ms/model_Q7_KeyDefine.png"
    property string sourceModel_Q7_Color: skinFolder + "/model_ms/model_Q7_Color.png"
    property string sourceModel_Q7_Color_Unlit: skinFolder + "/model_ms/model_Q7_Color_unlit.png"
    readonly property string commonFolder: skinFolder + "/common/"
    property string sourceSlider: commonFolder + "slider_BASE.png"
    property string sourceSliderFiller0: commonFolder + "slider_FILLER_0.png"
    property string sourceSliderFiller1: commonFolder + "slider_FILLER_1.png"
    property string sourceSlider_11_BASE: commonFolder + "slider_11_BASE.png"
    property string sourceSlider_11_FILLER_0: commonFolder + "slider_11_FILLER_0.png"
    property string sourceSlider_11_FILLER_1: commonFolder + "slider_11_FILLER_1.png"
    property string sourceBtnGroup_4_BASE: commonFolder + "btnGroup_4_BASE.png"
    property string sourceBtnGroup_8_BASE: commonFolder + "btnGroup_8_BASE.png"
    property string sourceBtnGroup_FILLER_0: commonFolder + "btnGroup_FILLER_0.png"
    property string sourceBtnGroup_FILLER_1: commonFolder + "btnGroup_FILLER_1.png"
    property string sourceBtnGroup2_FILLER_0: commonFolder + "btnGroup2_FILLER_0.png"
    property string sourceBtnGroup2_FILLER_1: commonFolder + "btnGroup2_FILLER_1.png"
    property string sourceCHK0: commonFolder + "checkbox_0.png"
    property string sourceCHK1: commonFolder + "checkbox_1.png"
    property string sourceReset0: commonFolder + "reset_0.png"
    property string sourceReset1: commonFolder + "reset_1.png"
    property string sourceApply0: commonFolder + "apply_0.png"
    property string sourceApply1: commonFolder + "apply_1.png"
    property string sourceFram2btn: commonFolder + "fram_2btn.png"
    property string sourceAdd0: commonFolder + "add_0.png"
    property string sourceAdd1: commonFolder + "add_1.png"
    property string sourceDelete0: commonFolder + "delete_0.png"
    property string sourceDelete1: commonFolder + "delete_1.png"
    property string sourceRecord0: commonFolder + "record_0.png"
    property string sourceRecord1: commonFolder + "record_1.png"
    property string sourceStop0: commonFolder + "stop_0.png"
    property string sourceStop1: commonFolder + "stop_1.png"
    property string sourceSolidDelete0: commonFolder + "solid-delete_0.png"
    property string sourceSolidDelete1: commonFolder + "solid-delete_1.png"
    property string sourceSolidCut0: commonFolder + "solid-cut_0.png"
    property string sourceSolidCut1: commonFolder + "solid-cut_1.png"
    property string sourceSolidPaste0: commonFolder + "solid-paste_0.png"
    property string sourceSolidPaste1: commonFolder + "solid-paste_1.png"
    property string sourceSolidCopy0: commonFolder + "solid-copy_0.png"
    property string sourceSolidCopy1: commonFolder + "solid-copy_1.png"
    property string sourceBtnFileListFrame: commonFolder + "btnFileListFrame.png"
    property string sourceBtnFrame: commonFolder + "btnFrame.png"
    property string sourceFocusMark: commonFolder + "focusMark.png"
    property string sourceFilelist: commonFolder + "filelist_BASE.png"
    property string sourceLine: commonFolder + "draw_line.png"
    property string sourceInputValue: commonFolder + "draw_inputValue.png"
    property string sourcePalette: commonFolder + "draw_palette.png"
    property string sourcePaletteIndex: commonFolder + "draw_paletteIndex.png"

    // The regions Tab goes through, in reading order, by the object names of the items that
    // hold them; the view host's keyboard handling reads it.
    readonly property var focusRegions: ["fnItem", "pageArea", "pfItem", "_fkGlobalsetting",
                                         "downItem", "upItem", "logoWeb_img"]

    signal msg_KB(bool isDown, int usbCode)
    signal emptyAreaPressed()
    // Asks every text entry still being edited to commit now. Emitted by setProtectUI before
    // it locks the view: the lock takes the keyboard focus away, and a page's APPLY and
    // ALL SAVE lock first and send after, so an entry must be in the page's values (and sent)
    // before either happens. An entry connects to it as to emptyAreaPressed.
    signal commitEdits()

    // The global settings load the language first: the button page needs the product
    // layout strings that the language brings.
    // Before the parts of the scene are made (makeScene()) it waits for them: nothing it
    // sets shows on the first frame, which shows the logo at opacity 0.
    function initUI() {
        if (!sceneParts) {
            initPending = true
            return
        }
        settingsLoader.uiStarted = true
        globalSettings.initUI()
        main_Q7.initUI()
    }

    // Makes the parts of the scene now if they are not made yet; the program calls it right
    // after the first frame. What initUI() and run() were asked for meanwhile is done then,
    // in that order.
    function makeScene() {
        if (!sceneLoader.active) {
            sceneLoader.madeLater = true
            sceneLoader.active = true
        }
        return sceneParts
    }

    function sceneMade() {
        // Screen readers and UI automation read the tree before the parts were there.
        if (sceneLoader.madeLater && typeof ui_View !== "undefined"
                && typeof ui_View.announceNewItem === "function")
            ui_View.announceNewItem(sceneParts)
        if (initPending) {
            initPending = false
            initUI()
        }
        if (runPending) {
            runPending = false
            startSequence()
        }
    }

    // The settings panel, made now if it does not exist yet (it is otherwise made on first
    // use, or in the background once the start-up sequence has ended).
    function settingsPanel() {
        if (settingsLoader.status !== Loader.Ready) {
            // Completes a panel already being made in the background at once.
            settingsLoader.asynchronous = false
            settingsLoader.active = true
        }
        return _Page_Globalsetting
    }

    function run() {
        mainIten.visible = true
        // Until the parts are made the scene shows what the sequence's first frame shows:
        // the logo at opacity 0. The sound starts with the sequence (it would wait for the
        // first frame anyway), after initUI() has applied the sound setting.
        if (sceneParts) {
            startSequence()
        } else {
            runPending = true
            // Nothing drawn changes, so the view would not be painted by itself: the frame
            // with the scene showing is what the parts wait for.
            if (typeof ui_View !== "undefined" && ui_View)
                ui_View.update()
        }
    }

    function startSequence() {
        ui_View.playMedia_Index(0x01)
        startUpAnimation.restart()
    }

    function detectKeyboard(isDown, usbCode) {
        msg_KB(isDown, usbCode)
    }

    // Mouse events of the capture layer are accepted and change nothing.
    function detectMouse(isDown, code, x, y) {
    }

    // Locks the whole view for `interval` ms. A Timer restarts when its interval changes
    // and ignores start() while running: a different interval starts the countdown anew,
    // the same one lets the running countdown go on.
    function setProtectUI(interval) {
        commitEdits()
        if (protectUIItem)
            protectUIItem.setBusy(true)
        ui_View.setEnabled(false)
        tmrProtectUI.interval = interval
        tmrProtectUI.start()
    }

    // Escape with no pop-up open: closes the settings panel and gives the focus to the button
    // that opened it. True when it closed something.
    function escapePressed() {
        if (!upItem || !upItem.isGlobalSettingSelect)
            return false
        upItem.isGlobalSettingSelect = false
        upItem.focusSettings()
        return true
    }

    // The close button and the window manager's close (Alt+F4) both come here: what the pages
    // and the settings panel hold but have not applied is asked about first, and a
    // cancelled question keeps the window. `closeApproved` lets the window go when the close
    // animation ends.
    property bool closeApproved: false
    property bool closeAsked: false
    function requestClose() {
        if (closeApproved || closeAsked)
            return
        closeAsked = true
        var question = Texts.get(globalSetting_stringList, 204, "Apply them before closing?")
        // A panel not made yet holds nothing.
        var go = (!main_Q7 || main_Q7.settleUnapplied(question))
                 && (!_Page_Globalsetting || _Page_Globalsetting.settleUnapplied(question))
        closeAsked = false
        if (!go)
            return
        closeApproved = true
        closeAnimation.restart()
    }

    function setSkin() {
        if (!sceneParts)
            return
        downItem.setSkin()
        main_Q7.setSkin()
    }

    function translateStrings(code) {
        // The panel's own lists follow its language while it starts, too.
        if (settingsLoader.item)
            settingsLoader.item.translateStrings()
        if (main_Q7)
            main_Q7.translateStrings(code)
    }

    StartSettings {
        id: startSettings
    }

    MouseArea {
        id: dragRegion
        anchors.fill: parent
        hoverEnabled: true
        property real pressX: 0
        property real pressY: 0
        onPressed: function(mouse) {
            mainIten.emptyAreaPressed()
            pressX = mouse.x
            pressY = mouse.y
        }
        onPositionChanged: function(mouse) {
            if (!pressed)
                return
            ui_Ctl.onXChanged(mouse.x - pressX)
            ui_Ctl.onYChanged(mouse.y - pressY)
        }
    }

    Timer {
        id: tmrProtectUI
        objectName: "tmrProtectUI"
        interval: 1000
        repeat: false
        onTriggered: {
            ui_View.setEnabled(true)
            if (protectUIItem)
                protectUIItem.setBusy(false)
        }
    }

    Loader {
        id: sceneLoader
        objectName: "sceneLoader"
        anchors.fill: parent
        // The program makes the parts after the first frame (makeScene()); anywhere else
        // they are made with the scene.
        active: typeof sceneAfterFirstFrame === "undefined" || !sceneAfterFirstFrame
        // Made by makeScene(), after the names of the backend were published.
        property bool madeLater: false
        onLoaded: mainIten.sceneMade()
        // Named by file, not by type, so that not even the parts' types are loaded before
        // they are made.
        source: "basic/SceneParts.qml"
    }

    Image {
        id: logoWeb_img
        objectName: "logoWeb_img"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 270
        opacity: 0
        source: !sceneParts ? ""
                : mainIten.skinFolder + (logoArea.containsMouse ? "/frame/web_1.png" : "/frame/web_0.png")
        function openLink() {
            ui_View.playMedia_Index(0x03)
            Qt.openUrlExternally(globalSetting_url)
        }
        Accessible.role: Accessible.Link
        Accessible.name: Texts.get(globalSetting_stringList, 132, "Logo")
        Accessible.description: globalSetting_url
        Accessible.onPressAction: openLink()
        MouseArea {
            id: logoArea
            objectName: "logoArea"
            anchors.fill: parent
            hoverEnabled: true
            // The hand is named once the parts are made (the logo shows nothing before; undefined
            // leaves the usual pointer): the first of the Qt namespace's names a compiled
            // document reads makes the engine take in all of them, some 900, which the first
            // frame need not wait for.
            cursorShape: sceneParts ? Qt.PointingHandCursor : undefined
            onClicked: logoWeb_img.openLink()
        }
    }

    // The panel's content slides in from the left (content x 340 to 0) and out again.
    Flickable {
        id: _fkGlobalsetting
        objectName: "_fkGlobalsetting"
        x: 5
        y: 27
        width: 340
        height: 420
        interactive: false
        clip: true
        visible: false
        contentWidth: 340
        contentHeight: 420
        contentX: 340

        Accessible.role: Accessible.Pane
        Accessible.name: Texts.get(globalSetting_stringList, 133, "Settings")

        function show() {
            mainIten.settingsPanel()
            if (animPanelOut.running) {
                animPanelOut.complete()
                show()
            } else if (animPanelIn.running) {
                animPanelIn.complete()
            } else {
                visible = true
                animPanelIn.restart()
            }
        }

        function close() {
            if (animPanelOut.running) {
                animPanelOut.complete()
            } else if (animPanelIn.running) {
                animPanelIn.complete()
                close()
            } else {
                animPanelOut.restart()
            }
        }

        NumberAnimation {
            id: animPanelIn
            objectName: "animPanelIn"
            target: _fkGlobalsetting
            property: "contentX"
            from: 340
            to: 0
            duration: 0.8 * animation_speed
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: animPanelOut
            objectName: "animPanelOut"
            target: _fkGlobalsetting
            property: "contentX"
            from: 0
            to: 340
            duration: 0.8 * animation_speed
            easing.type: Easing.OutCubic
            onStopped: _fkGlobalsetting.visible = false
        }

        // Made once and kept, so the panel keeps its state while hidden.
        Loader {
            id: settingsLoader
            objectName: "settingsLoader"
            active: false
            // Set by initUI(): from then on the panel starts from the stored configuration
            // as soon as it is made.
            property bool uiStarted: false
            // The panel has read the configuration: the globals follow it from now on.
            property bool started: false
            // Named by file, not by type, so that not even its type is loaded before it is
            // needed.
            source: "basic/Page_Globalsetting.qml"
            onLoaded: {
                item.objectName = "_Page_Globalsetting"
                // Screen readers and UI automation read the tree before the panel was there.
                if (typeof ui_View !== "undefined" && typeof ui_View.announceNewItem === "function")
                    ui_View.announceNewItem(item)
                // It reads what the start settings read; the globals change over only then,
                // so nothing shows the panel's defaults in between.
                if (uiStarted)
                    item.initUI()
                started = true
            }
        }
    }

    // Makes the settings panel in the background once the start-up sequence has ended and
    // the menus are in, in slices between frames, so its first opening waits for nothing.
    Timer {
        id: settingsPreloader
        objectName: "settingsPreloader"
        interval: animation_speed + 200
        onTriggered: {
            if (!settingsLoader.active) {
                settingsLoader.asynchronous = true
                settingsLoader.active = true
            }
        }
    }

    // The focus mark, drawn above the whole scene (basic/FocusLayer.qml); made with the
    // parts of the scene.
    Loader {
        id: focusLoader
        objectName: "focusLoader"
        z: 1000
        active: sceneLoader.active
        source: "basic/FocusLayer.qml"
    }

    // Start-up, steps after the root turns visible: logo in, logo up, background in; then
    // the bars and the menus together.
    SequentialAnimation {
        id: startUpAnimation
        objectName: "startUpAnimation"
        ParallelAnimation {
            NumberAnimation { target: logoWeb_img; property: "opacity"; from: 0; to: 1; duration: animation_speed; easing.type: Easing.InCirc }
            // Half-way through the logo's fade the pictures of what comes in later are asked
            // for (see picturesWanted).
            SequentialAnimation {
                PauseAnimation { objectName: "picturesPause"; duration: animation_speed / 2 }
                ScriptAction { script: mainIten.picturesWanted = true }
            }
        }
        NumberAnimation { target: logoWeb_img; property: "y"; from: 270; to: 4; duration: 1.5 * animation_speed; easing.type: Easing.OutExpo }
        ParallelAnimation {
            NumberAnimation { target: envItem; property: "opacity"; from: 0; to: 1; duration: animation_speed; easing.type: Easing.OutCirc }
            NumberAnimation { target: envDecorationItem; property: "opacity"; from: 0; to: 1; duration: animation_speed; easing.type: Easing.OutCirc }
        }
        onStopped: {
            barsInAnimation.restart()
            main_Q7.playOnPowerOn()
            settingsPreloader.restart()
        }
    }

    ParallelAnimation {
        id: barsInAnimation
        objectName: "barsInAnimation"
        NumberAnimation { target: upItem; property: "y"; from: -600; to: 0; duration: animation_speed; easing.type: Easing.OutElastic }
        NumberAnimation { target: downItem; property: "y"; from: 600; to: downItem ? 600 - downItem.height : 600; duration: animation_speed; easing.type: Easing.OutElastic }
    }

    NumberAnimation {
        id: closeAnimation
        objectName: "closeAnimation"
        target: mainIten
        property: "height"
        from: 600
        to: 0
        duration: animation_speed
        easing.type: Easing.InOutCubic
        onStopped: ui_Ctl.onMinimize()
    }
}
