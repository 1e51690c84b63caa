import QtQuick 2.15
import "Bits.js" as Bits

// The key names shown by the key fields and written into macro lines: USB keyboard usage codes
// and the device's five mouse button codes. The names must equal the backend's key-name table
// character for character (a test compares them), so that recorded macro lines find their
// codes there. Note "KP 7 " with its trailing blank and "Intl'2" for 0x88.
Item {
    id: keyCodeString

    // Usage code of the keyboard page -> name.
    readonly property var keyNames: ({
        0x04: "A", 0x05: "B", 0x06: "C", 0x07: "D", 0x08: "E", 0x09: "F", 0x0A: "G",
        0x0B: "H", 0x0C: "I", 0x0D: "J", 0x0E: "K", 0x0F: "L", 0x10: "M", 0x11: "N",
        0x12: "O", 0x13: "P", 0x14: "Q", 0x15: "R", 0x16: "S", 0x17: "T", 0x18: "U",
        0x19: "V", 0x1A: "W", 0x1B: "X", 0x1C: "Y", 0x1D: "Z",
        0x1E: "1", 0x1F: "2", 0x20: "3", 0x21: "4", 0x22: "5", 0x23: "6", 0x24: "7",
        0x25: "8", 0x26: "9", 0x27: "0",
        0x28: "Enter", 0x29: "Esc", 0x2A: "Back", 0x2B: "Tab", 0x2C: "Space",
        0x2D: "- _", 0x2E: "= +", 0x2F: "[ {", 0x30: "] }", 0x31: "\\ |",
        0x33: "; :", 0x34: "' \"", 0x35: "` ~", 0x36: ", <", 0x37: ". >", 0x38: "/ ?",
        0x39: "Caps",
        0x3A: "F1", 0x3B: "F2", 0x3C: "F3", 0x3D: "F4", 0x3E: "F5", 0x3F: "F6",
        0x40: "F7", 0x41: "F8", 0x42: "F9", 0x43: "F10", 0x44: "F11", 0x45: "F12",
        0x46: "Prt", 0x47: "Scr", 0x48: "Pau", 0x49: "Ins", 0x4A: "Hom", 0x4B: "PgU",
        0x4C: "Del", 0x4D: "End", 0x4E: "PgD",
        0x4F: "►", 0x50: "◄", 0x51: "▼", 0x52: "▲",
        0x53: "Num", 0x54: "KP /", 0x55: "KP *", 0x56: "KP -", 0x57: "KP +", 0x58: "KP Enter",
        0x59: "KP 1", 0x5A: "KP 2", 0x5B: "KP 3", 0x5C: "KP 4", 0x5D: "KP 5", 0x5E: "KP 6",
        0x5F: "KP 7 ", 0x60: "KP 8", 0x61: "KP 9", 0x62: "KP 0", 0x63: "KP .",
        0x64: "Eur 2", 0x65: "App", 0x66: "Power", 0x67: "KP =",
        0x68: "F13", 0x69: "F14", 0x6A: "F15", 0x6B: "F16", 0x6C: "F17", 0x6D: "F18",
        0x6E: "F19", 0x6F: "F20", 0x70: "F21", 0x71: "F22", 0x72: "F23", 0x73: "F24",
        0x85: "Keypad", 0x87: "Int'l 1", 0x88: "Intl'2", 0x89: "Int'l 2", 0x8A: "Int'l 4",
        0x8B: "Int'l 5", 0x90: "Lang 1", 0x91: "Lang 2",
        0xE0: "L Ctrl", 0xE1: "L Shift", 0xE2: "L Alt", 0xE3: "L Win",
        0xE4: "R Ctrl", 0xE5: "R Shift", 0xE6: "R Alt", 0xE7: "R Win"
    })

    // Mouse button code -> name.
    readonly property var mouseNames: ({
        0xF0: "MS-L", 0xF1: "MS-R", 0xF2: "MS-M", 0xF3: "MS-B4", 0xF4: "MS-B5"
    })

    // The reverse tables, name -> code.
    readonly property var keyCodes: invert(keyNames)
    readonly property var mouseCodes: invert(mouseNames)

    function invert(names) {
        var codes = {}
        for (var code in names)
            codes[names[code]] = Number(code)
        return codes
    }

    // Only the table's own entries count: "toString" or "constructor" are no key names.
    function lookUp(table, key) {
        return Object.prototype.hasOwnProperty.call(table, key) ? table[key] : undefined
    }

    function keycodeTostr(keycode) { return lookUp(keyNames, keycode) }
    function strTokeycode(str) { return lookUp(keyCodes, str) }
    function mousecodeTostr(mousecode) { return lookUp(mouseNames, mousecode) }
    function strTomousecode(str) { return lookUp(mouseCodes, str) }

    // See Bits.js.
    function logByte(intByte) {
        return Bits.logByte(intByte)
    }
}
