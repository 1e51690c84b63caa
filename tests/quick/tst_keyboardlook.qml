import QtQuick 2.15
import QtTest 1.2

// What a keyboard user sees. A drop-down opened and walked with the keys has the keyboard
// focus in one of its rows, not on itself; its open list must still be drawn above every
// control it lies over, as when the pointer opened it.
SceneCase {
    name: "KeyboardLook"

    // The rows of a drop-down's open list (the items a screen reader lists as its rows).
    function rowsOf(item, out) {
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i]
            if (child.Accessible.role === Accessible.ListItem && child.visible)
                out.push(child)
            rowsOf(child, out)
        }
        return out
    }

    function overlaps(a, b, within) {
        var pa = a.mapToItem(within, 0, 0)
        var pb = b.mapToItem(within, 0, 0)
        return pa.x < pb.x + b.width && pb.x < pa.x + a.width
            && pa.y < pb.y + b.height && pb.y < pa.y + a.height
    }

    // Each row opens the drop-down `list` of page `page` (-1: the settings panel; `on`: a
    // check box to switch on first) and gives the focus to the first row of its list, as the
    // arrow keys do.
    function test_openListWalked_data() {
        return [
            { tag: "button of the key page", page: 0, list: "_menu_matrix" },
            { tag: "function of the key page", page: 0, list: "_menu1" },
            { tag: "mouse button of the macro page", page: 1, list: "mouseAction" },
            { tag: "effect of the lighting page", page: 2, list: "_effect",
              on: "_LedPowerOn_CHK" },
            { tag: "skin of the settings panel", page: -1, list: "_skin" },
        ]
    }
    function test_openListWalked(data) {
        var root
        var page
        if (data.page < 0) {
            root = sharedScene()
            part(root, "upItem").isGlobalSettingSelect = true
            tryCompare(part(root, "animPanelIn"), "running", false, 2000)
            page = part(root, "_Page_Globalsetting")
        } else {
            page = shownPage(data.page)
            root = page
            while (!findChild(root, "upItem"))
                root = root.parent
        }
        // A check box the list depends on.
        if (data.on)
            part(page, data.on).isSelect = true
        var list = part(root, data.list)
        list.showList()
        tryCompare(list, "isSelect", true, 2000)
        verify(list.enabled, data.list + " is not enabled")
        var rows = rowsOf(part(list, "body"), [])
        verify(rows.length > 1, data.list + " shows " + rows.length + " rows")
        rows[0].forceActiveFocus()
        verify(rows[0].activeFocus)
        var body = part(list, "body")
        // At every level from the list up to its page, what holds the list is drawn above
        // the later items there that its open body lies over.
        for (var level = list; level && level !== page; level = level.parent) {
            var siblings = level.parent.children
            var after = false
            for (var i = 0; i < siblings.length; ++i) {
                var other = siblings[i]
                if (other === level) {
                    after = true
                    continue
                }
                if (!after || !other.visible || other.width === 0 || !overlaps(body, other, root))
                    continue
                verify(level.z > other.z, data.list + ": " + (other.objectName || other)
                       + " is drawn over the open list (z " + other.z + " against " + level.z + ")")
            }
        }
    }
}
