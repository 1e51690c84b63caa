import QtQuick 2.15
import "Texts.js" as Texts
import "../common"

// Bottom bar: ALL RESET and ALL SAVE. The button, lighting and sensor pages connect to the
// two signals; the bar itself only locks the view for the time the devices need.
Item {
    id: menuDown
    signal btnTotalResetClicked()
    signal btnTotalApplyClicked()

    width: barPicture.width + 18
    height: barPicture.height + 18

    // Nothing of the bar depends on the skin but its bound pictures.
    function setSkin() {
    }

    function totalReset() {
        mainIten.setProtectUI(800)
        var kept = main_Q7.keepTotalReset()
        btnTotalResetClicked()
        if (kept)
            undoBar.offer("totalReset",
                          Texts.get(globalSetting_stringList, 205, "All pages reset to the default profile"),
                          main_Q7.undoTotalReset)
    }

    function totalApply() {
        mainIten.setProtectUI(2000)
        btnTotalApplyClicked()
    }

    Image {
        id: barPicture
        anchors.centerIn: parent
        source: mainIten.laterPicture(sourceListDnContainer)

        // The raised middle of the bar picture (x 321 to 681): both buttons and their words
        // stay on it, centred as a group, in every language and text size.
        Item {
            id: barTab
            objectName: "barTab"
            x: 321
            width: 360
            height: barPicture.height
            readonly property int margin: 6
            readonly property int gap: 20
            // Room for the two words, each at most half of it.
            readonly property real wordRoom: width - 2 * margin - gap - btnReset.width
                                             - btnApply.width - 10
            readonly property real groupWidth: btnReset.width + 5 + labelReset.width + gap
                                               + btnApply.width + 5 + labelApply.width

            Button_2state {
                id: btnReset
                objectName: "btnTotalReset"
                x: Math.max(barTab.margin, (barTab.width - barTab.groupWidth) / 2)
                y: 13
                source0: mainIten.laterPicture(sourceReset0)
                source1: mainIten.laterPicture(sourceReset1)
                accessibleName: labelReset.text
                onClicked: menuDown.totalReset()
            }
            BarLabel {
                id: labelReset
                objectName: "labelTotalReset"
                button: btnReset
                anchors.left: btnReset.right
                anchors.leftMargin: 5
                anchors.verticalCenter: btnReset.verticalCenter
                width: Math.min(implicitWidth,
                                Math.max(barTab.wordRoom / 2, barTab.wordRoom - labelApply.implicitWidth))
                text: globalSetting_stringList[113] || "ALL RESET"
            }

            Button_2state {
                id: btnApply
                objectName: "btnTotalApply"
                x: labelReset.x + labelReset.width + barTab.gap
                y: 13
                source0: mainIten.laterPicture(sourceApply0)
                source1: mainIten.laterPicture(sourceApply1)
                accessibleName: labelApply.text
                onClicked: menuDown.totalApply()
            }
            BarLabel {
                id: labelApply
                objectName: "labelTotalApply"
                button: btnApply
                anchors.left: btnApply.right
                anchors.leftMargin: 5
                anchors.verticalCenter: btnApply.verticalCenter
                width: Math.min(implicitWidth,
                                Math.max(barTab.wordRoom / 2, barTab.wordRoom - labelReset.implicitWidth))
                text: globalSetting_stringList[114] || "ALL SAVE"
            }
        }
    }

    // A button's word belongs to the button: a click on it is a click on the button.
    component BarLabel: Text {
        property Item button
        textFormat: Text.PlainText
        color: globalSetting_color
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        // Drawn a little smaller where the words of a language need it, cut only after that.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.min(10, globalSetting_size)
        elide: Text.ElideRight
        MouseArea {
            objectName: "labelArea"
            // From the icon's edge (5 px to the left) to the word's end, as high as the icon,
            // so no click between or beside them is lost.
            x: -5
            width: parent.width + 5
            height: parent.button ? Math.max(parent.height, parent.button.height) : parent.height
            anchors.verticalCenter: parent.verticalCenter
            enabled: parent.button !== null && parent.button.enabled
            onClicked: parent.button.click()
        }
    }
}
