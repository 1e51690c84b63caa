import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/basic"

// The tables themselves are compared with the backend's table by tst_keynametables; these are
// the look-ups and logByte.
TestCase {
    name: "KeyCodeString"

    KeyCodeString { id: names }

    function test_keycodeTostr_data() {
        return [
            { tag: "A", code: 0x04, name: "A" },
            { tag: "Z", code: 0x1D, name: "Z" },
            { tag: "0 after 9", code: 0x27, name: "0" },
            { tag: "backslash", code: 0x31, name: "\\ |" },
            { tag: "quote", code: 0x34, name: "' \"" },
            { tag: "right arrow", code: 0x4F, name: "►" },
            { tag: "KP 7 blank", code: 0x5F, name: "KP 7 " },
            { tag: "Intl'2", code: 0x88, name: "Intl'2" },
            { tag: "R Win", code: 0xE7, name: "R Win" },
            { tag: "0x32 unnamed", code: 0x32, name: undefined },
            { tag: "0x8C unnamed", code: 0x8C, name: undefined },
            { tag: "0 unnamed", code: 0, name: undefined },
            { tag: "mouse code is no key", code: 0xF0, name: undefined },
        ]
    }
    function test_keycodeTostr(data) {
        compare(names.keycodeTostr(data.code), data.name)
    }

    function test_strTokeycode_data() {
        return [
            { tag: "Enter", name: "Enter", code: 0x28 },
            { tag: "KP 7 with blank", name: "KP 7 ", code: 0x5F },
            { tag: "KP 7 without blank", name: "KP 7", code: undefined },
            { tag: "Int'l 2", name: "Int'l 2", code: 0x89 },
            { tag: "no Int'l 3", name: "Int'l 3", code: undefined },
            { tag: "toString", name: "toString", code: undefined },
            { tag: "constructor", name: "constructor", code: undefined },
            { tag: "__proto__", name: "__proto__", code: undefined },
            { tag: "mouse name is no key", name: "MS-L", code: undefined },
        ]
    }
    function test_strTokeycode(data) {
        compare(names.strTokeycode(data.name), data.code)
    }

    function test_mouseNames_data() {
        return [
            { tag: "MS-L", code: 0xF0, name: "MS-L" },
            { tag: "MS-B5", code: 0xF4, name: "MS-B5" },
            { tag: "key code is no button", code: 0x04, name: undefined },
            { tag: "past the buttons", code: 0xF5, name: undefined },
        ]
    }
    function test_mouseNames(data) {
        compare(names.mousecodeTostr(data.code), data.name)
        if (data.name !== undefined)
            compare(names.strTomousecode(data.name), data.code)
    }

    function test_strTomousecodeUnknown() {
        compare(names.strTomousecode("A"), undefined)
        compare(names.strTomousecode("valueOf"), undefined)
    }

    function test_logByte_data() {
        return [
            { tag: "0", value: 0, result: 0 },
            { tag: "1", value: 1, result: 1 },
            { tag: "2", value: 2, result: 2 },
            { tag: "6", value: 6, result: 2 },
            { tag: "8", value: 8, result: 4 },
            { tag: "0x80", value: 0x80, result: 8 },
            { tag: "0xFF", value: 0xFF, result: 1 },
            { tag: "0x100", value: 0x100, result: 0 },
            { tag: "0x180", value: 0x180, result: 8 },
            { tag: "-1 as unsigned", value: -1, result: 1 },
            { tag: "-256 as unsigned", value: -256, result: 0 },
        ]
    }
    function test_logByte(data) {
        compare(names.logByte(data.value), data.result)
    }
}
