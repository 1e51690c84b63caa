import QtQuick 2.15
import QtTest 1.2

// A test case that loads the real main.qml from the source tree, with the recording
// stand-ins behind it. `scene(speed)` gives a fresh root with animation speed `speed`;
// `started(root)` runs the start-up sequence to its end, animations off, and then sets the
// speed back, so that a test can step the slow animations one by one.
TestCase {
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
        var child = findChild(root, name)
        if (!child && pageNames.indexOf(name) >= 0)
            child = findChild(root, "main_Q7").page(pageNames.indexOf(name))
        if (!child && name === "_Page_Globalsetting")
            child = root.settingsPanel()
        verify(child, "no object named " + name)
        return child
    }

    function scene(speed) {
        ui_View.reset()
        ui_Ctl.reset()
        var component = Qt.createComponent(mainUrl)
        compare(component.status, Component.Ready, component.errorString())
        var root = createTemporaryObject(component, sceneCase)
        verify(root)
        part(root, "_Page_Globalsetting")._AnimationSpeed = speed
        return root
    }

    // Waits until `holds()` is true, looking every few milliseconds, and fails with `what`
    // after `timeout` ms. TestCase's own waits look every 50 ms: for the scene that nearly
    // every test starts, that is most of its time.
    function settled(holds, timeout, what) {
        var until = Date.now() + timeout
        while (!holds() && Date.now() < until)
            wait(5)
        verify(holds(), what)
    }

    // TestCase's tryCompare() and tryVerify() with the same arguments, bounds and verdicts,
    // reported at the caller's line, but looking every few milliseconds instead of every
    // 50: a slide or a fade on the test clock ends long before 50 ms, and a scene test
    // makes hundreds of such waits.
    TestUtil {
        id: caller
    }
    readonly property int pollMs: 5
    function pollUntil(holds, timeout) {
        if (!holds())
            wait(0)
        var until = Date.now() + timeout
        while (!holds() && Date.now() < until)
            wait(pollMs)
    }
    function tryCompare(obj, prop, value, timeout, msg) {
        if (arguments.length === 1 || (typeof prop !== "string" && typeof prop !== "number")) {
            qtest_results.fail("A property name as string or index is required for tryCompare",
                               caller.callerFile(), caller.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        if (arguments.length === 2) {
            qtest_results.fail("A value is required for tryCompare", caller.callerFile(),
                               caller.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        if (timeout !== undefined && typeof timeout !== "number") {
            qtest_results.fail("timeout should be a number", caller.callerFile(), caller.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        if (msg === undefined)
            msg = "property " + prop
        pollUntil(function() { return qtest_compareInternal(obj[prop], value) }, timeout || 5000)
        var actual = obj[prop]
        if (!qtest_results.compare(qtest_compareInternal(actual, value), msg,
                                   qtest_results.stringify(actual), qtest_results.stringify(value),
                                   caller.callerFile(), caller.callerLine()))
            throw new Error("QtQuickTest::fail")
    }
    function tryVerify(expressionFunction, timeout, msg) {
        if (!expressionFunction || !(expressionFunction instanceof Function)) {
            qtest_results.fail("First argument must be a function", caller.callerFile(),
                               caller.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        if (timeout && typeof timeout !== "number") {
            qtest_results.fail("timeout argument must be a number", caller.callerFile(),
                               caller.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        if (msg && typeof msg !== "string") {
            qtest_results.fail("message argument must be a string", caller.callerFile(),
                               caller.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        if (msg === undefined)
            msg = "function returned false"
        pollUntil(expressionFunction, timeout || 5000)
        if (!qtest_results.verify(expressionFunction(), msg, caller.callerFile(), caller.callerLine()))
            throw new Error("QtQuickTest::fail")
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
        var root = started(scene(10))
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
