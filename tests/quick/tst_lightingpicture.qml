import QtQuick 2.15
import QtTest 1.2

// The lighting page's mouse picture shows what the page holds: the chosen colour in its
// light zones, the effect's movement, the brightness, and no light while the lighting is off.
SceneCase {
    name: "LightingPicture"

    property var page: null
    function lightingPage() {
        page = shownPage(2)
        part(page, "_LedPowerOn_CHK").isSelect = true
        part(page, "_effect").setCurIndex(0)
        return page
    }
    function picture() { return part(page, "lightingPicture") }
    // The light drawn at the middle of the emblem (the picture's (51, 124)), as [r, g, b],
    // each weighted by how opaque the light is there.
    function emblemColour() {
        var lights = findChild(picture(), "lights")
        wait(30) // the canvas paints on the next frame
        var d = lights.getContext("2d").getImageData(51, 124, 1, 1).data
        return [d[0], d[1], d[2]].map(function(v) { return Math.round(v * d[3] / 255) })
    }

    // The chosen colour entry, and a change of its colour, show in the picture.
    function test_followsChosenColour_data() {
        return [
            { tag: "second entry", cell: 1, rgb: null },
            { tag: "changed colour", cell: 0, rgb: [255, 128, 0] },
        ]
    }
    function test_followsChosenColour(data) {
        lightingPage()
        var palette = part(page, "_Palette")
        palette.chooseCell(data.cell)
        if (data.rgb)
            palette.setRGB(1, data.rgb[0], data.rgb[1], data.rgb[2])
        var want = palette.shownRGB(data.cell)
        compare(picture().rgb, want)
        var drawn = emblemColour()
        for (var i = 0; i < 3; ++i)
            verify(Math.abs(drawn[i] - want[i]) <= 8, "drawn " + drawn + ", chosen " + want)
    }

    function test_darkWhileOff() {
        lightingPage()
        verify(Math.max.apply(null, emblemColour()) > 150, "lit while on")
        part(page, "_LedPowerOn_CHK").isSelect = false
        for (var zone = 0; zone < 5; ++zone)
            compare(picture().zoneLight(zone)[3], 0)
        verify(Math.max.apply(null, emblemColour()) < 90, "dark while off: " + emblemColour())
    }

    // Each effect has its own look; those that move change the light over their period,
    // the steady one does not.
    function test_effectLook_data() {
        return [
            { tag: "static", index: 0, look: "steady", moves: false },
            { tag: "breathing", index: 2, look: "breathe", moves: true },
            { tag: "wave", index: 4, look: "wave", moves: true },
            { tag: "spotlight", index: 8, look: "spot", moves: true },
        ]
    }
    function test_effectLook(data) {
        lightingPage()
        part(page, "_effect").setCurIndex(data.index)
        compare(picture().look, data.look)
        var p = picture()
        p.phase = 0.1
        var early = JSON.stringify([0, 1, 2, 3, 4].map(p.zoneLight))
        p.phase = 0.6
        var late = JSON.stringify([0, 1, 2, 3, 4].map(p.zoneLight))
        compare(early !== late, data.moves)
    }

    // The brightness the slider shows (while dragging too) dims the light of effects that
    // have a brightness; the others keep it full.
    function test_brightness_data() {
        return [
            { tag: "static, half", index: 0, position: 3, level: 3 / 7 },
            { tag: "static, none", index: 0, position: 0, level: 0 },
            { tag: "breathing has none", index: 2, position: 0, level: 1 },
        ]
    }
    function test_brightness(data) {
        lightingPage()
        part(page, "_effect").setCurIndex(data.index)
        part(page, "brightness_Slider").setCurIndex(data.position)
        compare(picture().level, data.level)
    }

    // A moving effect moves only while animations are on and the lighting is on.
    function test_movesOnlyWithAnimations_data() {
        return [
            { tag: "animations on", speed: 800, on: true, moving: true },
            { tag: "animations off", speed: 10, on: true, moving: false },
            { tag: "lighting off", speed: 800, on: false, moving: false },
        ]
    }
    function test_movesOnlyWithAnimations(data) {
        lightingPage()
        var root = page
        while (root.parent && root.animation_speed === undefined)
            root = root.parent
        part(root, "_Page_Globalsetting")._AnimationSpeed = data.speed
        part(page, "_effect").setCurIndex(4)
        part(page, "_LedPowerOn_CHK").isSelect = data.on
        compare(picture().moving, data.moving)
        if (!data.moving)
            compare(picture().phase, 0)
    }
}
