#!/usr/bin/python3
"""End-to-end: the keyboard focus mark is seen whole on the screen, in the focus colour of
each skin, around controls of every kind, also where they touch what lies next to them or
the edge of what clips them: a profile row among rows, a drop-down and a row of its open
list, a button beside another, a slider, a row of the macro list, the macro page's key field
above the delay row, and the settings button above the open settings panel.

Each skin runs in a program of its own (the skin is chosen in the stored settings first).
"""
import os
import subprocess
import sys
import time

import q7e2e
from drive_keyboard import expect_focus, focused, key, tab_to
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


def ring_seen(node, colour):
    """The share of the ring around `node` (1 and 2 px outside it) drawn in `colour`."""
    width, height = map(int, subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                                            text=True, check=True).stdout.split())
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
                tab_to(program, "Settings")
                key("Return")
                q7e2e.wait_for("the settings panel",
                               lambda: q7e2e.is_showing(program.pane("Settings")))
                time.sleep(1.2)
            elif opened and opened != shown:
                tab_to(program, opened, back=True)
                key("Return")
                q7e2e.wait_for("the %s page" % opened,
                               lambda: q7e2e.is_showing(program.pane(opened)))
                time.sleep(0.8)
                shown = opened
            node = tab_to(program, name)
            for k in keys:
                key(k)
                time.sleep(0.4)
            node = focused(program) if keys else node
            time.sleep(0.3)
            share = ring_seen(node, colour)
            log("skin %s, %s: %d%% of the frame seen" % (skin, node.name, round(100 * share)))
            if share < 0.9:
                failed.append("skin %s: the focus frame around %r is %d%% seen"
                              % (skin, node.name, round(100 * share)))
            for k in undo:
                key(k)
                time.sleep(0.6)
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
