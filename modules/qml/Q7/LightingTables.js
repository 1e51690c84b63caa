.pragma library

// The lighting page's data: the effects of the effect list, in list order, with their string
// numbers, the code sent to the mouse and the groups they enable.
var effects = [
    { label: "STATIC", string: 13, code: 1, speed: false, brightness: true, colours: true },
    { label: "TWINKLING", string: 88, code: 2, speed: false, brightness: true, colours: false },
    { label: "BREATHING", string: 14, code: 3, speed: true, brightness: false, colours: true },
    { label: "NEON", string: 20, code: 4, speed: true, brightness: false, colours: false },
    { label: "WAVE", string: 15, code: 5, speed: true, brightness: true, colours: false },
    { label: "GLIDING", string: 89, code: 6, speed: false, brightness: false, colours: false },
    { label: "FINGER MOVING", string: 90, code: 7, speed: false, brightness: true, colours: false },
    { label: "VERTICAL FLIPPING", string: 91, code: 8, speed: true, brightness: true, colours: false },
    { label: "SPOTLIGHT", string: 24, code: 10, speed: true, brightness: true, colours: true },
]

var OFF = 0
// The profile keeps the list index as the effect number, except SPOTLIGHT, kept as 9.
var SPOTLIGHT_INDEX = 8
var SPOTLIGHT_STORED = 9

function storedEffect(index) { return index === SPOTLIGHT_INDEX ? SPOTLIGHT_STORED : index }
function effectIndex(stored) {
    stored = Number(stored)
    if (stored === SPOTLIGHT_STORED)
        return SPOTLIGHT_INDEX
    return stored >= 0 && stored < effects.length ? stored : 0
}

// Option 1 from brightness position 0..7.
function brightnessValue(b) { return b <= 0 ? 0 : 10 + 35 * b }

// Option 2 from speed position 0..7 (7 fastest): base + (7 - s) x span / 7, rounded, halves
// up, by effect code; 0 for effects without a row.
var speedRules = { 3: [1, 9], 4: [1, 9], 5: [1, 9], 8: [10, 10], 10: [20, 10] }
function speedValue(code, s) {
    var rule = speedRules[code]
    return rule ? rule[0] + Math.floor((7 - s) * rule[1] / 7 + 0.5) : 0
}

// What APPLY sends: [effect code, option 1, option 2]. A disabled group sends 0, and so
// does everything while the lighting is off.
function sentValues(isOn, index, brightness, speed) {
    if (!isOn)
        return [OFF, 0, 0]
    var e = effects[index]
    return [e.code, e.brightness ? brightnessValue(brightness) : 0,
            e.speed ? speedValue(e.code, speed) : 0]
}

// The stored lighting: effect number, brightness position, speed position, and a fourth
// number that says whether the lighting is on (1) or off (0). Only that flag switches the
// lighting off: lists of three numbers (the default profile, and profiles written before the
// flag) carry none, and their effect number 0 is STATIC, so they show the lighting on.
function storedValues(isOn, index, brightness, speed) {
    return [storedEffect(index), brightness, speed, isOn ? 1 : 0]
}
function isOnStored(stored) {
    return stored.length < 4 || Number(stored[3]) !== 0
}
