import QtQuick 2.15
import QtTest 1.2
import "../../modules/qml/Q7/SensorTables.js" as Sensor
import "../../modules/qml/Q7/LightingTables.js" as Lighting
import "../../modules/qml/Q7/ButtonCodes.js" as Codes

// The data of the sensor, lighting and button pages, row by row.
TestCase {
    name: "DeviceTables"

    // Every DPI code by sensor type; 0x80 for 0, for values without a code and for
    // unknown sensor types.
    function test_dpiCode_data() {
        var rows = {
            0: [[250, 0x01], [500, 0x02], [750, 0x03], [1000, 0x04], [1250, 0x05], [1500, 0x06],
                [1750, 0x07], [2000, 0x08], [2500, 0x45], [3000, 0x46], [3500, 0x47], [4000, 0x48],
                [0, 0x80], [600, 0x80], [5000, 0x80]],
            1: [[500, 0x02], [1000, 0x04], [1750, 0x07], [2000, 0x08], [2500, 0x0A], [3000, 0x0C],
                [3500, 0x0E], [4000, 0x48], [5000, 0x4A], [6000, 0x4C], [7000, 0x4E],
                [0, 0x80], [250, 0x80], [1500, 0x80]],
            2: [[250, 0x02], [500, 0x04], [750, 0x06], [1000, 0x08], [1250, 0x0A], [1500, 0x46],
                [1750, 0x47], [2000, 0x48], [2500, 0x4A], [2750, 0x4B],
                [0, 0x80], [3000, 0x80]],
            3: [[600, 0x05], [800, 0x07], [1000, 0x09], [1200, 0x0B], [1600, 0x0F], [2000, 0x13],
                [2400, 0x17], [2800, 0x1B], [3200, 0x1F], [3600, 0x23], [4000, 0x27], [4500, 0x2C],
                [5000, 0x31], [6000, 0x5D], [7000, 0x62], [8000, 0x67], [10000, 0x71],
                [0, 0x80], [250, 0x80], [9000, 0x80]],
            4: [[1000, 0x80], [500, 0x80]],
            "-1": [[1000, 0x80]],
        }
        var cases = []
        for (var type in rows)
            for (var row of rows[type])
                cases.push({ tag: "type " + type + ", " + row[0], type: Number(type),
                             value: row[0], code: row[1] })
        cases.push({ tag: "value as text", type: 0, value: "2500", code: 0x45 })
        return cases
    }
    function test_dpiCode(data) {
        compare(Sensor.dpiCode(data.type, data.value), data.code)
    }

    // The value menu of each type offers exactly the values that have a code, and 0.
    function test_menuValuesHaveCodes_data() {
        return [{ tag: "type 0", type: 0, count: 13 }, { tag: "type 1", type: 1, count: 12 },
                { tag: "type 2", type: 2, count: 11 }, { tag: "type 3", type: 3, count: 18 },
                { tag: "unknown type", type: 7, count: 0 }]
    }
    function test_menuValuesHaveCodes(data) {
        var menu = Sensor.menuFor(data.type)
        compare(menu.length, data.count)
        for (var v of menu)
            compare(Sensor.dpiCode(data.type, v) === 0x80, v === 0, "value " + v)
    }

    // Every list sent carries eight codes; a missing stage counts as 0 and is switched off.
    function test_dpiCodesOfShortList() {
        compare(Sensor.dpiCodes(0, [500, 1000]), [0x02, 0x04, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80])
        compare(Sensor.eightValues([500, 1000]), [500, 1000, 0, 0, 0, 0, 0, 0])
        compare(Sensor.dpiCodes(9, [500, 1000, 1500, 2000, 0, 0, 0, 0]),
                [0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80])
    }

    // Report rate both ways: the lowest set bit of the code decides, 0 shows 1000 Hz.
    function test_reportRate_data() {
        return [
            { tag: "8 is 125 Hz", code: 8, index: 0 },
            { tag: "4 is 250 Hz", code: 4, index: 1 },
            { tag: "2 is 500 Hz", code: 2, index: 2 },
            { tag: "1 is 1000 Hz", code: 1, index: 3 },
            { tag: "0 is 1000 Hz", code: 0, index: 3 },
            { tag: "3 is 1000 Hz", code: 3, index: 3 },
            { tag: "12 is 250 Hz", code: 12, index: 1 },
            { tag: "0x80 is 125 Hz", code: 0x80, index: 0 },
        ]
    }
    function test_reportRate(data) {
        compare(Sensor.reportRateIndex(data.code), data.index)
        if ([1, 2, 4, 8].indexOf(data.code) >= 0)
            compare(Sensor.reportRateCode(data.index), data.code)
    }

    // What APPLY sends for an effect: [code, option 1, option 2].
    function test_lightingSent_data() {
        return [
            { tag: "off", on: false, index: 0, b: 7, s: 4, sent: [0, 0, 0] },
            { tag: "off, SPOTLIGHT", on: false, index: 8, b: 3, s: 3, sent: [0, 0, 0] },
            { tag: "STATIC b0", on: true, index: 0, b: 0, s: 4, sent: [1, 0, 0] },
            { tag: "STATIC b1", on: true, index: 0, b: 1, s: 4, sent: [1, 45, 0] },
            { tag: "STATIC b7", on: true, index: 0, b: 7, s: 4, sent: [1, 255, 0] },
            { tag: "TWINKLING b3", on: true, index: 1, b: 3, s: 2, sent: [2, 115, 0] },
            { tag: "BREATHING s0", on: true, index: 2, b: 7, s: 0, sent: [3, 0, 10] },
            { tag: "BREATHING s2", on: true, index: 2, b: 7, s: 2, sent: [3, 0, 7] },
            { tag: "NEON s6", on: true, index: 3, b: 7, s: 6, sent: [4, 0, 2] },
            { tag: "WAVE s7 b4", on: true, index: 4, b: 4, s: 7, sent: [5, 150, 1] },
            { tag: "GLIDING", on: true, index: 5, b: 7, s: 3, sent: [6, 0, 0] },
            { tag: "FINGER MOVING", on: true, index: 6, b: 2, s: 5, sent: [7, 80, 0] },
            { tag: "VERTICAL FLIPPING s0", on: true, index: 7, b: 5, s: 0, sent: [8, 185, 20] },
            { tag: "VERTICAL FLIPPING s4", on: true, index: 7, b: 6, s: 4, sent: [8, 220, 14] },
            { tag: "SPOTLIGHT s0", on: true, index: 8, b: 7, s: 0, sent: [10, 255, 30] },
            { tag: "SPOTLIGHT s1", on: true, index: 8, b: 7, s: 1, sent: [10, 255, 29] },
            { tag: "SPOTLIGHT s2", on: true, index: 8, b: 7, s: 2, sent: [10, 255, 27] },
            { tag: "SPOTLIGHT s3", on: true, index: 8, b: 7, s: 3, sent: [10, 255, 26] },
            { tag: "SPOTLIGHT s4", on: true, index: 8, b: 7, s: 4, sent: [10, 255, 24] },
            { tag: "SPOTLIGHT s5", on: true, index: 8, b: 7, s: 5, sent: [10, 255, 23] },
            { tag: "SPOTLIGHT s6", on: true, index: 8, b: 7, s: 6, sent: [10, 255, 21] },
            { tag: "SPOTLIGHT s7", on: true, index: 8, b: 7, s: 7, sent: [10, 255, 20] },
        ]
    }
    function test_lightingSent(data) {
        compare(Lighting.sentValues(data.on, data.index, data.b, data.s), data.sent)
    }

    // Stored lighting: SPOTLIGHT kept as 9 and read back as SPOTLIGHT; the on flag as a
    // fourth number; three-number lists as before.
    function test_lightingStored_data() {
        return [
            { tag: "SPOTLIGHT on", on: true, index: 8, stored: [9, 7, 4, 1] },
            { tag: "STATIC off", on: false, index: 0, stored: [0, 7, 4, 0] },
            { tag: "WAVE off", on: false, index: 4, stored: [4, 7, 4, 0] },
            { tag: "STATIC on at zero", on: true, index: 0, b: 0, s: 0, stored: [0, 0, 0, 1] },
        ]
    }
    function test_lightingStored(data) {
        var b = data.b === undefined ? 7 : data.b
        var s = data.s === undefined ? 4 : data.s
        var stored = Lighting.storedValues(data.on, data.index, b, s)
        compare(stored, data.stored)
        compare(Lighting.isOnStored(stored), data.on)
        compare(Lighting.effectIndex(stored[0]), data.index)
    }

    // Lists without the on flag (the default profile, older profiles) are on: effect 0 is
    // STATIC, not off.
    function test_olderLightingLists_data() {
        return [
            { tag: "profile 0 0 0", list: [0, 0, 0], on: true },
            { tag: "default 0 7 4", list: [0, 7, 4], on: true },
            { tag: "profile 9 7 4", list: [9, 7, 4], on: true },
            { tag: "texts", list: ["3", "0", "0"], on: true },
            { tag: "flag 0 as text", list: ["0", "7", "4", "0"], on: false },
        ]
    }
    function test_olderLightingLists(data) {
        compare(Lighting.isOnStored(data.list), data.on)
    }

    // Stored codes read back into menu choices. menu -1 with `unknown`: a code no table names,
    // shown by its bytes.
    function test_describe_data() {
        return [
            { tag: "KEYBOARD A", code: [0, 0, 4, 0], menu: 0, fields: { key1: 4 } },
            { tag: "COMBO L Shift A B", code: [0, 2, 4, 5], menu: 3, fields: { modifier: 2, key1: 4, key2: 5 } },
            { tag: "COMBO lowest bit", code: [0, 6, 4, 0], menu: 3, fields: { modifier: 2 } },
            { tag: "all zero", code: [0, 0, 0, 0], menu: 3, fields: { modifier: 0, key1: 0, key2: 0 } },
            { tag: "LEFT", code: [1, 0, 0xF0, 0], menu: 1, fields: { entry: 0, label: "LEFT" } },
            { tag: "FORWARD", code: [1, 0, 0xF4, 0], menu: 1, fields: { entry: 4 } },
            { tag: "mouse F5: unknown", code: [1, 0, 0xF5, 0], menu: -1, fields: { unknown: true, label: "01 00 F5 00" } },
            { tag: "mouse with byte 1", code: [1, 1, 0xF0, 0], menu: -1, fields: { unknown: true, label: "01 01 F0 00" } },
            { tag: "MAIL", code: [3, 0, 0x8A, 0x01], menu: 2, fields: { entry: 8, label: "MAIL" } },
            { tag: "WWW FAVORITES", code: [3, 0, 0x2A, 0x02], menu: 2, fields: { entry: 17 } },
            { tag: "unknown media", code: [3, 0, 0x01, 0x00], menu: -1, fields: { unknown: true, label: "03 00 01 00" } },
            { tag: "media 03 00 00 00", code: [3, 0, 0, 0], menu: -1, fields: { unknown: true } },
            { tag: "SCROLL UP", code: [4, 0, 1, 0], menu: 1, fields: { entry: 9 } },
            { tag: "SCROLL DOWN", code: [4, 0, 2, 0], menu: 1, fields: { entry: 10 } },
            { tag: "wheel 3", code: [4, 0, 3, 0], menu: -1, fields: { unknown: true } },
            { tag: "DPI +", code: [7, 0, 1, 0], menu: 1, fields: { entry: 6 } },
            { tag: "DPI SWITCH", code: [7, 0, 3, 0], menu: 1, fields: { entry: 8, label: "DPI SWITCH" } },
            { tag: "DPI 4 is no DPI function", code: [7, 0, 4, 0], menu: -1, fields: { unknown: true } },
            { tag: "DPI 0 is no DPI function", code: [7, 0, 0, 0], menu: -1, fields: { unknown: true, label: "07 00 00 00" } },
            { tag: "macro", code: [9, 2, 5, 0], menu: 4, fields: { mode: 2, slot: 5 } },
            { tag: "TRIPLE CLICK", code: [0x0A, 0xF0, 0x21, 3], menu: 1, fields: { entry: 5 } },
            { tag: "fire LEFT", code: [0x0A, 0xF0, 0x21, 4], menu: 5, fields: { targetEntry: 0, speed: 6, repetitions: 4 } },
            { tag: "fire key target", code: [0x0A, 0x04, 255, 10], menu: 5, fields: { targetEntry: -1, target: 4, speed: 0 } },
            { tag: "fire interval below 10", code: [0x0A, 0xF1, 3, 1], menu: 5, fields: { speed: 7 } },
            { tag: "LED CONTROL", code: [0x0B, 0, 0, 0], menu: 6 },
            { tag: "LED with parameter", code: [0x0B, 0, 1, 0], menu: -1, fields: { unknown: true, label: "0B 00 01 00" } },
            { tag: "type 5", code: [5, 0, 3, 0], menu: -1, fields: { unknown: true, label: "05 00 03 00" } },
            { tag: "texts", code: ["1", "0", "241", "0"], menu: 1, fields: { entry: 1 } },
        ]
    }
    function test_describe(data) {
        var d = Codes.describe(data.code[0], data.code[1], data.code[2], data.code[3])
        compare(d.menu, data.menu)
        for (var key in data.fields || {})
            compare(d[key], data.fields[key], key)
    }

    // Every table entry's code reads back as that entry, and fire intervals round-trip.
    function test_encodeReadsBack() {
        for (var i = 0; i < Codes.mouseEntries.length; ++i) {
            var c = Codes.mouseEntries[i].code
            compare(Codes.describe(c[0], c[1], c[2], c[3]).entry, i, Codes.mouseEntries[i].label)
        }
        for (i = 0; i < Codes.mediaEntries.length; ++i) {
            c = Codes.mediaCode(i)
            compare(Codes.describe(c[0], c[1], c[2], c[3]).entry, i, Codes.mediaEntries[i].label)
        }
        for (var s = 0; s < 8; ++s) {
            c = Codes.fireCode(0xF2, s, 9)
            compare(Codes.describe(c[0], c[1], c[2], c[3]).speed, s)
        }
        compare([0, 1, 2, 3, 4, 5, 6, 7].map(Codes.fireInterval), [255, 220, 185, 150, 115, 80, 45, 10])
        compare(Codes.comboCode(8, 4, 0), [0, 0x80, 4, 0])
        compare(Codes.comboCode(0, 4, 5), [0, 0, 4, 5])
    }
}
