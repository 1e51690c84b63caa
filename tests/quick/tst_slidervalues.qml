import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/common"
import "../../modules/qml/Q7/SensorTables.js" as Tables

// A slider that shows its value says the step its cells show: while the button is down the
// step under the pointer, after a release or an arrow key the chosen one.
SceneStandIn {
    id: mainIten

    Slider { id: slider7; x: 20; y: 40; showsValue: true }
    Slider_11 {
        id: slider11
        x: 20
        y: 120
        showsValue: true
        valueText: Tables.doubleClickText
    }
    Slider { id: quiet; x: 20; y: 200 }

    TestCase {
        name: "SliderValues"
        when: windowShown

        function label(s) { return findChild(s, "valueLabel") }
        // The middle of cell `cell` (from 0 at the left), in the slider's coordinates.
        function cellX(s, cell) { return s.areaX + cell * s.cellPitch + s.cellWidth / 2 }

        function test_followsDragAndKeys_data() {
            return [
                { tag: "7 cells", s: slider7, start: 7, cell: 2, dragged: "3", up: "4", down: "2" },
                { tag: "11 cells", s: slider11, start: 5, cell: 8, dragged: "340 ms",
                  up: "270 ms", down: "410 ms" },
            ]
        }
        function test_followsDragAndKeys(data) {
            var s = data.s
            var y = s.areaY + s.areaHeight / 2
            s.setCurIndex(data.start)
            verify(label(s).visible)
            compare(label(s).text, s.valueText(data.start))

            mousePress(s, cellX(s, 0), y)
            mouseMove(s, cellX(s, data.cell), y)
            compare(label(s).text, data.dragged, "shown while dragging")
            compare(s.currentIndex, data.start, "nothing chosen before the release")
            mouseRelease(s, cellX(s, data.cell), y)
            compare(label(s).text, data.dragged)

            s.Accessible.increaseAction()
            compare(label(s).text, data.up)
            s.Accessible.decreaseAction()
            s.Accessible.decreaseAction()
            compare(label(s).text, data.down)
            compare(s.Accessible.description, data.down)
        }

        // Drawn above the right end of the slider, inside its width, in the skin's look.
        function test_placeAndLook() {
            var l = label(slider11)
            verify(l.y + l.height <= 0, "above the slider")
            verify(l.x >= 0 && l.x + l.width <= slider11.width)
            compare(l.color, mainIten.globalSetting_color)
            compare(l.font.pixelSize, mainIten.globalSetting_size)
            compare(l.textFormat, Text.PlainText)
        }

        function test_hiddenUnlessAsked() {
            verify(!label(quiet).visible)
            compare(quiet.Accessible.description, "")
        }

        // The words of the pointer steps, at both ends and the middle: what the desktop gets.
        function test_pointerStepTexts_data() {
            return [
                { tag: "slowest", step: 0, speed: "1", lines: "1", click: "900 ms" },
                { tag: "middle", step: 5, speed: "6", lines: "6", click: "550 ms" },
                { tag: "fastest", step: 10, speed: "11", lines: "11", click: "200 ms" },
            ]
        }
        function test_pointerStepTexts(data) {
            compare(Tables.cursorSpeedText(data.step), data.speed)
            compare(Tables.wheelLinesText(data.step), data.lines)
            compare(Tables.doubleClickText(data.step), data.click)
        }
    }
}
