import QtQuick 2.15
import QtTest 1.2

// The UI lock of the main scene. Its countdown is a Timer; the test holds the animation
// clock and moves it on by exact steps, so the countdown is read at exact times however
// loaded the machine is (on the real clock, Q7_ANIMATION_RATE=1, it waits them out).
SceneCase {
    name: "ViewLock"

    // Lets `ms` of the scene's time pass.
    function pass(ms) {
        if (testClock)
            testClock.step(ms)
        else
            wait(ms)
    }

    function cleanup() {
        if (testClock)
            testClock.hold(false)
    }

    // setProtectUI called a second time 200 ms into a 400 ms lock: the same interval lets
    // the countdown go on (unlocked at 400), another one starts it again (unlocked at 700).
    // At 550 ms the two differ.
    function test_protectUI_data() {
        return [
            { tag: "same interval goes on", second: 400, lockedAt550: false, endsAt: 400 },
            { tag: "other interval restarts", second: 500, lockedAt550: true, endsAt: 700 },
        ]
    }
    function test_protectUI(data) {
        var root = sharedScene()
        part(root, "_Page_Globalsetting")._AnimationSpeed = 800
        if (testClock)
            testClock.hold(true)
        var busy = part(root, "protectUIItem")
        root.setProtectUI(400)
        compare(ui_View.calls, ["setEnabled:false"])
        verify(busy.isBusy)
        verify(busy.visible)
        pass(200)
        root.setProtectUI(data.second)
        pass(350)
        compare(busy.isBusy, data.lockedAt550)
        // On the test clock the countdown ends on the millisecond.
        if (testClock && data.endsAt > 550) {
            pass(data.endsAt - 1 - 550)
            verify(busy.isBusy, "unlocked before " + data.endsAt + " ms")
            pass(1)
            verify(!busy.isBusy, "locked at " + data.endsAt + " ms")
        }
        for (var t = 0; t < 1000 && busy.isBusy; t += 10)
            pass(10)
        tryCompare(busy, "isBusy", false, 1000)
        compare(ui_View.calls[ui_View.calls.length - 1], "setEnabled:true")
        compare(ui_View.calls.filter(function(c) { return c === "setEnabled:true" }).length, 1)
        verify(!busy.visible)
    }
}
