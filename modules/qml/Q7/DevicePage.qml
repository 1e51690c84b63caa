import QtQuick 2.15
import "../basic/Texts.js" as Texts

// What the four device pages share: the page background, an accessible pane named by the
// page's function label (`labelIndex`, its number in the string table), and the bottom
// bar's ALL RESET and ALL SAVE, which reach every page that follows them.
Image {
    id: devicePage
    property int labelIndex: -1
    property bool followsTotalButtons: true
    readonly property string label: globalSetting_stringList[labelIndex] || ""
    // What APPLY would send, as one text: a page binds it to the values its APPLY sends.
    // The page holds changes not applied while it differs from what it was when the page
    // last read the profile or applied (markApplied()).
    property string pendingState: ""
    property string appliedState: ""
    readonly property bool hasUnapplied: appliedState !== "" && pendingState !== appliedState
    function markApplied() {
        appliedState = pendingState
    }

    source: sourceFnCommonBackground
    Accessible.role: Accessible.Pane
    Accessible.name: label
    Accessible.description: hasUnapplied
                            ? Texts.get(globalSetting_stringList, 197, "Holds changes not applied") : ""

    function initUI() {
    }
    function translateStrings() {
    }
    function pageApply() {
    }
    function pageReset() {
    }

    Connections {
        target: devicePage.followsTotalButtons ? downItem : null
        function onBtnTotalResetClicked() { devicePage.pageReset() }
        function onBtnTotalApplyClicked() { devicePage.pageApply() }
    }
}
