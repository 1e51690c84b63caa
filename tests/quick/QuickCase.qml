import QtQuick 2.15
import QtTest 1.2

// A TestCase whose waits for a condition look every few milliseconds instead of every 50:
// a slide or a fade on the test clock ends long before 50 ms, and the document tests make
// hundreds of such waits. The same arguments, bounds and verdicts as TestCase's own.
TestCase {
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
}
