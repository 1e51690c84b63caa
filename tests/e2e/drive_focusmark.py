#!/usr/bin/python3
"""End-to-end: the keyboard focus mark is seen whole on the screen, in the focus colour of
each skin, around controls of every kind, also where they touch what lies next to them or
the edge of what clips them: a profile row among rows, a drop-down and a row of its open
list, a button beside another, a slider, a row of the macro list, the macro page's key field
above the delay row, and the settings button above the open settings panel.

Each skin runs in a program of its own (the skin is chosen in the stored settings first).
"""
import functools
import os
import subprocess
import sys
import time

import q7e2e
from drive_keyboard import expect_focus, focused, press, step, tab_to
from q7e2e import log

SKINS = ("1", "2")
# (what to open first: a function, "settings" or None; the control Tab goes to; the keys
# pressed there before the frame is read, which may move the focus on; the keys that undo
# them), in an order that keeps the walks with Tab short.
TARGETS = [
    (None, "P03", [], []),
    ("KEY", "Button", [], []),
    # A row of the open list: the list's body is exactly as wide as its rows.
    ("KEY", "Button", ["Return", "Down", "Down"], ["Escape"]),
    ("KEY", "APPLY", [], []),
    ("SENSOR", "CURSOR SPEED", [], []),
    # The row of a new macro, at the top of the macro list.
    ("MACRO", "Add", ["Return", "Tab", "Tab"], []),
    ("MACRO", "Key", [], []),
    ("settings", "Settings", [], []),
]


def focus_colour(app_dir, skin):
    """The colour of the ring in the skin's focus-mark picture (its left edge, half-way)."""
    picture = os.path.join(app_dir, "modules", "img", "skin" + skin, "common", "focusMark.png")
    text = subprocess.run(["convert", picture, "-format",
                           "%[fx:int(255*p{1,7}.r)],%[fx:int(255*p{1,7}.g)],%[fx:int(255*p{1,7}.b)]",
                           "info:"], capture_output=True, text=True, check=True).stdout
    return tuple(int(v) for v in text.split(","))


@functools.lru_cache(maxsize=None)
def screen_size():
    return tuple(map(int, subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                                         text=True, check=True).stdout.split()))


def ring_seen(node, colour):
    """The share of the ring around `node` (1 and 2 px outside it) drawn in `colour`."""
    width, height = screen_size()
    screen = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                            capture_output=True, check=True).stdout

    def near(x, y):
        if not (0 <= x < width and 0 <= y < height):
            return False
        i = (y * width + x) * 3
        return sum(abs(screen[i + k] - colour[k]) for k in range(3)) < 60

    x, y, w, h = q7e2e.extents(node)
    points = ([(x + t, y - 2, 0, 1) for t in range(0, w, 2)] +
              [(x + t, y + h + 1, 0, -1) for t in range(0, w, 2)] +
              [(x - 2, y + t, 1, 0) for t in range(0, h, 2)] +
              [(x + w + 1, y + t, -1, 0) for t in range(0, h, 2)])
    seen = sum(1 for px, py, dx, dy in points if near(px, py) or near(px + dx, py + dy))
    return seen / len(points)


def reach(program, name, back=False, limit=45):
    """Steps with Tab (Shift+Tab) until `name` has the focus and shows; the control as the
    focus events tell it (tab_to confirms it by walking the whole tree, which takes long).
    Without focus events, tab_to itself."""
    for _ in range(limit):
        node = program.focus.current()
        if node is None:
            return tab_to(program, name, back)
        if node.name == name and q7e2e.is_showing(node):
            log("focus: %r (%s)" % (node.name, node.getRoleName()))
            return node
        step(program, "shift+Tab" if back else "Tab")
    raise AssertionError("Tab never reached %r" % name)


def frame_seen(node, colour, bound=3.0):
    """The share of the frame around `node` seen once it is whole in two screenshots in a
    row (the mark slides and fades to its place), or the last share seen within `bound`
    seconds."""
    deadline = time.monotonic() + bound
    share, whole = 0.0, 0
    while True:
        share = ring_seen(node, colour)
        whole = whole + 1 if share >= 0.9 else 0
        if whole == 2 or time.monotonic() >= deadline:
            return share
        time.sleep(0.05)


def one_skin(path, skin):
    app_dir = os.path.dirname(path)
    config = os.path.join(app_dir, "modules", "setting", "apConfig.bin")
    with open(config) as f:
        lines = f.read().splitlines()
    with open(config, "w") as f:
        f.write("\n".join(("1=" + skin) if l.startswith("1=") else l for l in lines) + "\n")
    colour = focus_colour(app_dir, skin)
    log("skin %s, focus colour %r" % (skin, colour))
    failed = []
    with q7e2e.Program(path) as program:
        window = subprocess.run(["xdotool", "search", "--pid", str(program.proc.pid)],
                                capture_output=True, text=True).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", window[-1]], check=True)
        time.sleep(0.3)
        shown = None
        for opened, name, keys, undo in TARGETS:
            # A function is opened from its button, which lies before the page's controls
            # (Shift+Tab); Return on the button of the page shown would close it.
            if opened == "settings":
                reach(program, "Settings")
                press("Return")
                q7e2e.wait_for("the settings panel",
                               lambda: q7e2e.is_showing(program.pane("Settings")))
                q7e2e.settle(1.2)
            elif opened and opened != shown:
                reach(program, opened, back=True)
                press("Return")
                q7e2e.wait_for("the %s page" % opened,
                               lambda: q7e2e.is_showing(program.pane(opened)))
                q7e2e.settle(0.8)
                shown = opened
            node = reach(program, name)
            for k in keys:
                # Return opens a list or a row without moving the focus; the arrows and
                # Tab move it.
                program.focus.after(lambda: press(k), 0.4)
                q7e2e.settle(0.8)
            node = (program.focus.current() or focused(program)) if keys else node
            share = frame_seen(node, colour)
            log("skin %s, %s: %d%% of the frame seen" % (skin, node.name, round(100 * share)))
            if share < 0.9:
                failed.append("skin %s: the focus frame around %r is %d%% seen"
                              % (skin, node.name, round(100 * share)))
            for k in undo:
                program.focus.after(lambda: press(k), 0.6)
                q7e2e.settle(0.8)
        expect_focus(program, "Settings")
    return q7e2e.verdict(failed)


def main():
    if len(sys.argv) > 2:
        return one_skin(sys.argv[1], sys.argv[2])
    failed = [skin for skin in SKINS
              if not q7e2e.run_apart("skin " + skin, __file__, [sys.argv[1], skin])]
    return q7e2e.verdict(["skin " + s for s in failed])


if __name__ == "__main__":
    q7e2e.run(main)
