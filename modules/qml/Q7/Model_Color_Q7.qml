import QtQuick 2.15
import "../basic/Texts.js" as Texts
import "LightingTables.js" as Tables

// The mouse picture of the lighting page. Its light zones show the lighting chosen on the
// page: the chosen colour, the effect's movement and the brightness; while the lighting is
// off they stay dark.
Item {
    id: model

    property bool isOn: true
    // The effect's look (LightingTables), the chosen colour [r, g, b], the brightness 0..1
    // and one period of the effect in ms.
    property string look: "steady"
    property var rgb: [255, 0, 0]
    property real level: 1
    property int period: 3000
    // How far through its period the effect is (0..1); it moves only where animations are on.
    property real phase: 0
    readonly property bool moving: isOn && visible && look !== "steady"
                                   && mainIten.animation_speed > 100

    // The light zone `zone` shows now: [r, g, b, level 0..1], level 0 while off.
    function zoneLight(zone) {
        if (!isOn)
            return [0, 0, 0, 0]
        var light = Tables.zoneLight(look, zone, phase, rgb)
        light[3] *= Math.max(0, Math.min(1, level))
        return light
    }

    width: 102
    height: 191

    onIsOnChanged: lights.requestPaint()
    onLookChanged: lights.requestPaint()
    onRgbChanged: lights.requestPaint()
    onLevelChanged: lights.requestPaint()
    onPhaseChanged: lights.requestPaint()
    onMovingChanged: if (!moving) phase = 0

    NumberAnimation on phase {
        running: model.moving
        from: 0
        to: 1
        duration: model.period
        loops: Animation.Infinite
    }

    Image {
        x: -10
        y: -20
        width: 102
        height: 191
        source: mainIten.sourceModel_Q7_Color_Unlit
        Accessible.role: Accessible.Graphic
        Accessible.name: Texts.get(globalSetting_stringList, 194, "Mouse")
    }

    // The light, drawn in the picture's coordinates over the dark zones.
    Canvas {
        id: lights
        objectName: "lights"
        x: -10
        y: -20
        width: 102
        height: 191

        function css(light, alpha) {
            return "rgba(" + light[0] + "," + light[1] + "," + light[2] + "," + (light[3] * alpha) + ")"
        }
        function strokePath(ctx, light, draw, glowWidth, coreWidth) {
            ctx.lineCap = "round"
            for (var pass = 0; pass < 2; ++pass) {
                ctx.beginPath()
                draw(ctx)
                ctx.lineWidth = pass === 0 ? glowWidth : coreWidth
                ctx.strokeStyle = css(light, pass === 0 ? 0.3 : 1)
                ctx.stroke()
            }
        }

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            if (!model.isOn)
                return
            // Wheel: a glow round it and the lit wheel.
            var wheel = model.zoneLight(0)
            var pool = ctx.createRadialGradient(51, 31, 0, 51, 31, 18)
            pool.addColorStop(0, css(wheel, 0.5))
            pool.addColorStop(1, css(wheel, 0))
            ctx.fillStyle = pool
            ctx.fillRect(33, 13, 36, 36)
            ctx.fillStyle = css(wheel, 1)
            ctx.beginPath()
            ctx.roundedRect(47.5, 19, 7, 24, 3.5, 3.5)
            ctx.fill()
            // Flank strips.
            strokePath(ctx, model.zoneLight(1), function(c) {
                c.moveTo(16, 84); c.lineTo(14, 140); c.bezierCurveTo(15, 155, 20, 166, 28, 174)
            }, 7, 2.8)
            strokePath(ctx, model.zoneLight(2), function(c) {
                c.moveTo(86, 84); c.lineTo(88, 140); c.bezierCurveTo(87, 155, 82, 166, 74, 174)
            }, 7, 2.8)
            // Emblem: its glow, its frame and its core.
            var emblem = model.zoneLight(3)
            var glow = ctx.createRadialGradient(51, 124, 0, 51, 124, 34)
            glow.addColorStop(0, css(emblem, 0.45))
            glow.addColorStop(1, css(emblem, 0))
            ctx.fillStyle = glow
            ctx.fillRect(17, 90, 68, 68)
            strokePath(ctx, emblem, function(c) {
                c.moveTo(51, 112); c.lineTo(63, 124); c.lineTo(51, 136); c.lineTo(39, 124); c.closePath()
            }, 5, 2)
            ctx.fillStyle = css(emblem, 1)
            ctx.beginPath()
            ctx.moveTo(51, 117); ctx.lineTo(58, 124); ctx.lineTo(51, 131); ctx.lineTo(44, 124)
            ctx.closePath()
            ctx.fill()
            // Rear arc.
            strokePath(ctx, model.zoneLight(4), function(c) {
                c.moveTo(34, 178); c.bezierCurveTo(42, 184, 60, 184, 68, 178)
            }, 6, 2.2)
        }
    }
}
