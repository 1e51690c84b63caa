.pragma library

// Text `index` of the loaded language (the string list of the global settings page), or
// the English `fallback` where the language has none: every text the user sees or hears
// goes through here.
function get(list, index, fallback) {
    var text = list ? list[index] : undefined
    if (text === undefined || text === null || String(text).trim() === "")
        return fallback
    return String(text)
}
