import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/Q7"

// The colour group: strip pick, number fields, choosing entries, maxStage, eight-colour mode.
SceneStandIn {
    id: mainIten

    ColorGroup_8 {
        id: group
    }

    SignalSpy {
        id: clickedSpy
        target: group
        signalName: "clicked"
    }

    TestCase {
        name: "ColorGroup"
        when: windowShown

        function init() {
            group.isCompat8Color = false
            group.maxStage = 8
            group.setRgbList([255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 255,
                              255, 255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0])
            group.setColor8List([0, 1, 2, 3, 4, 5, 6, 7])
            group.setCurIndex(0)
            clickedSpy.clear()
        }

        function field(name) {
            return findChild(group, "groupField" + name)
        }
        function entry(i) {
            var c = group.modColors.get(i)
            return [c.clrR, c.clrG, c.clrB]
        }

        // A press at distance d of the 200 px strip: black, red at 1/8, cyan in the middle,
        // white at 7/8, black at the end, and the levels in between.
        function test_stripPick_data() {
            return [
                { tag: "left end", d: 0, rgb: [0, 0, 0] },
                { tag: "1/8 red", d: 199 / 8, rgb: [255, 0, 0] },
                { tag: "halfway to red", d: 199 / 16, rgb: [128, 0, 0] },
                { tag: "2/8 yellow", d: 199 * 2 / 8, rgb: [255, 255, 0] },
                { tag: "3/8 green", d: 199 * 3 / 8, rgb: [0, 255, 0] },
                { tag: "middle cyan", d: 199 / 2, rgb: [0, 255, 255] },
                { tag: "5/8 blue", d: 199 * 5 / 8, rgb: [0, 0, 255] },
                { tag: "6/8 magenta", d: 199 * 6 / 8, rgb: [255, 0, 255] },
                { tag: "7/8 white", d: 199 * 7 / 8, rgb: [255, 255, 255] },
                { tag: "right end", d: 199, rgb: [0, 0, 0] },
                { tag: "beyond the end", d: 250, rgb: [0, 0, 0] },
            ]
        }
        function test_stripPick(data) {
            group.setCurIndex(2)
            findChild(group, "groupStrip").pick(data.d)
            compare(entry(2), data.rgb)
            compare(group.fieldValues, data.rgb)
            compare(clickedSpy.count, 1)
            compare(clickedSpy.signalArguments[0][0], 2)
        }

        // A press with the pointer is the same pick.
        function test_stripPress() {
            mousePress(findChild(group, "groupStrip"), 0, 5)
            mouseRelease(findChild(group, "groupStrip"), 0, 5)
            compare(entry(0), [0, 0, 0])
            compare(clickedSpy.count, 1)
        }

        // Without a pointer: a press picks the strip's step, increase and decrease move it.
        function test_stripAccessible() {
            var strip = findChild(group, "groupStrip")
            strip.Accessible.pressAction()
            compare(entry(0), [255, 0, 0])
            strip.Accessible.increaseAction()
            compare(entry(0), [255, 255, 0])
            strip.Accessible.decreaseAction()
            strip.Accessible.decreaseAction()
            compare(entry(0), [0, 0, 0])
            compare(clickedSpy.count, 4)
        }

        // A field commit writes the current entry and reports it, also when nothing changed;
        // an empty field keeps its value; setTextInputFocus(false) commits a pending entry.
        function test_fieldCommit_data() {
            return [
                { tag: "typed G, focus dropped", typed: "17", how: "drop", rgb: [255, 17, 0] },
                { tag: "typed G, Return", typed: "17", how: "return", rgb: [255, 17, 0] },
                { tag: "nothing typed", typed: null, how: "drop", rgb: [255, 0, 0] },
                { tag: "emptied", typed: "", how: "drop", rgb: [255, 0, 0] },
            ]
        }
        function test_fieldCommit(data) {
            var g = field("G")
            mouseClick(g, g.width - 5, g.height / 2)
            var edit = findChild(g, "input")
            verify(edit.activeFocus)
            if (data.typed !== null) {
                edit.selectAll()
                edit.remove(0, edit.text.length)
                edit.insert(0, data.typed)
            }
            if (data.how === "return")
                keyClick(Qt.Key_Return)
            else
                group.setTextInputFocus(false)
            compare(entry(0), data.rgb)
            compare(clickedSpy.count, 1)
        }

        // Numbers typed with the keys and committed with Return or Enter: beyond 255 the
        // field commits 255, and what it shows, what the entry holds and what is reported
        // are the same number.
        function test_typedNumberCommits_data() {
            return [
                { tag: "999 Return", keys: [Qt.Key_9, Qt.Key_9, Qt.Key_9], end: Qt.Key_Return, g: 255 },
                { tag: "256 Enter", keys: [Qt.Key_2, Qt.Key_5, Qt.Key_6], end: Qt.Key_Enter, g: 255 },
                { tag: "300 Return", keys: [Qt.Key_3, Qt.Key_0, Qt.Key_0], end: Qt.Key_Return, g: 255 },
                { tag: "255 Return", keys: [Qt.Key_2, Qt.Key_5, Qt.Key_5], end: Qt.Key_Return, g: 255 },
                { tag: "7 Return", keys: [Qt.Key_7], end: Qt.Key_Return, g: 7 },
                { tag: "007 Return", keys: [Qt.Key_0, Qt.Key_0, Qt.Key_7], end: Qt.Key_Return, g: 7 },
                { tag: "letters are not taken", keys: [Qt.Key_A, Qt.Key_5], end: Qt.Key_Return, g: 5 },
            ]
        }
        function test_typedNumberCommits(data) {
            var g = field("G")
            var edit = findChild(g, "input")
            mouseClick(g, g.width - 4, g.height / 2)
            verify(edit.activeFocus)
            edit.selectAll()
            for (var i = 0; i < data.keys.length; ++i)
                keyClick(data.keys[i])
            keyClick(data.end)
            verify(!edit.activeFocus, "the field kept the focus after the key")
            compare(entry(0), [255, data.g, 0])
            compare(clickedSpy.count, 1)
            compare(edit.text, String(data.g))
            compare(group.fieldValues, [255, data.g, 0])
        }

        // A click anywhere on a field, its caption included, starts an entry there that
        // replaces the number.
        function test_fieldTakesClicksOnItsWholeArea_data() {
            return [
                { tag: "caption", x: 3 },
                { tag: "between caption and digits", x: 15 },
                { tag: "digits", x: 34 },
            ]
        }
        function test_fieldTakesClicksOnItsWholeArea(data) {
            var b = field("B")
            var edit = findChild(b, "input")
            compare(b.width, 39)
            mouseClick(b, data.x, b.height / 2)
            verify(edit.activeFocus, "a click at x " + data.x + " did not reach the field")
            keyClick(Qt.Key_6)
            keyClick(Qt.Key_Return)
            compare(entry(0), [255, 0, 6])
        }

        // Choosing an entry shows its colour in the fields and reports nothing; entries at
        // or beyond maxStage show no colour and cannot be chosen.
        function test_chooseEntry_data() {
            return [
                { tag: "entry 1", maxStage: 8, cell: 1, current: 1, fields: [0, 0, 255] },
                { tag: "entry 7", maxStage: 8, cell: 7, current: 7, fields: [0, 0, 0] },
                { tag: "maxStage 4, first row", maxStage: 4, cell: 3, current: 3, fields: [255, 0, 255] },
                { tag: "maxStage 4, second row", maxStage: 4, cell: 4, current: 0, fields: [255, 0, 0] },
            ]
        }
        function test_chooseEntry(data) {
            group.maxStage = data.maxStage
            mouseClick(group.cellAt(data.cell))
            compare(group.getCurIndex(), data.current)
            compare(group.fieldValues, data.fields)
            compare(clickedSpy.count, 0)
            for (var i = 0; i < 8; ++i)
                compare(findChild(group.cellAt(i), "bar").color.a, i < data.maxStage ? 1 : 0)
        }

        // Eight-colour mode: strip and fields hidden, each bar shows its colour number's
        // table colour whatever its red, green and blue hold.
        function test_eightColourMode() {
            group.isCompat8Color = true
            group.setColor8List([7, 6, 5, 4, 3, 2, 1, 0])
            verify(!findChild(group, "groupStrip").visible)
            verify(!findChild(group, "rgbFields").visible)
            compare(findChild(group.cellAt(0), "bar").color, Qt.rgba(1, 127 / 255, 0, 1))
            compare(findChild(group.cellAt(7), "bar").color, Qt.rgba(1, 0, 0, 1))
            group.isCompat8Color = false
            compare(findChild(group.cellAt(0), "bar").color, Qt.rgba(1, 0, 0, 1))
        }

        // Lists of another length change nothing.
        function test_wrongLengthIgnored() {
            verify(!group.setRgbList([1, 2, 3]))
            verify(!group.setColor8List([1, 2, 3, 4, 5, 6, 7]))
            compare(entry(0), [255, 0, 0])
            compare(group.color8List(), [0, 1, 2, 3, 4, 5, 6, 7])
        }
    }
}
