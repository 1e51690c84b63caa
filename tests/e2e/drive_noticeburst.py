#!/usr/bin/python3
"""End-to-end: a burst of notices sent with `q7config --notify` fills one box that stays on
the screen, its OK button included, however many notices it holds.

Thirty notices one after another; the box (found in the accessibility tree, measured there
and in the X window list) must lie inside the screen and its OK button must take the click
that closes it.
"""
import subprocess
import sys

import q7e2e
from q7e2e import click, log, wait_for, x_windows

NOTICES = 30


def screen_size():
    out = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True,
                         check=True).stdout.split()
    return int(out[0]), int(out[1])


def inside(extents, width, height):
    x, y, w, h = extents
    return x >= 0 and y >= 0 and x + w <= width and y + h <= height


def main():
    with q7e2e.Program(sys.argv[1]) as program:
        width, height = screen_size()
        for n in range(1, NOTICES + 1):
            text = "Notice %d of the burst: the profile was written by the other program." % n
            subprocess.run([program.path, "--notify", text], check=True, timeout=20)
            if n == 1:
                wait_for("the notice box", lambda: program.box("Notice 1 of"))
        box = program.box("Notice 1 of")
        wait_for("the last notice in the box",
                 lambda: any("Notice %d of" % NOTICES in t for t in q7e2e.texts(box)))
        # The box grows as each notice arrives.
        ext = q7e2e.wait_still("the box to take its size", lambda: q7e2e.extents(box), 0.2, 5.0)
        ok = wait_for("OK of the box", lambda: next(
            (n for n in q7e2e.walk(box) if n.name == "OK"), None))
        ok_ext = q7e2e.extents(ok)
        log("screen %dx%d, box at %s, OK at %s, X windows %s"
            % (width, height, ext, ok_ext, x_windows(box.name)))
        assert inside(ext, width, height), "the box reaches past the screen: %s" % (ext,)
        assert inside(ok_ext, width, height), "OK is off the screen: %s" % (ok_ext,)
        click(ok)
        wait_for("the box to close", lambda: not program.box("Notice 1 of"))
    return 0


if __name__ == "__main__":
    q7e2e.run(main)
