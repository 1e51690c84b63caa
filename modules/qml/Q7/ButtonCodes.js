.pragma library
.import "../basic/Bits.js" as Bits
// Button function codes: four bytes per button, [type, parameter 1, parameter 2,
// parameter 3]. Each kind of function is one table; `describe` reads a stored code back
// into the menu choices that show it.
//
//   type  function            byte 1          byte 2                 byte 3
//   0x00  key / combination   modifier mask   usage of key 1         usage of key 2 (0 none)
//   0x01  mouse button        0               F0..F4                 0
//   0x03  media key           0               usage, low byte        usage, high byte
//   0x04  wheel step          0               1 up, 2 down           0
//   0x07  DPI change          0               1 +, 2 -, 3 switch     0
//   0x09  macro               play mode 0..2  device slot 1..12      0
//   0x0A  fire key            target          interval               repetitions
//   0x0B  LED CONTROL         0               0                      0

var KEYBOARD = 0, MOUSE = 1, MEDIA = 2, COMBO = 3, MACRO = 4, FIRE = 5, LED = 6

// First-level menu: label and its number in the string table.
var firstLevel = [
    { label: "KEYBOARD", string: 46 },
    { label: "MOUSE", string: 47 },
    { label: "MEDIA", string: 48 },
    { label: "COMBO KEY", string: 49 },
    { label: "MACRO", string: 50 },
    { label: "FIRE KEY", string: 93 },
    { label: "LED CONTROL", string: 111 },
]

// Mouse list.
var mouseEntries = [
    { label: "LEFT", string: 51, code: [0x01, 0x00, 0xF0, 0x00] },
    { label: "RIGHT", string: 52, code: [0x01, 0x00, 0xF1, 0x00] },
    { label: "MIDDLE", string: 53, code: [0x01, 0x00, 0xF2, 0x00] },
    { label: "BACKWARD", string: 54, code: [0x01, 0x00, 0xF3, 0x00] },
    { label: "FORWARD", string: 55, code: [0x01, 0x00, 0xF4, 0x00] },
    // A fire key: left button, interval 0x21, three repetitions.
    { label: "TRIPLE CLICK", string: 94, code: [0x0A, 0xF0, 0x21, 0x03] },
    { label: "DPI +", string: 115, code: [0x07, 0x00, 0x01, 0x00] },
    { label: "DPI -", string: 116, code: [0x07, 0x00, 0x02, 0x00] },
    { label: "DPI SWITCH", string: 95, code: [0x07, 0x00, 0x03, 0x00] },
    { label: "SCROLL UP", string: 109, code: [0x04, 0x00, 0x01, 0x00] },
    { label: "SCROLL DOWN", string: 110, code: [0x04, 0x00, 0x02, 0x00] },
]

// Media list: usage codes of the consumer page; the code is 03 00 low high.
var mediaEntries = [
    { label: "NEXT TRACK", string: 56, usage: 0x00B5 },
    { label: "PREVIOUS TRACK", string: 57, usage: 0x00B6 },
    { label: "STOP", string: 58, usage: 0x00B7 },
    { label: "PLAY / PAUSE", string: 59, usage: 0x00CD },
    { label: "MUTE", string: 60, usage: 0x00E2 },
    { label: "VOLUME UP", string: 61, usage: 0x00E9 },
    { label: "VOLUME DOWN", string: 62, usage: 0x00EA },
    { label: "MEDIA SELECT", string: 63, usage: 0x0183 },
    { label: "MAIL", string: 64, usage: 0x018A },
    { label: "CALCULATOR", string: 65, usage: 0x0192 },
    { label: "MY COMPUTER", string: 66, usage: 0x0194 },
    { label: "WWW SEARCH", string: 67, usage: 0x0221 },
    { label: "WWW HOME", string: 68, usage: 0x0223 },
    { label: "WWW BACK", string: 69, usage: 0x0224 },
    { label: "WWW FORWARD", string: 70, usage: 0x0225 },
    { label: "WWW STOP", string: 71, usage: 0x0226 },
    { label: "WWW REFRESH", string: 72, usage: 0x0227 },
    { label: "WWW FAVORITES", string: 73, usage: 0x022A },
]

// Modifier list of COMBO KEY: index 0 no modifier, index i (1..8) mask bit i - 1.
var modifierNames = ["×", "L Ctrl", "L Shift", "L Alt", "L Win", "R Ctrl", "R Shift", "R Alt",
                     "R Win"]

// Mouse targets of FIRE KEY: the five buttons of the mouse list, by their button code.
var fireTargets = mouseEntries.slice(0, 5).map(function(e) {
    return { label: e.label, string: e.string, code: e.code[2] }
})

// Play modes of a macro code (byte 1).
var playModes = ["NORMAL PLAY", "ALWAYS REPEAT", "REPEAT ON PRESSED"]

// The built-in default table, slot 0 to 15, four bytes each.
var keyCode_Default = [
    0x01, 0x00, 0xF0, 0x00,  // 0 left button
    0x01, 0x00, 0xF1, 0x00,  // 1 right button
    0x01, 0x00, 0xF2, 0x00,  // 2 middle button
    0x01, 0x00, 0xF4, 0x00,  // 3 forward
    0x01, 0x00, 0xF3, 0x00,  // 4 backward
    0x07, 0x00, 0x03, 0x00,  // 5 DPI SWITCH
    0x0B, 0x00, 0x00, 0x00,  // 6 LED CONTROL
    0x07, 0x00, 0x03, 0x00,  // 7 DPI SWITCH
    0x05, 0x00, 0x03, 0x00,  // 8 type 0x05, which no menu offers
    0x03, 0x00, 0x8A, 0x01,  // 9 MAIL
    0x03, 0x00, 0x23, 0x02,  // 10 WWW HOME
    0x03, 0x00, 0x94, 0x01,  // 11 MY COMPUTER
    0x00, 0x00, 0x00, 0x00,  // 12 none
    0x00, 0x00, 0x00, 0x00,  // 13 none
    0x04, 0x00, 0x01, 0x00,  // 14 SCROLL UP
    0x04, 0x00, 0x02, 0x00,  // 15 SCROLL DOWN
]

function mediaCode(index) {
    var usage = mediaEntries[index].usage
    return [0x03, 0x00, usage & 0xFF, usage >> 8]
}

function modifierMask(index) {
    return index >= 1 && index <= 8 ? 1 << (index - 1) : 0
}

function keyCode(key) { return [0x00, 0x00, key, 0x00] }
function comboCode(modifierIndex, key1, key2) {
    return [0x00, modifierMask(modifierIndex), key1 || 0, key2 || 0]
}
function macroCode(mode, slot) { return [0x09, mode, slot, 0x00] }
var ledCode = [0x0B, 0x00, 0x00, 0x00]

// Interval of a fire key at speed position 0..7 (7 fastest).
function fireInterval(speed) { return 10 + 35 * (7 - speed) }
function fireCode(target, speed, repetitions) {
    return [0x0A, target, fireInterval(speed), repetitions]
}
// Speed position of an interval: the nearest position, 7 for anything below 10.
function fireSpeed(interval) {
    return 7 - Math.floor((Math.max(interval, 10) - 10) / 35 + 0.5)
}

function indexOfCode(table, code) {
    for (var i = 0; i < table.length; ++i) {
        var c = table[i].code
        if (c[0] === code[0] && c[1] === code[1] && c[2] === code[2] && c[3] === code[3])
            return i
    }
    return -1
}

function indexOfUsage(usage) {
    for (var i = 0; i < mediaEntries.length; ++i)
        if (mediaEntries[i].usage === usage)
            return i
    return -1
}

// The four bytes of a code as two-digit hexadecimal numbers: "07 00 00 00".
function hex(b0, b1, b2, b3) {
    return [b0, b1, b2, b3].map(function(b) {
        var n = Number(b) & 0xFF
        return (n < 16 ? "0" : "") + n.toString(16).toUpperCase()
    }).join(" ")
}

// What the menus show for a stored code:
//   { menu: first-level index, or -1 for a code no menu offers (`unknown` true, `label` its
//     bytes: the page shows them, so a button never shows another button's function);
//     entry: the second-level entry (mouse or media list, -1 none);
//     modifier, key1, key2 (KEYBOARD and COMBO KEY); mode, slot (MACRO);
//     target, targetEntry (-1 for a keyboard target), speed, repetitions (FIRE KEY);
//     label: the entry's label where a table names it }
function describe(b0, b1, b2, b3) {
    b0 = Number(b0); b1 = Number(b1); b2 = Number(b2); b3 = Number(b3)
    var unknown = { menu: -1, unknown: true, label: hex(b0, b1, b2, b3) }
    var mouseEntry = function(i) {
        return i >= 0 ? { menu: MOUSE, entry: i, label: mouseEntries[i].label } : unknown
    }
    switch (b0) {
    case 0x00:
        if (b1 === 0 && b2 !== 0 && b3 === 0)
            return { menu: KEYBOARD, key1: b2, label: firstLevel[KEYBOARD].label }
        return { menu: COMBO, modifier: Bits.logByte(b1), key1: b2, key2: b3,
                 label: firstLevel[COMBO].label }
    case 0x01:
        if (b1 !== 0 || b2 === 0 || b3 !== 0)
            return unknown
        return mouseEntry(b2 >= 0xF0 && b2 <= 0xF4 ? b2 - 0xF0 : -1)
    case 0x03:
        var m = b1 === 0 ? indexOfUsage(b3 * 256 + b2) : -1
        return m >= 0 ? { menu: MEDIA, entry: m, label: mediaEntries[m].label } : unknown
    case 0x04:
    case 0x07:
        // Wheel steps and DPI functions are entries of the mouse list.
        var w = indexOfCode(mouseEntries, [b0, b1, b2, b3])
        return mouseEntry(w)
    case 0x09:
        return { menu: MACRO, mode: b1, slot: b2, label: firstLevel[MACRO].label }
    case 0x0A:
        var t = indexOfCode(mouseEntries, [b0, b1, b2, b3])
        if (t >= 0)
            return mouseEntry(t)
        var isMouse = b1 >= 0xF0 && b1 <= 0xF4
        return { menu: FIRE, target: b1, targetEntry: isMouse ? b1 - 0xF0 : -1,
                 speed: fireSpeed(b2), repetitions: b3, label: firstLevel[FIRE].label }
    case 0x0B:
        if (b1 !== 0 || b2 !== 0 || b3 !== 0)
            return unknown
        return { menu: LED, label: firstLevel[LED].label }
    default:
        return unknown
    }
}
