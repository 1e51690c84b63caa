import QtQuick 2.15

// Stand-in for the scene root: the globals and image roles that the controls read through
// the root id. A test file instantiates it as `SceneStandIn { id: mainIten ... }` and puts the
// controls under test inside it.
Item {
    width: 1000
    height: 600

    property int globalSetting_size: 11
    property color globalSetting_color: "#FF00FFFF"
    property color globalSetting_color_enable: "#FFAAAAAA"
    property color globalSetting_color_disable: "#80FFFFFF"
    property int animation_speed: 800
    property var globalSetting_stringList: ["Arial", "OPTIONS"]
    property string globalSetting_fontFamily: "Arial"

    readonly property string skinPrefix: "file:modules/img/skin1"
    property string sourceSlider: skinPrefix + "/common/slider_BASE.png"
    property string sourceSliderFiller0: skinPrefix + "/common/slider_FILLER_0.png"
    property string sourceSliderFiller1: skinPrefix + "/common/slider_FILLER_1.png"
    property string sourceSlider_11_BASE: skinPrefix + "/common/slider_11_BASE.png"
    property string sourceSlider_11_FILLER_0: skinPrefix + "/common/slider_11_FILLER_0.png"
    property string sourceSlider_11_FILLER_1: skinPrefix + "/common/slider_11_FILLER_1.png"
    property string sourceBtnGroup_4_BASE: skinPrefix + "/common/btnGroup_4_BASE.png"
    property string sourceBtnGroup_8_BASE: skinPrefix + "/common/btnGroup_8_BASE.png"
    property string sourceBtnGroup_FILLER_0: skinPrefix + "/common/btnGroup_FILLER_0.png"
    property string sourceBtnGroup_FILLER_1: skinPrefix + "/common/btnGroup_FILLER_1.png"
    property string sourceCHK0: skinPrefix + "/common/checkbox_0.png"
    property string sourceCHK1: skinPrefix + "/common/checkbox_1.png"
    property string sourceFilelist: skinPrefix + "/common/filelist_BASE.png"
    property string sourceLine: skinPrefix + "/common/draw_line.png"
    property string sourceBtnGroup2_FILLER_0: skinPrefix + "/common/btnGroup2_FILLER_0.png"
    property string sourceBtnGroup2_FILLER_1: skinPrefix + "/common/btnGroup2_FILLER_1.png"
    property string sourceInputValue: skinPrefix + "/common/draw_inputValue.png"
    property string sourcePalette: skinPrefix + "/common/draw_palette.png"
    property string sourceAM0: skinPrefix + "/list_up/applicationMinimize_0.png"
    property string sourceAM1: skinPrefix + "/list_up/applicationMinimize_1.png"

    signal emptyAreaPressed()
    signal commitEdits()
}
