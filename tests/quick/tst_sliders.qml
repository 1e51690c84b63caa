import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/common"

SceneStandIn {
    id: mainIten

    Slider { id: slider7; x: 10; y: 10 }
    Slider_11 { id: slider11; x: 10; y: 60 }
    SignalSpy { id: spy7; target: slider7; signalName: "sliderClicked" }
    SignalSpy { id: spy11; target: slider11; signalName: "sliderClicked" }

    TestCase {
        name: "Sliders"
        when: windowShown

        function init() {
            slider7.setCurIndex(7)
            slider11.setCurIndex(5)
            spy7.clear()
            spy11.clear()
        }

        function spyOf(s) { return s === slider7 ? spy7 : spy11 }

        // Which cells are lit, as a string of 0 and 1 from the left.
        function litCells(s) {
            var out = ""
            for (var i = 0; i < s.cellCount; ++i)
                out += String(s.cellAt(i).source) === s.fillerSource1 ? "1" : "0"
            return out
        }

        // x is measured from the left edge of the cell area.
        function test_releasePicksStep_data() {
            return [
                { tag: "7 far left", s: slider7, x: 0, index: 0 },
                { tag: "7 first px", s: slider7, x: 1, index: 1 },
                { tag: "7 end of cell 1", s: slider7, x: 20, index: 1 },
                { tag: "7 start of cell 2", s: slider7, x: 21, index: 2 },
                { tag: "7 at 120", s: slider7, x: 120, index: 6 },
                { tag: "7 above 120", s: slider7, x: 121, index: 7 },
                { tag: "7 far right", s: slider7, x: 140, index: 7 },
                { tag: "11 far left", s: slider11, x: 0, index: 0 },
                { tag: "11 at 28", s: slider11, x: 28, index: 0 },
                { tag: "11 above 28", s: slider11, x: 29, index: 1 },
                { tag: "11 at 56", s: slider11, x: 56, index: 1 },
                { tag: "11 above 56", s: slider11, x: 57, index: 2 },
                { tag: "11 at 280", s: slider11, x: 280, index: 9 },
                { tag: "11 above 280", s: slider11, x: 281, index: 10 },
                { tag: "11 far right", s: slider11, x: 308, index: 10 },
            ]
        }
        function test_releasePicksStep(data) {
            var s = data.s
            mouseClick(s, s.areaX + data.x, s.areaY + s.areaHeight / 2)
            compare(s.currentIndex, data.index)
            compare(spyOf(s).count, 1)
            compare(spyOf(s).signalArguments[0][0], data.index)
        }

        function test_litCells_data() {
            return [
                { tag: "7 at 0 lights none", s: slider7, index: 0, lit: "0000000" },
                { tag: "7 at -1 looks like 0", s: slider7, index: -1, lit: "0000000" },
                { tag: "7 at 3", s: slider7, index: 3, lit: "1110000" },
                { tag: "7 at 7", s: slider7, index: 7, lit: "1111111" },
                { tag: "11 at 0 lights the first", s: slider11, index: 0, lit: "10000000000" },
                { tag: "11 at 4", s: slider11, index: 4, lit: "11111000000" },
                { tag: "11 at 10", s: slider11, index: 10, lit: "11111111111" },
            ]
        }
        function test_litCells(data) {
            data.s.setCurIndex(data.index)
            compare(litCells(data.s), data.lit)
            compare(spyOf(data.s).count, 0, "setting the index by function emits nothing")
        }

        // While pressed the cells preview exactly the step a release there would pick.
        function test_pressPreviewsStep_data() {
            return [
                { tag: "7 at 50", s: slider7, x: 50, lit: "1110000" },
                { tag: "7 at 0", s: slider7, x: 0, lit: "0000000" },
                { tag: "11 at 60", s: slider11, x: 60, lit: "11100000000" },
                { tag: "11 at 0", s: slider11, x: 0, lit: "10000000000" },
            ]
        }
        function test_pressPreviewsStep(data) {
            var s = data.s
            var y = s.areaY + s.areaHeight / 2
            mousePress(s, s.areaX + 2, y)
            mouseMove(s, s.areaX + data.x, y)
            compare(litCells(s), data.lit)
            mouseRelease(s, s.areaX + data.x, y)
            compare(litCells(s), data.lit, "the release keeps what the preview showed")
        }

        function test_releaseOutsideChangesNothing_data() {
            return [ { tag: "7", s: slider7, before: 7 }, { tag: "11", s: slider11, before: 5 } ]
        }
        function test_releaseOutsideChangesNothing(data) {
            var s = data.s
            var y = s.areaY + s.areaHeight / 2
            mousePress(s, s.areaX + 10, y)
            mouseMove(s, s.areaX + 10, y + 40)
            mouseRelease(s, s.areaX + 10, y + 40)
            compare(s.currentIndex, data.before)
            compare(spyOf(s).count, 0)
        }

        function test_accessibilitySteps_data() {
            return [
                { tag: "7 down", s: slider7, start: 7, action: "decrease", index: 6, emitted: 1 },
                { tag: "7 up at the end", s: slider7, start: 7, action: "increase", index: 7, emitted: 0 },
                { tag: "11 down at the start", s: slider11, start: 0, action: "decrease", index: 0, emitted: 0 },
                { tag: "11 up", s: slider11, start: 5, action: "increase", index: 6, emitted: 1 },
            ]
        }
        function test_accessibilitySteps(data) {
            var s = data.s
            s.setCurIndex(data.start)
            if (data.action === "increase")
                s.Accessible.increaseAction()
            else
                s.Accessible.decreaseAction()
            compare(s.currentIndex, data.index)
            compare(s.value, data.index)
            compare(spyOf(s).count, data.emitted)
            compare(s.Accessible.role, Accessible.Slider)
        }
    }
}
