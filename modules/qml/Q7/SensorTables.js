.pragma library
.import "../basic/Bits.js" as Bits

// The sensor page's data. One row per sensor type 0..3; a type without a row has an empty
// value menu, stage values 0 and the code 0x80 for every stage.

// Choices of the DPI value menu.
var menuValues = [
    [0, 250, 500, 750, 1000, 1250, 1500, 1750, 2000, 2500, 3000, 3500, 4000],
    [0, 500, 1000, 1750, 2000, 2500, 3000, 3500, 4000, 5000, 6000, 7000],
    [0, 250, 500, 750, 1000, 1250, 1500, 1750, 2000, 2500, 2750],
    [0, 600, 800, 1000, 1200, 1600, 2000, 2400, 2800, 3200, 3600, 4000, 4500, 5000, 6000, 7000,
     8000, 10000],
]

// Stage values before the profile's replace them.
var loadValues = [
    [500, 1000, 1500, 2000, 0, 0, 0, 0],
    [1000, 2500, 3500, 7000, 0, 0, 0, 0],
    [500, 1000, 1500, 2500, 0, 0, 0, 0],
    [1000, 2000, 4000, 8000, 0, 0, 0, 0],
]

// DPI codes, one byte per stage:
//   bit 7      stage off
//   bit 6      value doubled
//   bits 0..5  count n: n x 250 DPI (types 0, 1), n x 125 (type 2), (n + 1) x 100 (type 3)
var codes = [
    { 250: 0x01, 500: 0x02, 750: 0x03, 1000: 0x04, 1250: 0x05, 1500: 0x06, 1750: 0x07,
      2000: 0x08, 2500: 0x45, 3000: 0x46, 3500: 0x47, 4000: 0x48 },
    { 500: 0x02, 1000: 0x04, 1750: 0x07, 2000: 0x08, 2500: 0x0A, 3000: 0x0C, 3500: 0x0E,
      4000: 0x48, 5000: 0x4A, 6000: 0x4C, 7000: 0x4E },
    { 250: 0x02, 500: 0x04, 750: 0x06, 1000: 0x08, 1250: 0x0A, 1500: 0x46, 1750: 0x47,
      2000: 0x48, 2500: 0x4A, 2750: 0x4B },
    { 600: 0x05, 800: 0x07, 1000: 0x09, 1200: 0x0B, 1600: 0x0F, 2000: 0x13, 2400: 0x17,
      2800: 0x1B, 3200: 0x1F, 3600: 0x23, 4000: 0x27, 4500: 0x2C, 5000: 0x31, 6000: 0x5D,
      7000: 0x62, 8000: 0x67, 10000: 0x71 },
]

var STAGE_OFF = 0x80
var STAGES = 8

function menuFor(type) { return menuValues[type] || [] }
function loadValuesFor(type) { return (loadValues[type] || [0, 0, 0, 0, 0, 0, 0, 0]).slice() }

function dpiCode(type, value) {
    var row = codes[type]
    var code = row ? row[Number(value)] : undefined
    return code === undefined ? STAGE_OFF : code
}

// Exactly eight numbers: the values given, a missing one counting as 0.
function eightValues(values) {
    var out = []
    for (var i = 0; i < STAGES; ++i)
        out.push(values && values[i] !== undefined ? Number(values[i]) || 0 : 0)
    return out
}

function dpiCodes(type, values) {
    return eightValues(values).map(function(v) { return dpiCode(type, v) })
}

// The value nearest to `value` that the sensor has (one of its menu values above 0); of two
// as near, the lower. 0 and below stay 0, the stage switched off. A profile written for
// another sensor holds values this one lacks; without this they would go out as 0x80 and
// switch the stage off while the page shows a value. A type without a table keeps the value.
function nearestValue(type, value) {
    var v = Number(value) || 0
    var choices = menuFor(type).filter(function(c) { return c > 0 })
    if (v <= 0)
        return 0
    if (choices.length === 0)
        return v
    var best = choices[0]
    for (var i = 1; i < choices.length; ++i) {
        if (Math.abs(choices[i] - v) < Math.abs(best - v))
            best = choices[i]
    }
    return best
}

// Eight values, each the nearest the sensor has.
function fittedValues(type, values) {
    return eightValues(values).map(function(v) { return nearestValue(type, v) })
}

// Report rate: the code is the report interval in ms (125 Hz 8, 250 Hz 4, 500 Hz 2,
// 1000 Hz 1); the lowest set bit decides, and 0 shows 1000 Hz.
var reportRateLabels = ["125 Hz", "250 Hz", "500 Hz", "1000 Hz"]
function reportRateIndex(code) {
    return Math.max(0, Math.min(3, 4 - Bits.logByte(code)))
}
function reportRateCode(index) {
    return 1 << (3 - index)
}

// What the pointer sliders' steps 0..10 mean, as the numbers beside them say it: cursor speed
// by its position 1..11, wheel lines per notch (the step + 1) and the double-click time in ms
// (900 - 70 x the step), the values the pointer settings apply for each step.
function cursorSpeedText(step) { return String(step + 1) }
function wheelLinesText(step) { return String(step + 1) }
function doubleClickText(step) { return (900 - 70 * step) + " ms" }
