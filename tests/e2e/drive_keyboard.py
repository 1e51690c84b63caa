#!/usr/bin/python3
"""End-to-end: a whole task with the keyboard only, as a user without a pointer does it.

Open the KEY page, give the middle button the key K, APPLY, open the settings panel and
close it with Escape, switch to P02, and close the program; only keys go to the window.
At every step the accessibility tree must report the control that has the focus, and the
virtual mouse's wire log must show the key matrix and the profile switch.
"""
import subprocess
import time

import q7e2e
from q7e2e import log, until, wait_for
from drive_buttonmacro import payload

MIDDLE_SLOT = 2
KEY_K = 0x0E
LOCK = 1.3


def press(name):
    """Sends the key `name` to the window that has the keyboard."""
    q7e2e.type_keys(name, delay=0.012)


def key(name):
    press(name)
    time.sleep(0.25)


def step(program, name):
    """Presses `name` (Tab, an arrow) where the focus is and waits until it has moved, at
    most a moment; whether it has."""
    return program.focus.after(lambda: press(name))


def where(program):
    """The name of the focused node: from the focus events when they told of it (the
    deepest node that gained the focus and holds it), else from the whole tree."""
    node = program.focus.current()
    if node is None:
        node = focused(program)
    return node.name if node is not None else None


def focused(program):
    """The deepest node that reports the keyboard focus, or None. Looked for among the
    nodes that show first (a focused control shows; one state read each), then in the
    whole tree."""
    pyatspi = q7e2e.pyatspi
    found = [node for node, state in q7e2e.showing_states(program.app)
             if state.contains(pyatspi.STATE_FOCUSED)]
    if found:
        return found[-1]
    for node in q7e2e.walk(program.app):
        try:
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                found.append(node)
        except Exception:
            continue
    return found[-1] if found else None


def description(node):
    try:
        return node.description
    except Exception:
        return ""


def focused_name(program):
    node = focused(program)
    return node.name if node is not None else None


def on(program, name):
    """The focused node when it is named `name`, else None. The focus events tell at once
    where the focus went; the tree when they have not."""
    node = program.focus.current()
    if node is None or node.name != name:
        node = focused(program)
    return node if node is not None and node.name == name else None


def expect_focus(program, name):
    """Waits until the tree reports `name` as focused; the focused control must show."""
    try:
        node = wait_for("the focus on %r" % name, lambda: on(program, name), timeout=5)
    except AssertionError:
        raise AssertionError("timed out waiting for the focus on %r (it is on %r)"
                             % (name, focused_name(program)))
    assert q7e2e.is_showing(node), "the focused %r does not show" % name
    log("focus: %r (%s)" % (node.name, node.getRoleName()))
    return node


def tab_to(program, name, back=False, limit=45):
    """Presses Tab (Shift+Tab) until `name` has the focus."""
    for _ in range(limit):
        if where(program) == name:
            return expect_focus(program, name)
        step(program, "shift+Tab" if back else "Tab")
    raise AssertionError("Tab never reached %r" % name)


def arrow_to(program, name, arrow="Down", limit=30):
    """Presses the arrow until `name` has the focus; at the end of the rows, the other way."""
    for _ in range(limit):
        before = where(program)
        if before == name:
            return expect_focus(program, name)
        # The rows of a list send no focus events: the tree tells where the focus went.
        press(arrow)
        if until(lambda: where(program) != before, 1.0) is False:
            arrow = "Up" if arrow == "Down" else "Down"
    raise AssertionError("%s never reached %r (the focus is on %r)"
                         % (arrow, name, focused_name(program)))


def choose(program, combo, row):
    """Opens the drop-down `combo` from the keyboard and picks `row`."""
    tab_to(program, combo)
    press("Return")
    # The list opens with the row to pick in it.
    until(lambda: program.find(row, (q7e2e.pyatspi.ROLE_LIST_ITEM,), True), 1.5)
    q7e2e.settle(0.6)
    press("Down")
    arrow_to(program, row)
    press("Return")
    q7e2e.settle(0.8)
    # The focus comes back to the drop-down, which shows the choice.
    node = expect_focus(program, combo)
    return node


def main():
    with q7e2e.Program(q7e2e.sys.argv[1]) as program:
        window = subprocess.run(["xdotool", "search", "--pid", str(program.proc.pid)],
                                capture_output=True, text=True).stdout.split()
        assert window, "no window of the program"
        subprocess.run(["xdotool", "windowfocus", "--sync", window[-1]], check=True)

        tab_to(program, "KEY")
        press("Return")
        wait_for("the KEY page", lambda: q7e2e.is_showing(program.pane("KEY")))
        q7e2e.settle(0.6)
        expect_focus(program, "KEY")

        choose(program, "Button", "MIDDLE BUTTON")
        choose(program, "Function", "KEYBOARD")
        tab_to(program, "Key")
        press("Return")
        waiting = lambda: q7e2e.checked(focused(program))
        wait_for("the key field waiting", waiting)
        # While the field waits, Tab is the key it takes: the focus stays.
        press("Tab")
        until(lambda: "Tab" in description(focused(program)))
        field = expect_focus(program, "Key")
        assert "Tab" in field.description, field.description
        press("Return")
        until(waiting)
        press("k")
        until(lambda: "【 K 】" in description(focused(program)))
        field = expect_focus(program, "Key")
        assert "【 K 】" in field.description, field.description

        since = len(q7e2e.wire())
        tab_to(program, "APPLY")
        press("Return")
        wait_for("12H on the wire", lambda: any(
            kind == "cmd" and data[0] == 0x12 for kind, data in q7e2e.wire()[since:]))
        matrix = wait_for("the key matrix", lambda: payload(0x12, 1))
        log("12H payload %s" % matrix.hex())
        assert matrix[4 * MIDDLE_SLOT:4 * MIDDLE_SLOT + 4] == bytes([0, 0, KEY_K, 0]), \
            matrix.hex()
        program.wait_unlocked()
        # The lock of the view took the focus; its end gives it back where it was.
        expect_focus(program, "APPLY")

        tab_to(program, "Settings")
        press("Return")
        wait_for("the settings panel", lambda: q7e2e.is_showing(program.pane("Settings")))
        q7e2e.settle(1.0)
        expect_focus(program, "Settings")
        # Behind the open panel nothing is reachable: Tab stays within the panel and the top bar.
        for _ in range(6):
            step(program, "Tab")
            node = focused(program)
            assert node is not None and q7e2e.is_showing(node), "focus on %r" % focused_name(program)
            assert node.name not in ("KEY", "APPLY", "P01", "ALL SAVE"), \
                "Tab reached %r behind the panel" % node.name
        press("Escape")
        wait_for("the panel closed", lambda: not q7e2e.is_showing(program.pane("Settings")))
        expect_focus(program, "Settings")

        since = len(q7e2e.wire())
        tab_to(program, "P01")
        press("Down")
        expect_focus(program, "P02")
        # The mouse learns of a switch through what the pages read and send for the new
        # profile: the sensor page reads the report rate (83H) again.
        wait_for("the pages reading P02 from the mouse", lambda: any(
            kind == "cmd" and data[0] == 0x83 for kind, data in q7e2e.wire()[since:]))
        p02 = program.find("P02", (q7e2e.pyatspi.ROLE_RADIO_BUTTON,), True)
        assert p02.getState().contains(q7e2e.pyatspi.STATE_CHECKED), "P02 is not the profile"
        program.wait_unlocked(begun=False, bound=LOCK)

        # The Menu key opens the row's context menu with the focus in it: Down moves through
        # its entries, not on to the next profile; Escape closes it and gives the row back
        # the focus.
        expect_focus(program, "P02")
        press("Menu")
        entry = until(lambda: (lambda n: n if n is not None and n.getRole() ==
                               q7e2e.pyatspi.ROLE_MENU_ITEM else None)(focused(program)))
        entry = entry or focused(program)
        assert entry is not None and entry.getRole() == q7e2e.pyatspi.ROLE_MENU_ITEM, \
            "after Menu the focus is on %r" % focused_name(program)
        step(program, "Down")
        following = focused(program)
        assert following is not None and following.getRole() == q7e2e.pyatspi.ROLE_MENU_ITEM \
            and following.name != entry.name, "Down left the menu for %r" % focused_name(program)
        assert p02.getState().contains(q7e2e.pyatspi.STATE_CHECKED), "Down switched the profile"
        press("Escape")
        expect_focus(program, "P02")

        tab_to(program, "Close")
        press("Return")
        assert program.wait_exit() == 0
    return 0


if __name__ == "__main__":
    q7e2e.run(main)
