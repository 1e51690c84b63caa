import QtQuick 2.15

// Stand-in for the view host: records every call as "name:arg1:arg2..." in `calls` and
// answers getters from `answers` (by function name) or with a neutral value.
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
        return answers.hasOwnProperty(name) ? answers[name] : undefined;
    }
    function reset() { calls = []; answers = ({}); savedApConfig = []; connectionState = "virtual"; }

    function setEnabled(on) { return record("setEnabled", arguments); }
    function playMedia_Index(i) { return record("playMedia_Index", arguments); }
    function playMedia_Background() { return record("playMedia_Background", arguments); }
    function clearAllMedia() { return record("clearAllMedia", arguments); }
    function setEnableAudio(on) { return record("setEnableAudio", arguments); }
    function saveApConfig(list) { savedApConfig = list; return record("saveApConfig", arguments); }
    function loadApConfig() { var r = record("loadApConfig", arguments); return r === undefined ? [] : r; }
    function loadDeviceApConfig() { var r = record("loadDeviceApConfig", arguments); return r === undefined ? [] : r; }
    function resetApconfig() { return record("resetApconfig", arguments); }
    function getIsSkinShow() { var r = record("getIsSkinShow", arguments); return r === undefined ? true : r; }
    function getCustomFilePath() { var r = record("getCustomFilePath", arguments); return r === undefined ? "" : r; }
    function chkLanguages() { var r = record("chkLanguages", arguments); return r === undefined ? ({}) : r; }
    function getGlobalStrings(code) { var r = record("getGlobalStrings", arguments); return r === undefined ? [] : r; }
    function getProductLayoutStrings_Q7(code) { var r = record("getProductLayoutStrings_Q7", arguments); return r === undefined ? [] : r; }
    function loadProfile(i) { return record("loadProfile", arguments); }
    function saveProfile(i) { return record("saveProfile", arguments); }
    function resetProfile(i) { return record("resetProfile", arguments); }
    function ui_02H_SetCurrentProfile(i) { return record("ui_02H_SetCurrentProfile", arguments); }
    function ui_82H_GetCurrentProfile() { var r = record("ui_82H_GetCurrentProfile", arguments); return r === undefined ? 0 : r; }
}
