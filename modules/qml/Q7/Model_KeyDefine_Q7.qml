import QtQuick 2.15
import "../basic/Texts.js" as Texts
import "ButtonCodes.js" as Codes

// The key model of the button page: the sixteen button function codes (slot ids 0..15) and
// the default table, drawn as the mouse picture.
Item {
    id: model

    property alias modKeys: keyList
    // The 64 numbers of the default table; the page replaces them by the default profile's.
    property var keyCode_Default: Codes.keyCode_Default.slice()
    // The current row of the button list (a row number, -1 for none).
    property int curKeyMatrix: -1

    // After resetAll(): the page releases the macro bindings that no button uses any more.
    signal allReset()

    // The entry of slot `slot` (keyCode0..keyCode3), or undefined outside 0..15.
    function getKey(slot) {
        return slot >= 0 && slot < keyList.count ? keyList.get(slot) : undefined
    }
    function codeOf(slot) {
        var k = getKey(slot)
        return k ? [k.keyCode0, k.keyCode1, k.keyCode2, k.keyCode3] : [0, 0, 0, 0]
    }
    function setCode(slot, code) {
        if (slot < 0 || slot >= keyList.count || !code || code.length !== 4)
            return
        keyList.set(slot, { "keyCode0": Number(code[0]), "keyCode1": Number(code[1]),
                            "keyCode2": Number(code[2]), "keyCode3": Number(code[3]) })
    }
    function defaultCodeOf(slot) {
        return keyCode_Default.slice(4 * slot, 4 * slot + 4).map(Number)
    }
    // Slot 0's four bytes, then slot 1's, up to slot 15: what the key-matrix command sends.
    function allCodes() {
        var list = []
        for (var slot = 0; slot < keyList.count; ++slot)
            list = list.concat(codeOf(slot))
        return list
    }
    function resetAll() {
        for (var slot = 0; slot < keyList.count; ++slot)
            setCode(slot, defaultCodeOf(slot))
        allReset()
    }

    width: 102
    height: 191

    ListModel {
        id: keyList
        Component.onCompleted: {
            for (var slot = 0; slot < 16; ++slot)
                append({ "keyCode0": 0, "keyCode1": 0, "keyCode2": 0, "keyCode3": 0 })
        }
    }

    Image {
        x: -10
        y: -20
        width: 102
        height: 191
        source: mainIten.sourceModel_Q7_KeyDefine
        Accessible.role: Accessible.Graphic
        Accessible.name: Texts.get(globalSetting_stringList, 194, "Mouse")
    }
}
