import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/common"

SceneStandIn {
    id: mainIten

    // A few names are enough here; the name tables have tests of their own.
    QtObject {
        id: _KeyCodeString
        property var names: ({ 4: "A", 0x28: "Enter", 0x5F: "KP 7 " })
        function keycodeTostr(code) { return names.hasOwnProperty(code) ? names[code] : undefined }
    }

    KeyInput_2 { id: field; x: 20; y: 20 }
    SignalSpy { id: completeSpy; target: field; signalName: "inputComplete" }

    TestCase {
        name: "KeyInput_2"
        when: windowShown

        readonly property string empty: "KEY【 PRESS ANY 】"

        function init() {
            field.setKeycodeUSB(-1)
            completeSpy.clear()
            mouseMove(mainIten, 999, 599)
        }

        function click() {
            mouseMove(field, 10, 10)
            mouseClick(field, 10, 10)
        }

        function test_keyWhileWaiting_data() {
            return [
                { tag: "named press", down: true, code: 4, text: "KEY 【 A 】", kept: 4 },
                { tag: "named release", down: false, code: 0x28, text: "KEY 【 Enter 】", kept: 0x28 },
                { tag: "trailing blank kept", down: true, code: 0x5F, text: "KEY 【 KP 7  】", kept: 0x5F },
                { tag: "no name", down: true, code: 0x32, text: "KEY【 PRESS ANY 】", kept: 0 },
            ]
        }
        function test_keyWhileWaiting(data) {
            click()
            verify(field.isSelect)
            field.detectKeyboard(data.down, data.code)
            verify(!field.isSelect, "the first key event ends the wait")
            compare(field.text, data.text)
            compare(field.tmpKeycodeUSB, data.kept)
            compare(completeSpy.count, 1)
            compare(completeSpy.signalArguments[0][0], data.code)
            field.detectKeyboard(true, 4)
            compare(completeSpy.count, 1, "keys after the wait are not taken")
        }

        // The key a field waits for arrives twice, captured and as the window's key event,
        // in either order; the field takes the captured one, and the window's event is
        // marked (keySeenCode by the view before, keyTakenCode by the field after) so the
        // view drops it. A wait started from the keyboard skips that key's own press and
        // release (keyboardStartCode).
        function test_keyArrivesTwice_data() {
            return [
                { tag: "captured first", seenBefore: -1, taken: 0x2B, seen: -1 },
                { tag: "window event first", seenBefore: 0x2B, taken: -1, seen: -1 },
                { tag: "window event of another key first", seenBefore: 0x29, taken: 0x2B, seen: 0x29 },
            ]
        }
        function test_keyArrivesTwice(data) {
            click()
            field.keySeenCode = data.seenBefore
            field.detectKeyboard(true, 0x2B)
            verify(!field.isSelect)
            compare(field.keyTakenCode, data.taken)
            compare(field.keySeenCode, data.seen)
            click()
            compare(field.keyTakenCode, -1, "a new wait forgets the marks")
            compare(field.keySeenCode, -1)
            click()
        }

        function test_waitStartedByKeyboard_data() {
            return [
                { tag: "press after the start", events: [[true, 0x28], [false, 0x28], [true, 4]], key: 4 },
                { tag: "press before the start", events: [[false, 0x28], [true, 4]], key: 4 },
                { tag: "the same key later", events: [[true, 0x28], [false, 0x28], [true, 0x28]], key: 0x28 },
            ]
        }
        function test_waitStartedByKeyboard(data) {
            field.keyboardStartCode = 0x28
            field.Accessible.pressAction()
            verify(field.isSelect)
            for (var e of data.events)
                field.detectKeyboard(e[0], e[1])
            verify(!field.isSelect)
            compare(completeSpy.count, 1)
            compare(completeSpy.signalArguments[0][0], data.key)
            compare(field.keyboardStartCode, -1)
        }

        function test_keyWhileIdleIsIgnored() {
            field.detectKeyboard(true, 4)
            compare(field.text, empty)
            compare(completeSpy.count, 0)
        }

        function test_clickClearsAndToggles_data() {
            return [ { tag: "mouse", mouse: true }, { tag: "accessibility", mouse: false } ]
        }
        function test_clickClearsAndToggles(data) {
            field.setKeycodeUSB(4)
            compare(field.text, "KEY 【 A 】")
            var press = data.mouse ? click : function() { field.Accessible.pressAction() }
            press()
            verify(field.isSelect)
            compare(field.text, empty)
            compare(field.tmpKeyString, "")
            press()
            verify(!field.isSelect, "a second click stops the wait")
            field.detectKeyboard(true, 4)
            compare(completeSpy.count, 0)
        }

        function test_setKeycodeUSB_data() {
            return [
                { tag: "named", code: 0x28, text: "KEY 【 Enter 】", kept: 0x28 },
                { tag: "negative clears", code: -1, text: "KEY【 PRESS ANY 】", kept: 0 },
                { tag: "unnamed clears", code: 0x8C, text: "KEY【 PRESS ANY 】", kept: 0 },
            ]
        }
        function test_setKeycodeUSB(data) {
            field.setKeycodeUSB(4)
            click()
            field.setKeycodeUSB(data.code)
            verify(!field.isSelect)
            compare(field.text, data.text)
            compare(field.tmpKeycodeUSB, data.kept)
            compare(completeSpy.count, 0)
        }

        function test_highlightWhileWaiting() {
            var label = findChild(field, "label")
            compare(label.color, mainIten.globalSetting_color_enable)
            click()
            mouseMove(mainIten, 999, 599)
            compare(label.color, mainIten.globalSetting_color)
        }
    }
}
