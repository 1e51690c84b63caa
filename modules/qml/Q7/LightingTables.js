.pragma library

// The lighting page's data: the effects of the effect list, in list order, with their string
// numbers, the code sent to the mouse, the groups they enable and how the page's mouse
// picture shows them (`look`, see Model_Color_Q7).
var effects = [
    { label: "STATIC", look: "steady", string: 13, code: 1, speed: false, brightness: true, colours: true },
    { label: "TWINKLING", look: "twinkle", string: 88, code: 2, speed: false, brightness: true, colours: false },
    { label: "BREATHING", look: "breathe", string: 14, code: 3, speed: true, brightness: false, colours: true },
    { label: "NEON", look: "neon", string: 20, code: 4, speed: true, brightness: false, colours: false },
    { label: "WAVE", look: "wave", string: 15, code: 5, speed: true, brightness: true, colours: false },
    { label: "GLIDING", look: "glide", string: 89, code: 6, speed: false, brightness: false, colours: false },
    { label: "FINGER MOVING", look: "sweep", string: 90, code: 7, speed: false, brightness: true, colours: false },
    { label: "VERTICAL FLIPPING", look: "flip", string: 91, code: 8, speed: true, brightness: true, colours: false },
    { label: "SPOTLIGHT", look: "spot", string: 24, code: 10, speed: true, brightness: true, colours: true },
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

// How the page's mouse picture shows an effect. The light zones of the picture, top to bottom
// (wheel, left strip, right strip, emblem, rear arc), with their place along the mouse, 0..1.
var zonePlaces = [0, 0.35, 0.35, 0.6, 0.9]

// The colour of hue h (turns; any number) at full saturation, as [r, g, b].
function hueRgb(h) {
    h = (h - Math.floor(h)) * 6
    var k = Math.floor(h)
    var v = Math.round((h - k) * 255)
    return [[255, v, 0], [255 - v, 255, 0], [0, 255, v], [0, 255 - v, 255], [v, 0, 255],
            [255, 0, 255 - v]][k]
}

// A band of light that runs along the mouse: full where it is, faint far from it.
function band(phase, place) {
    var d = Math.abs(phase - place)
    d = Math.min(d, 1 - d)
    return Math.max(0.1, 1 - 4 * d)
}

// The light of zone `zone` at `phase` (0..1 through one period of the effect), for an
// effect's `look`, with the chosen colour `rgb`: [r, g, b, level 0..1].
function zoneLight(look, zone, phase, rgb) {
    var place = zonePlaces[zone]
    switch (look) {
    case "breathe":
        return rgb.concat([0.1 + 0.9 * (0.5 - 0.5 * Math.cos(2 * Math.PI * phase))])
    case "spot":
        return rgb.concat([band(phase, place)])
    case "twinkle":
        return hueRgb(zone * 0.21).concat([Math.sin(2 * Math.PI * (3 * phase + zone * 0.37)) > 0 ? 1 : 0.1])
    case "neon":
        return hueRgb(phase).concat([1])
    case "wave":
        return hueRgb(phase + place).concat([1])
    case "glide":
        return hueRgb(phase + place / 2).concat([1])
    case "sweep":
        return hueRgb(place).concat([band(phase, place)])
    case "flip":
        return hueRgb(phase).concat([(place < 0.5) === (phase < 0.5) ? 1 : 0.1])
    default:
        return rgb.concat([1])
    }
}

// One period of the picture's effect in ms: faster with the speed position 0..7 where the
// effect has a speed.
function lookPeriod(effect, speed) {
    return effect.speed ? 4200 - 420 * speed : 3000
}
