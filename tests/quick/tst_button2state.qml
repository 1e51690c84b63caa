import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/common"

SceneStandIn {
    id: mainIten

    Button_2state {
        id: button
        x: 40
        y: 40
        source0: mainIten.sourceAM0
        source1: mainIten.sourceAM1
        accessibleName: "Close"
    }

    SignalSpy { id: clickedSpy; target: button; signalName: "clicked" }

    TestCase {
        name: "Button_2state"
        when: windowShown

        function init() {
            mouseMove(mainIten, 1, 1)
            button.enabled = true
            clickedSpy.clear()
            ui_View.reset()
        }

        function test_hoverShowsSecondPicture() {
            compare(String(button.source), mainIten.sourceAM0)
            mouseMove(button, 4, 4)
            compare(String(button.source), mainIten.sourceAM1)
            mouseMove(mainIten, 1, 1)
            compare(String(button.source), mainIten.sourceAM0)
        }

        function test_disabledNeverShowsHoverPicture() {
            button.enabled = false
            mouseMove(button, 4, 4)
            compare(String(button.source), mainIten.sourceAM0)
            compare(button.opacity, 0.2)
        }

        function test_pressFadesUntilRelease() {
            mouseMove(button, 4, 4)
            mousePress(button, 4, 4)
            compare(button.opacity, 0.2)
            mouseRelease(button, 4, 4)
            compare(button.opacity, 1.0)
        }

        function test_clickPlaysSoundThenEmits() {
            var soundsAtSignal = -1
            var record = function() { soundsAtSignal = ui_View.calls.length }
            button.clicked.connect(record)
            mouseMove(button, 4, 4)
            mouseClick(button, 4, 4)
            button.clicked.disconnect(record)
            compare(clickedSpy.count, 1)
            compare(ui_View.calls, ["playMedia_Index:4"])
            compare(soundsAtSignal, 1)
        }

        function test_accessiblePressActsLikeClick() {
            button.Accessible.pressAction()
            compare(clickedSpy.count, 1)
            compare(ui_View.calls, ["playMedia_Index:4"])
            compare(button.Accessible.role, Accessible.Button)
            compare(button.Accessible.name, "Close")
        }

        function test_disabledTakesNoAccessiblePress() {
            button.enabled = false
            button.Accessible.pressAction()
            compare(clickedSpy.count, 0)
            compare(ui_View.calls, [])
        }
    }
}
