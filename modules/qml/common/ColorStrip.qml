import QtQuick 2.15
import "../basic/Texts.js" as Texts

// A colour strip: the palette picture with a gradient over it that runs black, red, yellow,
// green, cyan, blue, magenta, white, black. A press picks the colour under the pointer, the
// same colour the user sees there, and reports it as `picked`.
Image {
    id: strip

    signal picked(int r, int g, int b)

    // Colour at distance d from the left end (0 .. width - 1), as [r, g, b].
    function colorAt(d) {
        var rate = d / (width - 1) / 0.125
        var level = Math.floor(rate)
        var v = Math.floor((rate - level) * 255 + 0.5)
        switch (level) {
        case 0: return [v, 0, 0]
        case 1: return [255, v, 0]
        case 2: return [255 - v, 255, 0]
        case 3: return [0, 255, v]
        case 4: return [0, 255 - v, 255]
        case 5: return [v, 0, 255]
        case 6: return [255, v, 255]
        case 7: return [255 - v, 255 - v, 255 - v]
        default: return [0, 0, 0]
        }
    }

    function pick(d) {
        var c = colorAt(Math.max(0, Math.min(width - 1, d)))
        picked(c[0], c[1], c[2])
    }

    source: mainIten.sourcePalette
    height: implicitHeight > 0 ? implicitHeight : 16

    // Without a pointer the strip is stepped in eighths (0 black, 1 red ... 7 white); a
    // press picks the colour of the step.
    property int accessibleStep: 1
    function pickStep(step) {
        accessibleStep = Math.max(0, Math.min(8, step))
        pick(accessibleStep * (width - 1) / 8)
    }

    Accessible.role: Accessible.Slider
    Accessible.name: Texts.get(mainIten.globalSetting_stringList, 156, "Colour strip")
    Accessible.onPressAction: pickStep(accessibleStep)
    Accessible.onIncreaseAction: pickStep(accessibleStep + 1)
    Accessible.onDecreaseAction: pickStep(accessibleStep - 1)

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: parent.height - 6
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "black" }
            GradientStop { position: 0.125; color: "#FF0000" }
            GradientStop { position: 0.25; color: "#FFFF00" }
            GradientStop { position: 0.375; color: "#00FF00" }
            GradientStop { position: 0.5; color: "#00FFFF" }
            GradientStop { position: 0.625; color: "#0000FF" }
            GradientStop { position: 0.75; color: "#FF00FF" }
            GradientStop { position: 0.875; color: "#FFFFFF" }
            GradientStop { position: 1.0; color: "black" }
        }
    }
    MouseArea {
        anchors.fill: parent
        onPressed: function(mouse) { strip.pick(mouse.x) }
    }
}
