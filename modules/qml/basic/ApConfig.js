.pragma library

// The application configuration list (32 positional values) as the scene reads it: one
// reading for the settings panel and for the start of the scene, which sets the globals
// before the panel is made.

// Entries 115 and 116 (DPI + and DPI -) come only from language files; these stand in
// when a file lacks them.
var builtInStrings = ["Arial", "OPTIONS", "LOOP", "SPEED", "BRIGHTNESS",
    "DIRECTION", "PAINTING", "EFFECTS", "USER DEFINE 1", "USER DEFINE 2", "USER DEFINE 3",
    "USER DEFINE 4", "USER DEFINE 5", "STATIC", "BREATHING", "WAVE", "INDUCTION DARKEN",
    "MARQUEE", "RIPPLE", "INDUCTION BRIGHTEN", "NEON", "MARQUEE COLORFUL", "RAINING",
    "MARQUEE CIRCLE", "SPOTLIGHT", "ROTATION", "SKIN", "SOUND", "ANIMATED", "LANGUAGE",
    "BACKGROUND", "ON", "OFF", "TEXT", "SIZE", "COLOR", "BRIGHTNESS", "NORMAL", "LARGER",
    "SKIN 1", "SKIN 2", "SKIN 3", "SKIN 4", "SKIN 5", "MACRO", "ACTION", "KEYBOARD", "MOUSE",
    "MEDIA", "COMBO KEY", "MACRO", "LEFT", "RIGHT", "MIDDLE", "BACKWARD", "FORWARD",
    "NEXT TRACK", "PREVIOUS TRACK", "STOP", "PLAY / PAUSE", "MUTE", "VOLUME UP", "VOLUME DOWN",
    "MEDIA SELECT", "MAIL", "CALCULATOR", "MY COMPUTER", "WWW SEARCH", "WWW HOME", "WWW BACK",
    "WWW FORWARD", "WWW STOP", "WWW REFRESH", "WWW FAVORITES", "KEY", "MACRO", "COLOR",
    "RESET", "CANCEL", "GAMING MODE", "DELETE", "CUT", "PASTE", "COPY", "LOAD", "SAVE",
    "SENSOR", "LED POWER ON", "TWINKLING", "GLIDING", "FINGER MOVING", "VERTICAL FLIPPING",
    "YO-YO", "FIRE KEY", "TRIPLE CLICK", "DPI SWITCH", "NORMAL PLAY", "TIMES", "ALWAYS REPEAT",
    "REPEAT ON PRESSED", "POLLING RATE", "CURSOR SPEED", "VERTICAL SCROLL SPEED",
    "DOUBLE CLICK SPEED", "DPI LEVEL", "DPI INDICATOR LED", "DEFAULT", "APPLY", "SCROLL SWAP",
    "SCROLL UP", "SCROLL DOWN", "LED CONTROL", "RENAME", "ALL RESET", "ALL SAVE", "DPI +",
    "DPI -"]

var defaultTextColors = [[0, 255, 255], [255, 200, 150], [255, 180, 0],
    [200, 200, 100], [200, 170, 255], [255, 180, 180], [160, 190, 160]]

// Pixel sizes of the two text sizes: far enough apart to tell, near enough that every text
// still fits its place.
var textSizes = [11, 13]

// The skins the panel offers.
var skinCount = 2

// Values read back from the configuration file are strings; saved ones keep their kind.
function toInt(value, fallback) {
    var n = parseInt(value, 10)
    return isNaN(n) ? fallback : n
}

function toBool(value) {
    return value === true || value === "true"
}

function clampRow(row, count) {
    return (row >= 0 && row < count) ? row : 0
}

// The list as the built-in values give it: the factory choices, the first language of the
// list.
function builtInConfig(url) {
    var list = [1, 1, 0, 0, 0, false, "", 0]
    for (var i = 0; i < 7; ++i)
        list.push(defaultTextColors[i][0], defaultTextColors[i][1], defaultTextColors[i][2])
    list.push(0, 7, url)
    return list
}

// Without a stored configuration (none yet, or its file removed) the factory configuration,
// else the built-in values, so that every choice is a real one.
function stored(view, url) {
    var config = view.loadApConfig()
    if (!config || config.length === 0)
        config = view.loadFactoryApConfig()
    if (!config || config.length === 0)
        config = builtInConfig(url)
    return config
}

// The language codes of the list in the order of their English names, which the stored
// position follows; `map` is the view host's English name to code.
function languageCodes(map) {
    var names = Object.keys(map).sort()
    var codes = []
    for (var i = 0; i < names.length; ++i)
        codes.push(String(map[names[i]]))
    return codes
}

// The choices of a configuration list, each one the control it belongs to can show: a skin
// or row outside what is offered falls back to the first.
function choices(config, languageCount) {
    var c = {
        skin: clampRow(toInt(config[1], 1) - 1, skinCount) + 1,
        soundRow: clampRow(toInt(config[2], 0), 2),
        animationRow: clampRow(toInt(config[3], 0), 2),
        languageRow: clampRow(toInt(config[4], 0), languageCount),
        isCustomBackground: toBool(config[5]),
        customBackground: config[6] === undefined ? "" : String(config[6]),
        sizeChoice: clampRow(toInt(config[7], 0), 2),
        colors: [],
        chosenColor: clampRow(toInt(config[29], 0), 7),
        brightnessPosition: Math.max(0, Math.min(7, toInt(config[30], 7))),
        url: config[31] !== undefined ? String(config[31]) : ""
    }
    for (var i = 0; i < 7; ++i)
        c.colors.push({ "r": toInt(config[8 + 3 * i], defaultTextColors[i][0]),
                        "g": toInt(config[9 + 3 * i], defaultTextColors[i][1]),
                        "b": toInt(config[10 + 3 * i], defaultTextColors[i][2]) })
    return c
}

function animationSpeed(row) {
    return row === 0 ? 800 : 10
}

// A language file with fewer strings keeps the built-in texts for the entries it lacks.
function stringList(loaded) {
    var list = builtInStrings.slice()
    for (var i = 0; i < loaded.length; ++i)
        list[i] = loaded[i]
    return list
}

function fontFamily(list) {
    return list[0] !== "" ? list[0] : builtInStrings[0]
}

// The highlight colour: the chosen colour at the brightness of the slider's position.
function textColor(rgb, brightnessPosition) {
    return Qt.rgba(rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, (45 + 30 * brightnessPosition) / 255)
}
