import QtQuick 2.15
import QtQuick.Window 2.15

// The focus mark: a frame in the skin's focus colour around the control that has the
// keyboard focus. It is drawn above the whole scene, so that nothing next to the control
// hides it (rows that touch, the settings panel below the top bar), and it follows the
// control as if it were part of it: its place, the areas that clip it (a page sliding in)
// and their opacity.
Item {
    id: focusLayer
    readonly property Item target: Window.activeFocusItem
    // The control's rectangle and the rectangle it may be seen in, in the scene, and the
    // opacity it is drawn with; null when no control of the scene has the focus (the scene
    // itself or what holds it). Every item above the control is read here, so any of them
    // moving, resizing, fading or hiding places the mark again.
    readonly property var place: {
        if (!target)
            return null
        var seen = Qt.rect(0, 0, mainIten.width, mainIten.height)
        var opacity = 1
        for (var i = target; i !== mainIten; i = i.parent) {
            if (!i || !i.visible)
                return null
            opacity *= i.opacity
            // Read so that this level moving or resizing places the mark again.
            void (i.x + i.y + i.width + i.height)
            var at = i.mapToItem(mainIten, 0, 0)
            // What clips the control lets its frame stand out by the frame's own width:
            // a row at the edge of a list (a drop-down's body is exactly as wide as its
            // rows) is framed whole, a control clipped away is not framed at all.
            if (i.clip && i !== target) {
                var left = Math.max(seen.x, at.x - 3)
                var top = Math.max(seen.y, at.y - 3)
                var right = Math.min(seen.x + seen.width, at.x + i.width + 3)
                var bottom = Math.min(seen.y + seen.height, at.y + i.height + 3)
                seen = Qt.rect(left, top, Math.max(0, right - left), Math.max(0, bottom - top))
            }
        }
        if (target === mainIten)
            return null
        var p = target.mapToItem(mainIten, 0, 0)
        return { control: Qt.rect(p.x, p.y, target.width, target.height), seen: seen,
                 opacity: opacity }
    }
    visible: place !== null
    x: place ? place.seen.x : 0
    y: place ? place.seen.y : 0
    width: place ? place.seen.width : 0
    height: place ? place.seen.height : 0
    opacity: place ? place.opacity : 0
    clip: true
    z: 1000

    BorderImage {
        id: focusMark
        objectName: "focusMark"
        readonly property var control: focusLayer.place ? focusLayer.place.control
                                                        : Qt.rect(0, 0, 0, 0)
        x: control.x - focusLayer.x - 3
        y: control.y - focusLayer.y - 3
        width: control.width + 6
        height: control.height + 6
        source: mainIten.laterPicture(mainIten.sourceFocusMark)
        border { left: 5; top: 5; right: 5; bottom: 5 }
    }
}
