import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/common"

SceneStandIn {
    id: mainIten

    Checkbox {
        id: check
        x: 20
        y: 20
        chkStr: "Sound"
    }
    SignalSpy { id: checkSpy; target: check; signalName: "clicked" }

    // Owners bind isSelect to their own choice; this one chooses the clicked index.
    property int choice: 0
    RadioButton {
        id: radio
        x: 20
        y: 60
        index: 2
        chkStr: "Large"
        isSelect: mainIten.choice === index
    }
    SignalSpy { id: radioSpy; target: radio; signalName: "clicked" }

    TestCase {
        name: "CheckboxAndRadioButton"
        when: windowShown

        function init() {
            check.enabled = true
            check.isSelect = false
            radio.enabled = true
            mainIten.choice = 0
            checkSpy.clear()
            radioSpy.clear()
            ui_View.reset()
        }

        function pressByMouse(item) { mouseClick(item, 3, item.height / 2) }
        function pressByAccessibility(item) { item.Accessible.pressAction() }

        function test_checkboxToggles_data() {
            return [
                { tag: "mouse", press: pressByMouse },
                { tag: "accessibility", press: pressByAccessibility },
            ]
        }
        function test_checkboxToggles(data) {
            data.press(check)
            verify(check.isSelect)
            compare(String(findChild(check, "box").source), mainIten.sourceCHK1)
            data.press(check)
            verify(!check.isSelect)
            compare(String(findChild(check, "box").source), mainIten.sourceCHK0)
            compare(checkSpy.count, 2)
            compare(checkSpy.signalArguments[0][0], true)
            compare(checkSpy.signalArguments[1][0], false)
            compare(ui_View.calls, ["playMedia_Index:4", "playMedia_Index:4"])
            compare(check.Accessible.checked, false)
        }

        function test_clickOnTextCounts() {
            mouseClick(check, check.width - 2, check.height / 2)
            verify(check.isSelect)
        }

        function test_disabledCheckboxIgnoresPresses_data() { return test_checkboxToggles_data() }
        function test_disabledCheckboxIgnoresPresses(data) {
            check.enabled = false
            compare(check.opacity, 0.2)
            data.press(check)
            verify(!check.isSelect)
            compare(checkSpy.count, 0)
            compare(ui_View.calls, [])
        }

        function test_radioReportsIndexWithoutSelecting_data() { return test_checkboxToggles_data() }
        function test_radioReportsIndexWithoutSelecting(data) {
            data.press(radio)
            compare(radioSpy.count, 1)
            compare(radioSpy.signalArguments[0][0], 2)
            verify(!radio.isSelect)
            compare(ui_View.calls, ["playMedia_Index:4"])
            mainIten.choice = radio.index
            verify(radio.isSelect)
            compare(radio.Accessible.checked, true)
            compare(radio.Accessible.role, Accessible.RadioButton)
        }

        function test_widthIsPicturePlusTextPlusGap() {
            var box = findChild(check, "box")
            var label = findChild(check, "label")
            compare(check.width, box.width + 5 + label.implicitWidth)
            compare(label.x, box.width + 5)
        }
    }
}
