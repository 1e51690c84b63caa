import QtQuick 2.15
import "ApConfig.js" as ApConfig

// The stored configuration as the scene shows it before the settings panel is made: the
// values the root binds its globals to, with the names the panel gives them. Reading it
// costs a file read, where the panel costs its controls and the fonts of its language list;
// once made, the panel reads the same configuration and takes over.
QtObject {
    property int _Size: ApConfig.textSizes[0]
    property color _Color: "#FF00FFFF"
    property color _ColorEnable: "#FFAAAAAA"
    property color _ColorDisable: "#80FFFFFF"
    property int _AnimationSpeed: 800
    property int skin_No: 1
    property bool isCustomBackground: false
    property string _FontFamily: ApConfig.builtInStrings[0]
    property var _StringList: ApConfig.builtInStrings
    property string _Url: "https://example.com/"

    // What the panel's initUI() sets, without the panel's lists and fields.
    function initUI() {
        var config = ApConfig.stored(ui_View, _Url)
        var codes = ApConfig.languageCodes(ui_View.chkLanguages())
        var c = ApConfig.choices(config, codes.length)

        skin_No = c.skin
        mainIten.setSkin()
        ui_View.setEnableAudio(c.soundRow === 0)
        _AnimationSpeed = ApConfig.animationSpeed(c.animationRow)
        if (c.languageRow < codes.length) {
            var code = codes[c.languageRow]
            _StringList = ApConfig.stringList(ui_View.getGlobalStrings(code))
            mainIten.translateStrings(code)
            _FontFamily = ApConfig.fontFamily(_StringList)
        }
        isCustomBackground = c.isCustomBackground
        mainIten.sourceCustomBackground = c.customBackground
        _Size = ApConfig.textSizes[c.sizeChoice]
        var chosen = c.colors[c.chosenColor]
        _Color = ApConfig.textColor([chosen.r, chosen.g, chosen.b], c.brightnessPosition)
        if (c.url !== "")
            _Url = c.url
    }
}
