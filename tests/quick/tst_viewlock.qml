import QtQuick 2.15
import QtTest 1.2

// The UI lock of the main scene, held to the real clock: its countdown is a Timer, which
// follows a fast animation clock while anything moves, so this file runs on Qt's own.
SceneCase {
    name: "ViewLock"

    // setProtectUI called a second time 200 ms into a 400 ms lock: the same interval lets
    // the countdown go on (unlocked at 400), another one starts it again (unlocked at 700).
    // At 550 ms the two differ.
    function test_protectUI_data() {
        return [
            { tag: "same interval goes on", second: 400, lockedAt550: false },
            { tag: "other interval restarts", second: 500, lockedAt550: true },
        ]
    }
    function test_protectUI(data) {
        var root = scene(800)
        root.visible = true
        var busy = part(root, "protectUIItem")
        root.setProtectUI(400)
        compare(ui_View.calls, ["setEnabled:false"])
        verify(busy.isBusy)
        verify(busy.visible)
        wait(200)
        root.setProtectUI(data.second)
        wait(350)
        compare(busy.isBusy, data.lockedAt550)
        tryCompare(busy, "isBusy", false, 1000)
        compare(ui_View.calls[ui_View.calls.length - 1], "setEnabled:true")
        compare(ui_View.calls.filter(function(c) { return c === "setEnabled:true" }).length, 1)
        verify(!busy.visible)
    }
}
