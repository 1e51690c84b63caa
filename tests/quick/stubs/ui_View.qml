import QtQuick 2.15

// Stand-in for the view host: records every call as "name:arg1:arg2..." in `calls` and
// answers getters from `answers` (by function name; a function there is called with the
// arguments) or with a neutral value.
QtObject {
    property var calls: []
    property var answers: ({})
    property string connectionState: "virtual"
    // The last list passed to saveApConfig, as the document built it.
    property var savedApConfig: []

    function record(name, args) {
        var parts = [name];
        for (var i = 0; i < args.length; ++i)
            parts.push(String(args[i]));
        calls.push(parts.join(":"));
        if (!answers.hasOwnProperty(name))
            return undefined;
        var answer = answers[name];
        return typeof answer === "function" ? answer.apply(null, args) : answer;
    }
    // A small macro library in memory: name -> { lines, index, repeat }. It refuses a rename
    // onto a taken name or one with a slash, as the real library does.
    property var library: ({})

    function reset() { calls = []; answers = ({}); savedApConfig = []; connectionState = "virtual"; library = ({}); }

    // Puts macros into the library: names, or { name: lines }.
    function addMacros(names) {
        for (var i = 0; i < names.length; ++i)
            library[names[i]] = { lines: [], index: -1, repeat: 1 };
    }
    // The answer set for `name`, else what the library in memory says.
    function fromLibrary(name, args, fallback) {
        var r = record(name, args);
        return answers.hasOwnProperty(name) ? r : fallback();
    }

    function setEnabled(on) { return record("setEnabled", arguments); }
    function playMedia_Index(i) { return record("playMedia_Index", arguments); }
    function playMedia_Background() { return record("playMedia_Background", arguments); }
    function clearAllMedia() { return record("clearAllMedia", arguments); }
    function setEnableAudio(on) { return record("setEnableAudio", arguments); }
    function saveApConfig(list) { savedApConfig = list; return record("saveApConfig", arguments); }
    function loadApConfig() { var r = record("loadApConfig", arguments); return r === undefined ? [] : r; }
    function loadFactoryApConfig() { var r = record("loadFactoryApConfig", arguments); return r === undefined ? [] : r; }
    function loadDeviceApConfig() { var r = record("loadDeviceApConfig", arguments); return r === undefined ? [] : r; }
    function resetApconfig() { return record("resetApconfig", arguments); }
    function getIsSkinShow() { var r = record("getIsSkinShow", arguments); return r === undefined ? true : r; }
    function getCustomFilePath() { var r = record("getCustomFilePath", arguments); return r === undefined ? "" : r; }
    function chkLanguages() { var r = record("chkLanguages", arguments); return r === undefined ? ({}) : r; }
    // Not recorded: the language list asks it once per language.
    function getLanguageName(code) { return answers.hasOwnProperty("getLanguageName") ? answers.getLanguageName(code) : ""; }
    function getGlobalStrings(code) { var r = record("getGlobalStrings", arguments); return r === undefined ? [] : r; }
    function getProductLayoutStrings_Q7(code) { var r = record("getProductLayoutStrings_Q7", arguments); return r === undefined ? [] : r; }
    function loadProfile(i) { return record("loadProfile", arguments); }
    function saveProfile(i) { return record("saveProfile", arguments); }
    function resetProfile(i) { return record("resetProfile", arguments); }
    function ui_02H_SetCurrentProfile(i) { return record("ui_02H_SetCurrentProfile", arguments); }
    function ui_82H_GetCurrentProfile() { var r = record("ui_82H_GetCurrentProfile", arguments); return r === undefined ? 0 : r; }

    function answer(name, args, neutral) { var r = record(name, args); return r === undefined ? neutral : r; }

    // Sensor and lighting pages.
    function getSensorType() { return answer("getSensorType", arguments, 0); }
    function chkIsLogoLedWork() { return answer("chkIsLogoLedWork", arguments, false); }
    function ui_91H_SyncDPI() { return answer("ui_91H_SyncDPI", arguments, 8); }
    function ui_81H_GetReportRate() { return answer("ui_81H_GetReportRate", arguments, 0); }
    function getCursorSpeed() { return answer("getCursorSpeed", arguments, 0); }
    function getVerticalScrollLines() { return answer("getVerticalScrollLines", arguments, 0); }
    function getDoubleClickSpeed() { return answer("getDoubleClickSpeed", arguments, 0); }
    function ui_8BH_GetCurrentDPIStage() { return answer("ui_8BH_GetCurrentDPIStage", arguments, 0); }
    function ui_91H_GetDPISet() { return answer("ui_91H_GetDPISet", arguments, []); }
    function ui_90H_GetLED8StageColor(type) { return answer("ui_90H_GetLED8StageColor", arguments, []); }
    function ui_8DH_GetRGBLedEffect() { return answer("ui_8DH_GetRGBLedEffect", arguments, []); }
    function loadDefaultProfile(page) { return answer("loadDefaultProfile", arguments, []); }
    function ui_01H_SetReportRate(code) { return record("ui_01H_SetReportRate", arguments); }
    function getUnappliedPointerSettings() { return answer("getUnappliedPointerSettings", arguments, []); }
    function setCursorSpeed(p) { return record("setCursorSpeed", arguments); }
    function setVerticalScrollLines(p) { return record("setVerticalScrollLines", arguments); }
    function setDoubleClickSpeed(p) { return record("setDoubleClickSpeed", arguments); }
    function ui_0BH_SetCurrentDPIStage(stage) { return record("ui_0BH_SetCurrentDPIStage", arguments); }
    function ui_11H_SetDPISet(stages, codes, values) { return record("ui_11H_SetDPISet", arguments); }
    function ui_10H_SetLED8StageColor(type, list) { return record("ui_10H_SetLED8StageColor", arguments); }
    function ui_0DH_SetRGBLedEffect(effect, option1, option2, stored) { return record("ui_0DH_SetRGBLedEffect", arguments); }

    // Button and macro pages.
    function getMacroIniNames() { return fromLibrary("getMacroIniNames", arguments, function() {
        return Object.keys(library).sort(function(a, b) { return a.toLowerCase() < b.toLowerCase() ? -1 : 1; })
                   .map(function(n) { return n + ".bin"; }); }); }
    function createMacroIni() { return fromLibrary("createMacroIni", arguments, function() {
        for (var n = 1; ; ++n) {
            var name = "Macro. " + ("00" + n).slice(-Math.max(3, String(n).length));
            if (!library.hasOwnProperty(name)) { library[name] = { lines: [], index: -1, repeat: 1 }; return name; }
        } }); }
    function deleteMacroIni(name) { return fromLibrary("deleteMacroIni", arguments, function() {
        if (!library.hasOwnProperty(name)) return false;
        delete library[name]; return true; }); }
    function renameMacroIniFile(oldName, newName) { return fromLibrary("renameMacroIniFile", arguments, function() {
        if (!library.hasOwnProperty(oldName) || library.hasOwnProperty(newName) || newName === "" || newName.indexOf("/") >= 0) return;
        library[newName] = library[oldName]; delete library[oldName]; }); }
    function loadMacroIni(name) { return fromLibrary("loadMacroIni", arguments, function() {
        return library.hasOwnProperty(name) ? library[name].lines.slice() : []; }); }
    function saveMacroIni(name, lines) { return fromLibrary("saveMacroIni", arguments, function() {
        // The library refuses more lines than a macro keeps, and then writes nothing.
        if (!library.hasOwnProperty(name) || lines.length > 1024) return false;
        library[name].lines = lines.slice(); return true; }); }
    function loadMacroIniConfig(name) { return fromLibrary("loadMacroIniConfig", arguments, function() {
        return library.hasOwnProperty(name) ? [library[name].index, library[name].repeat] : []; }); }
    function setMacroIniConfig(name, config) { return fromLibrary("setMacroIniConfig", arguments, function() {
        if (library.hasOwnProperty(name)) { library[name].index = config[0]; library[name].repeat = config[1]; } }); }
    function loadMacroIniFromFile(name) { return record("loadMacroIniFromFile", arguments); }
    function saveMacroIniToFile(name) { return record("saveMacroIniToFile", arguments); }
    function ui_13H_SetMacroKey(slot, name) { return record("ui_13H_SetMacroKey", arguments); }
    function ui_12H_SetKeyMatrix(codes) { return record("ui_12H_SetKeyMatrix", arguments); }
    function getKeydefine(slot) { var r = record("getKeydefine", arguments); return r === undefined ? [0, 0, 0, 0] : r[slot]; }
    function getMacroIndexUsedByOtherProfiles() { return answer("getMacroIndexUsedByOtherProfiles", arguments, []); }
    function getScrollPinSwap() { return answer("getScrollPinSwap", arguments, false); }
    function setScrollPinSwap(on) { return record("setScrollPinSwap", arguments); }
    function getMsgAns_FoolProofing() { return answer("getMsgAns_FoolProofing", arguments, false); }
    function showWarning(title, text) { return record("showWarning", arguments); }
}
