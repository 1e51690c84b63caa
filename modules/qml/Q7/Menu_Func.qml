import QtQuick 2.15
import "../basic/Texts.js" as Texts
import "../common"

// Function menu: four buttons that choose the page. A click on the current button chooses
// none.
Item {
    id: menuFunc
    property int currentIndex: -1
    signal indexChanged_btn(int currentIndex)
    // Per button: whether its page holds changes not applied (drawn as a dot at its end).
    property var unapplied: [false, false, false, false]

    width: 150
    height: 187

    // Label string numbers and icon names of the four functions, in button order.
    readonly property var stringIndexes: [74, 75, 76, 86]
    readonly property var iconNames: ["fnKeydefine", "fnMacro", "fnColor", "fnSensor"]

    function iconAddress(i, state) {
        return "file:modules/img/skin" + skin_No + "/list_fn/" + iconNames[i] + "_" + state + ".png"
    }

    function setSkin() {
        for (var i = 0; i < mdItems.count; ++i) {
            mdItems.setProperty(i, "icon0", iconAddress(i, 0))
            mdItems.setProperty(i, "icon1", iconAddress(i, 1))
        }
    }

    function translateStrings() {
        for (var i = 0; i < mdItems.count; ++i)
            mdItems.setProperty(i, "textX", globalSetting_stringList[stringIndexes[i]])
    }

    function choose(i) {
        currentIndex = (currentIndex === i) ? -1 : i
        indexChanged_btn(currentIndex)
    }

    ListModel {
        id: mdItems
        ListElement { textX: "KEY"; icon0: "file:modules/img/skin1/list_fn/fnKeydefine_0.png"; icon1: "file:modules/img/skin1/list_fn/fnKeydefine_1.png" }
        ListElement { textX: "MACRO"; icon0: "file:modules/img/skin1/list_fn/fnMacro_0.png"; icon1: "file:modules/img/skin1/list_fn/fnMacro_1.png" }
        ListElement { textX: "COLOR"; icon0: "file:modules/img/skin1/list_fn/fnColor_0.png"; icon1: "file:modules/img/skin1/list_fn/fnColor_1.png" }
        ListElement { textX: "SENSOR"; icon0: "file:modules/img/skin1/list_fn/fnSensor_0.png"; icon1: "file:modules/img/skin1/list_fn/fnSensor_1.png" }
    }

    Column {
        spacing: 13
        Repeater {
            model: mdItems
            delegate: Item {
                id: fnButton
                objectName: "fnButton" + index
                width: 150
                height: 37
                readonly property bool isCurrent: menuFunc.currentIndex === index
                readonly property bool unapplied: (menuFunc.unapplied || [])[index] === true

                Accessible.role: Accessible.PageTab
                Accessible.name: textX
                Accessible.checkable: true
                Accessible.checked: isCurrent
                Accessible.onPressAction: menuFunc.choose(index)
                Accessible.description: unapplied
                    ? Texts.get(globalSetting_stringList, 197, "Holds changes not applied") : ""

                Image {
                    objectName: "buttonPicture"
                    anchors.fill: parent
                    source: mainIten.laterPicture(fnButton.isCurrent ? sourceListFnBtn_1 : sourceListFnBtn_0)
                }
                HoverMark {
                    objectName: "hoverMark"
                    anchors.margins: 2
                    shown: buttonArea.containsMouse && !fnButton.isCurrent
                }
                Image {
                    id: icon
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    source: mainIten.laterPicture(fnButton.isCurrent ? icon1 : icon0)
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.left: icon.right
                    anchors.leftMargin: 15
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: 4
                    text: textX
                    color: globalSetting_color
                    font.family: globalSetting_fontFamily
                    font.pixelSize: globalSetting_size
                    font.bold: true
                }
                Rectangle {
                    objectName: "unappliedDot"
                    visible: fnButton.unapplied
                    x: parent.width - 22
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: 4
                    width: 7
                    height: 7
                    radius: 3.5
                    color: globalSetting_color
                }
                MouseArea {
                    id: buttonArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: menuFunc.choose(index)
                }
            }
        }
    }
}
