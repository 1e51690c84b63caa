import QtQuick 2.15
import QtQuick.Window 2.15

// A test case that loads the real main.qml from the source tree, with the recording
// stand-ins behind it.
//
// `sharedScene()` gives the started scene that the functions of one test case share: made on
// first use, put back to how it was just after its start before each function uses it (see
// resetScene()), taken down when the case ends. Making the scene costs far more than putting
// it back, and nearly every function needs one.
//
// `scene(speed)` gives a fresh root with animation speed `speed`, for the functions that test
// the making or the start-up itself; `started(root)` runs the start-up sequence to its end,
// animations off, and then sets the speed back, so that a test can step the slow animations
// one by one. One scene lives at a time: a fresh one takes the shared one down (the next
// sharedScene() makes it again), so that no timer of another scene reaches the stand-ins.
QuickCase {
    id: sceneCase
    when: windowShown
    // A TestCase hides itself; the scene lives inside it and must take mouse events.
    visible: true
    width: 1000
    height: 600

    readonly property url mainUrl: Qt.resolvedUrl("../../modules/qml/main.qml")

    readonly property var pageNames: ["_Page_Keydefine", "_Page_Macro", "_Page_Color", "_Page_Sensor"]

    // A device page and the settings panel are made on first use: asking for one that is
    // not made yet makes it, as the scene itself would.
    function part(root, name) {
        var child = known(root, name)
        if (!child && pageNames.indexOf(name) >= 0)
            child = part(root, "main_Q7").page(pageNames.indexOf(name))
        if (!child && name === "_Page_Globalsetting")
            child = root.settingsPanel()
        verify(child, "no object named " + name)
        partsFound.get(root).set(name, child)
        return child
    }

    // What part() found, by where it looked and name. findChild() walks the whole tree of
    // items before it looks at the objects that are not items (timers, animations), which
    // in the scene takes milliseconds a look; the functions of a case look up the same
    // parts again and again. An object taken down in the meantime has no name any more and
    // is looked up anew.
    property var partsFound: new Map()
    function known(root, name) {
        if (!partsFound.has(root))
            partsFound.set(root, new Map())
        var child = partsFound.get(root).get(name)
        if (child && child.objectName === name)
            return child
        return findChild(root, name)
    }

    function scene(speed) {
        dropSharedScene()
        return madeScene(speed, true)
    }

    function madeScene(speed, temporary) {
        ui_View.reset()
        ui_Ctl.reset()
        var component = Qt.createComponent(mainUrl)
        compare(component.status, Component.Ready, component.errorString())
        var root = temporary ? createTemporaryObject(component, sceneCase)
                             : component.createObject(sceneCase)
        verify(root)
        part(root, "_Page_Globalsetting")._AnimationSpeed = speed
        return root
    }

    readonly property var loaderNames: ["keydefineLoader", "macroLoader", "colorLoader",
                                        "sensorLoader", "settingsLoader"]

    // Whether the shared scene runs its start-up. A case whose functions need the settings
    // panel alone leaves it out: a scene not started shows nothing else, and draws less.
    property bool sharedStarted: true
    // The shared scene, null until a function asks for it.
    property Item sharedRoot: null
    // Set before each function: the shared scene is put back before that function uses it.
    property bool sharedResetDue: false

    // A case with an init() of its own calls sceneInit() from it.
    function init() {
        sceneInit()
    }
    function sceneInit() {
        sharedResetDue = true
    }

    function cleanupTestCase() {
        dropSharedScene()
    }

    // The started scene of this test case (animation speed 10), as it is just after its
    // start (or made and not started, see sharedStarted); the record of the stand-ins starts empty. The pages and the settings panel are
    // made when first asked for, as in a scene of its own. The background making of the
    // pages is off: what a function finds made is what it asked for.
    function sharedScene() {
        if (!sharedRoot) {
            var root = madeScene(10, false)
            if (sharedStarted)
                started(root)
            var preloader = part(root, "pagePreloader")
            preloader.started = false
            preloader.stop()
            part(root, "settingsPreloader").stop()
            sharedRoot = root
        } else if (sharedResetDue) {
            resetScene(sharedRoot)
        }
        sharedResetDue = false
        ui_View.reset()
        ui_Ctl.reset()
        return sharedRoot
    }

    function dropSharedScene() {
        if (!sharedRoot)
            return
        sharedRoot.destroy()
        sharedRoot = null
        // Deferred deletes are carried out here, before anything else is made.
        wait(0)
    }

    // Puts the shared scene back to how it is just after its start: no lock, no close under
    // way, the settings panel closed, no page shown, the first profile, no menu open, no undo
    // offered, the skin's pictures, no control focused and the pointer over an empty spot.
    // The pages and the settings panel, which hold what the functions change, are taken down
    // and made again when next asked for; the panel at once (the scene reads its globals from
    // it), and, as before initUI(), none of them reads the stand-ins when made.
    function resetScene(root) {
        part(root, "tmrProtectUI").stop()
        part(root, "protectUIItem").setBusy(false)
        part(root, "closeAnimation").stop()
        root.closeApproved = false
        root.closeAsked = false
        root.height = 600
        root.visible = sharedStarted
        part(root, "upItem").isGlobalSettingSelect = false
        var panel = part(root, "_fkGlobalsetting")
        if (panel.visible && !part(root, "animPanelOut").running)
            panel.close()
        var fn = part(root, "fnItem")
        if (fn.currentIndex >= 0)
            fn.choose(fn.currentIndex)
        for (var name of ["animPanelIn", "animPanelOut", "animPageIn", "animPageOut"])
            part(root, name).complete()
        verify(!panel.visible, "the settings panel still shows")
        var menu = part(root, "contextMenu")
        if (menu.visible)
            menu.close()
        settled(function() { return !menu.visible }, 2000, "the profile menu still shows")
        part(root, "pfItem").currentIndex = 0
        part(root, "undoBar").withdraw()
        var q7 = part(root, "main_Q7")
        q7.uiStarted = false
        q7.deviceApConfig = []
        q7.lastPressKeyCode = 0
        part(root, "settingsLoader").uiStarted = false
        for (name of loaderNames)
            part(root, name).active = false
        // The parts are taken down here, so that none of them is found by name any more.
        wait(0)
        root.sourceCustomBackground = ""
        part(root, "_Page_Globalsetting")._AnimationSpeed = 10
        root.setSkin()
        q7.translateStrings("")
        // No control has the focus, as in a scene just made: it is taken from each focused
        // item in turn (a focus scope hands it on to the item that had it inside) until the
        // window's own item holds it.
        var top = sceneCase
        while (top.parent)
            top = top.parent
        if (!Window.activeFocusItem)
            top.forceActiveFocus()
        for (var steps = 0; steps < 20 && Window.activeFocusItem !== top; ++steps)
            Window.activeFocusItem.focus = false
        compare(Window.activeFocusItem, top, "the focus back with the window")
        mouseMove(root, 2, 300)
    }

    function started(root) {
        var page = part(root, "_Page_Globalsetting")
        var speed = page._AnimationSpeed
        page._AnimationSpeed = 10
        root.run()
        // Each step of the sequence starts the next when it stops: each is ended in turn
        // instead of waiting frames for it. The sequence ends where the menus are in: the
        // first page slides in and the background making of the pages is set off.
        for (var name of ["startUpAnimation", "barsInAnimation", "menusInAnimation", "animPageIn"]) {
            var animation = part(root, name)
            animation.complete()
            verify(!animation.running, name + " still runs")
        }
        compare(part(root, "upItem").y, 0, "the top bar in place")
        verify(part(root, "pagePreloader").started, "the start-up sequence ended")
        page._AnimationSpeed = speed
        ui_View.reset()
        return root
    }

    // A started scene (animations off) showing device page `index` (0 KEY .. 3 SENSOR),
    // initialised with what ui_View.answers holds; gives the page. The record starts empty.
    function shownPage(index, answers) {
        var root = sharedScene()
        ui_View.answers = answers || {}
        root.initUI()
        mouseClick(part(root, "fnButton" + index))
        var slide = part(root, "animPageIn")
        settled(function() { return !slide.running }, 2000, "the page still slides in")
        var page = part(root, pageNames[index])
        verify(page.visible)
        ui_View.calls = []
        return page
    }

    // The device operations recorded (calls of the given names, in order).
    function callsOf(names) {
        return ui_View.calls.filter(function(c) { return names.indexOf(c.split(":")[0]) >= 0 })
    }
}
