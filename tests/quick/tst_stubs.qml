import QtQuick 2.15
import QtTest 1.2

// The stand-ins record what the documents call.
TestCase {
    name: "Stubs"
    function test_recording() {
        ui_View.reset();
        ui_View.playMedia_Index(2);
        ui_Ctl.reset();
        ui_Ctl.onXChanged(-4);
        compare(ui_View.calls, ["playMedia_Index:2"]);
        compare(ui_Ctl.calls, ["onXChanged:-4"]);
    }
}
