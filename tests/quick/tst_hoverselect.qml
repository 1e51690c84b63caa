import QtQuick 2.15
import QtTest 1.2

// The pointer over a control never looks like choosing it: the chosen one keeps its mark
// while another is hovered, the hovered one gets a mark of its own that is not the chosen
// look, and a drop-down marks the row its closed header shows.
SceneCase {
    id: testCase
    name: "HoverAndSelection"

    function source(item) { return String(item.source) }

    // A started scene showing device page `index` (-1: none); gives the root.
    function sceneShowing(index) {
        var root = sharedScene()
        root.initUI()
        if (index >= 0) {
            mouseClick(part(root, "fnButton" + index))
            tryCompare(part(root, "animPageIn"), "running", false, 2000)
        }
        return root
    }

    // Each row: the page to show, the group (`owner`), its entry i, how to make entry 0 the
    // chosen one, and what carries the chosen look of an entry.
    function test_hoverIsNotSelection_data() {
        return [
            { tag: "function menu", page: 0,
              owner: function(root) { return part(root, "fnItem") },
              entry: function(owner, i) { return findChild(owner, "fnButton" + i) },
              choose: function(owner) { owner.currentIndex = 0 },
              look: function(item) { return source(findChild(item, "buttonPicture")) } },
            { tag: "profile row", page: -1,
              owner: function(root) { return part(root, "pfItem") },
              entry: function(owner, i) { return findChild(owner, "profileRow" + i) },
              choose: function(owner) { owner.currentIndex = 0 },
              look: function(item) { return source(findChild(item, "marker")) } },
            { tag: "lighting colour", page: 2,
              owner: function(root) { return part(root, "_Palette") },
              entry: function(owner, i) { return owner.cellAt(i) },
              choose: function(owner, root) {
                  part(root, "_LedPowerOn_CHK").isSelect = true
                  part(root, "_effect").setCurIndex(0)
                  verify(owner.enabled)
                  owner.setCurIndex(0)
              },
              look: function(item) { return source(item) } },
            { tag: "DPI stage", page: 3,
              owner: function(root) { return part(root, "dpiLevel_ButtonGroup") },
              entry: function(owner, i) { return owner.cellAt(i) },
              choose: function(owner) { owner.setCurIndex(0) },
              look: function(item) { return source(item) } },
        ]
    }
    function test_hoverIsNotSelection(data) {
        var root = sceneShowing(data.page)
        var owner = data.owner(root)
        data.choose(owner, root)
        var chosen = data.entry(owner, 0)
        var other = data.entry(owner, 1)
        var chosenLook = data.look(chosen)
        var plainLook = data.look(other)
        verify(chosenLook !== plainLook, "the chosen entry looks chosen")
        verify(!findChild(other, "hoverMark").visible)

        mouseMove(other, other.width / 2, other.height / 2)
        tryCompare(findChild(other, "hoverMark"), "visible", true)
        compare(data.look(other), plainLook, "hovering does not give the chosen look")
        compare(data.look(chosen), chosenLook, "the chosen entry keeps its look")

        mouseMove(chosen, chosen.width / 2, chosen.height / 2)
        tryCompare(findChild(other, "hoverMark"), "visible", false)
        compare(data.look(chosen), chosenLook)
        mouseMove(root, 999, 599)
    }

    function test_sensorSwatchChosenAndHovered() {
        var root = sceneShowing(3)
        var page = part(root, "_Page_Sensor")
        page.isLogoLedWork = true
        var swatch = function(i) { return findChild(part(root, "swatch" + i), "swatchFace") }
        var bar = function(i) { return findChild(part(root, "swatch" + i), "chosenBar") }
        page.chooseSwatch(2)
        mouseMove(part(root, "swatch" + 4), 15, 20)
        tryCompare(swatch(4).border, "width", 1)
        verify(swatch(4).border.color !== swatch(2).border.color)
        verify(bar(2).visible)
        verify(!bar(4).visible)
        compare(swatch(2).border.width, 2)
        mouseMove(root, 999, 599)
    }

    function test_keyFieldWaitingIsFramed() {
        var root = sceneShowing(1)
        var field = part(root, "keyboardAction")
        var frame = findChild(field, "waitFrame")
        mouseMove(field, field.width / 2, field.height / 2)
        wait(20)
        verify(!frame.visible, "hovering is not waiting")
        mouseClick(field)
        verify(field.isSelect)
        verify(frame.visible)
        mouseClick(field)
        verify(!frame.visible)
        mouseMove(root, 999, 599)
    }
}
