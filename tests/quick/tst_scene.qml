import QtQuick 2.15
import QtTest 1.2

// The main scene: settings panel, start-up, drag, close and connection state (the UI lock:
// tst_viewlock.qml).
SceneCase {
    name: "Scene"

    // Steps of the panel: "show" and "close" call the panel's functions, "settle" lets the
    // running slide end. The state after the steps: visible, which slide runs, content x.
    function test_panel_data() {
        return [
            { tag: "show", steps: ["show"], visible: true, slidingIn: true, slidingOut: false },
            { tag: "show, settle", steps: ["show", "settle"], visible: true, slidingIn: false, slidingOut: false, contentX: 0 },
            { tag: "show twice completes the slide-in", steps: ["show", "show"], visible: true, slidingIn: false, slidingOut: false, contentX: 0 },
            { tag: "close while sliding in", steps: ["show", "close"], visible: true, slidingIn: false, slidingOut: true },
            { tag: "close, settle hides", steps: ["show", "settle", "close", "settle"], visible: false, slidingIn: false, slidingOut: false, contentX: 340 },
            { tag: "close twice completes and hides", steps: ["show", "settle", "close", "close"], visible: false, slidingIn: false, slidingOut: false, contentX: 340 },
            { tag: "show while sliding out", steps: ["show", "settle", "close", "show"], visible: true, slidingIn: true, slidingOut: false },
        ]
    }
    function test_panel(data) {
        var root = sharedScene()
        part(root, "_Page_Globalsetting")._AnimationSpeed = 800
        var panel = part(root, "_fkGlobalsetting")
        var slideIn = part(root, "animPanelIn")
        var slideOut = part(root, "animPanelOut")
        verify(!panel.visible)
        for (var step of data.steps) {
            if (step === "settle") {
                tryVerify(function() { return !slideIn.running && !slideOut.running }, 3000)
            } else {
                panel[step]()
            }
        }
        compare(panel.visible, data.visible)
        compare(slideIn.running, data.slidingIn)
        compare(slideOut.running, data.slidingOut)
        if (data.contentX !== undefined)
            compare(panel.contentX, data.contentX)
    }

    // The settings button opens and closes the panel; while it is open only the top bar, the
    // logo and the panel take input.
    function test_settingsButton() {
        var root = sharedScene()
        var upItem = part(root, "upItem")
        var panel = part(root, "_fkGlobalsetting")
        mouseClick(part(root, "settingsButton"))
        verify(upItem.isGlobalSettingSelect)
        compare(ui_View.calls[0], "playMedia_Index:2")
        tryCompare(panel, "contentX", 0)
        verify(panel.visible)
        for (var name of ["downItem", "fnItem", "pfItem", "pageArea"]) {
            compare(part(root, name).enabled, false, name)
            compare(part(root, name).opacity, 0.2, name)
        }
        verify(upItem.enabled)
        mouseClick(part(root, "settingsButton"))
        verify(!upItem.isGlobalSettingSelect)
        tryCompare(panel, "visible", false)
        for (name of ["downItem", "fnItem", "pfItem", "pageArea"])
            compare(part(root, name).opacity, 1.0, name)
    }

    // Escape with no pop-up open closes the settings panel and puts the focus on the button
    // that opened it; with the panel closed it does nothing.
    function test_escapeClosesThePanel() {
        var root = sharedScene()
        var upItem = part(root, "upItem")
        compare(root.escapePressed(), false)
        mouseClick(part(root, "settingsButton"))
        verify(upItem.isGlobalSettingSelect)
        compare(root.escapePressed(), true)
        verify(!upItem.isGlobalSettingSelect)
        verify(part(root, "settingsButton").activeFocus)
        tryCompare(part(root, "_fkGlobalsetting"), "visible", false)
    }

    // The focus mark frames the control with the focus, 3 px around it wherever it lies in
    // the scene, and hides when no control has the focus.
    function test_focusMark() {
        var root = sharedScene()
        var mark = part(root, "focusMark")
        verify(!mark.visible)
        for (var name of ["closeButton", "settingsButton", "btnTotalApply"]) {
            var control = part(root, name)
            control.forceActiveFocus()
            verify(mark.visible, name)
            var at = control.mapToItem(root, 0, 0)
            var framed = mark.mapToItem(root, 0, 0)
            compare(framed.x, at.x - 3, name)
            compare(framed.y, at.y - 3, name)
            compare(mark.width, control.width + 6, name)
            compare(mark.height, control.height + 6, name)
            compare(mark.source.toString(), root.sourceFocusMark, name)
            compare(mark.status, BorderImage.Ready, name)
        }
        for (var holder of [root, root.parent]) {
            holder.forceActiveFocus()
            verify(!mark.visible)
        }
    }

    // With A = 10 the sequence up to the end of the menu slide takes 45 ms; the bars wait
    // for the background, the menus start with the bars. (The start-up runs in scenes of
    // their own here and below.)
    function test_startUpSequence() {
        var root = scene(800)
        var upItem = part(root, "upItem")
        var downItem = part(root, "downItem")
        verify(!root.visible)
        root.run()
        verify(root.visible)
        compare(ui_View.calls, ["playMedia_Index:1"])
        var startUp = part(root, "startUpAnimation")
        verify(startUp.running)
        compare(upItem.y, -600)
        startUp.complete()
        compare(part(root, "envItem").opacity, 1)
        compare(part(root, "envDecorationItem").opacity, 1)
        compare(part(root, "logoWeb_img").y, 4)
        verify(part(root, "barsInAnimation").running)
        verify(part(root, "menusInAnimation").running)
        verify(part(root, "pfItem").visible)
        verify(part(root, "fnItem").visible)

        root = scene(10)
        var begin = Date.now()
        root.run()
        upItem = part(root, "upItem")
        downItem = part(root, "downItem")
        tryVerify(function() { return upItem.y === 0 && downItem.y === 600 - downItem.height
                              && part(root, "fnItem").x === 8 }, 1000)
        verify(Date.now() - begin < 500, "start-up took " + (Date.now() - begin) + " ms")
        compare(part(root, "pfItem").x, 1000 - part(root, "pfItem").width - 8)
        compare(part(root, "pageArea").curID, -1)
        compare(part(root, "fnItem").currentIndex, -1)
    }

    // The first frames of the sequence show the logo alone: the pictures of what comes in
    // later are asked for half a step into it.
    function test_picturesAfterTheFirstFrame() {
        var root = scene(10)
        var later = ["closeButton", "btnTotalApply", "backgroundPicture"]
        root.run()
        verify(String(part(root, "logoWeb_img").source) !== "")
        compare(part(root, "logoArea").cursorShape, Qt.PointingHandCursor, "the link's pointer")
        for (var name of later)
            compare(String(part(root, name).source), "", name)
        verify(!root.picturesWanted)
        compare(part(root, "picturesPause").duration, 5)
        settled(function() { return root.picturesWanted }, 2000, "the pictures asked for")
        for (name of later)
            verify(String(part(root, name).source) !== "", name)
        compare(String(part(root, "backgroundPicture").source), root.sourceFramedBackground)
        // The sequence runs to its end: a scene taken down while it runs leaves the next
        // test's timers late.
        for (name of ["startUpAnimation", "barsInAnimation", "menusInAnimation", "animPageIn"]) {
            var animation = part(root, name)
            settled(function() { return !animation.running }, 2000, name + " still runs")
        }
    }

    function test_dragAndEmptyPress() {
        var root = sharedScene()
        var spy = createTemporaryQmlObject("import QtQuick 2.15; SignalSpy { signalName: \"emptyAreaPressed\" }", root)
        spy.target = root
        ui_Ctl.reset()
        mousePress(root, 60, 450)
        compare(spy.count, 1)
        mouseMove(root, 70, 455)
        mouseMove(root, 57, 440)
        mouseRelease(root, 57, 440)
        compare(ui_Ctl.calls, ["onXChanged:10", "onYChanged:5", "onXChanged:-3", "onYChanged:-10"])
    }

    function test_keyboardAndMouseCapture() {
        var root = sharedScene()
        var mainQ7 = part(root, "main_Q7")
        var spy = createTemporaryQmlObject("import QtQuick 2.15; SignalSpy { signalName: \"msg_KB\" }", root)
        spy.target = mainQ7
        root.detectKeyboard(true, 0x04)
        root.detectKeyboard(false, 0x05)
        compare(spy.count, 2)
        compare(spy.signalArguments[1][1], 0x05)
        compare(mainQ7.lastPressKeyCode, 0x04)
        root.detectMouse(true, 0xF0, 10, 20)
        compare(ui_View.calls, [])
        compare(ui_Ctl.calls, [])
    }

    // The window closes only after the root has shrunk to nothing, also when the close
    // button is clicked again meanwhile.
    function test_close_data() {
        return [ { tag: "one click", clicks: 1 }, { tag: "two clicks", clicks: 2 } ]
    }
    function test_close(data) {
        var root = sharedScene()
        part(root, "_Page_Globalsetting")._AnimationSpeed = 800
        ui_Ctl.reset()
        for (var i = 0; i < data.clicks; ++i)
            mouseClick(part(root, "closeButton"))
        compare(ui_View.calls[0], "playMedia_Index:4")
        compare(ui_Ctl.calls, [])
        verify(root.height > 0)
        tryCompare(ui_Ctl, "calls", ["onMinimize"], 3000)
        compare(root.height, 0)
    }

    function test_connectionIndicator_data() {
        return [
            { tag: "connected", state: "connected", name: "CONNECTED", warning: false },
            { tag: "virtual", state: "virtual", name: "VIRTUAL MOUSE", warning: false },
            { tag: "notAnswering", state: "notAnswering", name: "NOT ANSWERING", warning: true,
              hint: "The mouse is not answering: unplug it and plug it in again." },
            { tag: "absent", state: "absent", name: "NO MOUSE", warning: true },
        ]
    }
    function test_connectionIndicator(data) {
        var root = sharedScene()
        var indicator = part(root, "connectionIndicator")
        ui_View.connectionState = data.state
        compare(indicator.Accessible.name, data.name)
        compare(indicator.isWarning, data.warning)
        if (data.hint) {
            var hint = part(root, "connectionHint")
            verify(!hint.visible)
            mouseMove(indicator, 2, 2)
            tryCompare(hint, "visible", true)
            compare(indicator.hintText, data.hint)
        }
    }

    // Every image role of the root, the logo and the function icons name a picture that the
    // skin has.
    function test_imageRoles_data() {
        return [ { tag: "skin 1", skin: 1 }, { tag: "skin 2", skin: 2 } ]
    }
    function test_imageRoles(data) {
        var root = sharedScene()
        part(root, "_Page_Globalsetting").skin_No = data.skin
        root.setSkin()
        var addresses = []
        for (var key in root) {
            if (key.startsWith("source") && typeof root[key] === "string")
                addresses.push(root[key])
        }
        verify(addresses.length >= 60, addresses.length + " roles")
        for (var state of [0, 1]) {
            addresses.push(root.skinFolder + "/frame/web_" + state + ".png")
            for (var i = 0; i < 4; ++i)
                addresses.push(part(root, "fnItem").iconAddress(i, state))
        }
        var probe = createTemporaryQmlObject("import QtQuick 2.15; Image { asynchronous: false }", this)
        for (var address of addresses) {
            verify(address.indexOf("skin" + data.skin + "/") > 0, address)
            probe.source = address
            // The scene may be decoding the same picture off the GUI thread just then.
            tryCompare(probe, "status", Image.Ready, 2000, address)
        }
    }
}
