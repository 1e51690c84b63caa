import QtQuick 2.15
import "../basic/Texts.js" as Texts

// The mouse picture of the lighting page.
Item {
    width: 102
    height: 191

    Image {
        x: -10
        y: -20
        width: 102
        height: 191
        source: mainIten.sourceModel_Q7_Color
        Accessible.role: Accessible.Graphic
        Accessible.name: Texts.get(globalSetting_stringList, 194, "Mouse")
    }
}
