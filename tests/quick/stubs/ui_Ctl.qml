import QtQuick 2.15

// Stand-in for the window controller: records every call as "name:arg1:arg2...".
QtObject {
    property var calls: []

    function record(name, args) {
        var parts = [name];
        for (var i = 0; i < args.length; ++i)
            parts.push(String(args[i]));
        calls.push(parts.join(":"));
    }
    function reset() { calls = []; }

    function onXChanged(dx) { record("onXChanged", arguments); }
    function onYChanged(dy) { record("onYChanged", arguments); }
    function onMinimize() { record("onMinimize", arguments); }
    function setBusy(on) { record("setBusy", arguments); }
}
