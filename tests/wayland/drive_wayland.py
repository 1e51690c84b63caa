#!/usr/bin/python3
"""The program in a Wayland session: it comes up with its scene, the compositor moves the
window when the top bar or an empty area is dragged, the keyboard works (a key reaches a
key field through the window, since Wayland lets no program watch the X display for it),
and the close button ends it cleanly.

The compositor is weston on its headless back-end; its only seat is q7seat.so, which this
driver feeds through a FIFO and which tells where the compositor put each window.
"""
import os
import subprocess
import sys
import time

import drive_keyboard
import q7e2e
from drive_buttonmacro import payload
from drive_keyboard import tab_to
from q7e2e import log, wait_for

SOCKET = "q7-wayland"
WINDOW = (1000, 600)
# Press points in the window and how far each drag goes: the top bar beside the logo, and
# an empty place below the function menu.
DRAGS = [("the top bar", (300, 12), (-150, -60)),
         ("an empty area", (80, 450), (150, 60))]
# The compositor's output, and the height of its shell's panel at the top, which a window
# is not moved under.
OUTPUT = (1600, 1000)
PANEL = 32
# evdev codes of the keys the keyboard driver presses (modifiers first).
KEYS = {"Tab": [15], "shift+Tab": [42, 15], "Return": [28], "k": [37]}
KEY_K = 0x0E
MIDDLE_SLOT = 2


class Compositor:
    """weston, headless, with the seat module. Use as a context manager."""

    def __init__(self, module, work):
        self.fifo = os.path.join(work, "seat.fifo")
        self.answers = os.path.join(work, "seat.log")
        self.log = os.path.join(work, "weston.log")
        self.module = module
        self.proc = None

    def __enter__(self):
        env = dict(os.environ, Q7SEAT_FIFO=self.fifo, Q7SEAT_LOG=self.answers)
        self.proc = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=" + SOCKET, "--no-config",
             "--idle-time=0", "--width=%d" % OUTPUT[0], "--height=%d" % OUTPUT[1], "--modules=" + self.module,
             "--log=" + self.log], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], SOCKET)
        wait_for("weston and its seat", lambda: self.proc.poll() is None and os.path.exists(
            socket) and "ready" in self._lines(), timeout=10)
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if exc[0] is not None and os.path.exists(self.log):
            with open(self.log, errors="replace") as f:
                log("weston's log:\n" + f.read()[-3000:])
        return False

    def _lines(self):
        if not os.path.exists(self.answers):
            return []
        with open(self.answers) as f:
            return f.read().splitlines()

    def send(self, command, last="ok"):
        """Runs one seat command; the answer lines it wrote."""
        before = len(self._lines())
        with open(self.fifo, "w") as f:
            f.write(command + "\n")
        lines = wait_for("the seat's answer to %r" % command,
                         lambda: (lambda l: l if last in l[before:] else None)(self._lines()),
                         timeout=5, interval=0.01)
        return lines[before:]

    def window(self):
        """Where the compositor shows the program's window (x, y)."""
        for line in self.send("views", last="end"):
            parts = line.split()
            if parts[0] == "view" and tuple(map(int, parts[3:5])) == WINDOW:
                return int(parts[1]), int(parts[2])
        raise AssertionError("no %dx%d window in the compositor" % WINDOW)

    def pointer(self, x, y):
        self.send("move %d %d" % (x, y))
        time.sleep(0.05)

    def drag(self, x, y, dx, dy, steps=8):
        """Presses at x, y, moves by dx, dy in steps as a hand does, and releases."""
        self.pointer(x, y)
        time.sleep(0.2)
        self.send("down")
        for i in range(1, steps + 1):
            self.pointer(x + dx * i // steps, y + dy * i // steps)
        self.send("up")

    def click(self, x, y):
        self.pointer(x, y)
        time.sleep(0.2)
        self.send("down")
        time.sleep(0.05)
        self.send("up")

    def press(self, node):
        """Clicks the middle of an accessible node of the program's window."""
        x, y = self.window()
        cx, cy = q7e2e.center(node)
        log("click %r at (%d, %d) in the window at (%d, %d)" % (node.name, cx, cy, x, y))
        self.click(x + cx, y + cy)

    def choose(self, program, combo, entry):
        """Opens the drop-down `combo` and clicks its row `entry`."""
        self.press(q7e2e.node(program, combo, "ROLE_COMBO_BOX"))
        q7e2e.settle(0.8)
        self.press(q7e2e.node(program, entry, "ROLE_LIST_ITEM"))
        q7e2e.settle(0.8)

    def key(self, name):
        self.send("key " + " ".join(str(c) for c in KEYS[name]))
        time.sleep(0.25)


def main():
    path = sys.argv[1]
    work = os.path.dirname(os.environ["Q7_WIRE_LOG"])
    with Compositor(os.environ["Q7_SEAT_MODULE"], work) as compositor:
        # The keyboard driver's steps press their keys through the seat.
        drive_keyboard.key = compositor.key
        drive_keyboard.press = compositor.key
        # WAYLAND_DEBUG: the program logs the requests it sends to the compositor.
        env = {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": SOCKET, "WAYLAND_DEBUG": "client"}
        errors = os.path.join(work, "program.err")
        with q7e2e.Program(path, env=env, stderr=errors) as program:
            for what, (px, py), (dx, dy) in DRAGS:
                x, y = compositor.window()
                # The shell places a new window anywhere: a drag that would take it under
                # the panel or past the output goes the other way.
                if not 0 <= x + dx <= OUTPUT[0] - WINDOW[0]:
                    dx = -dx
                if not PANEL <= y + dy <= OUTPUT[1] - WINDOW[1]:
                    dy = -dy
                compositor.drag(x + px, y + py, dx, dy)
                try:
                    wait_for("the window moved", lambda: compositor.window() == (x + dx, y + dy),
                             2.0, interval=0.05)
                except AssertionError:
                    pass  # told below
                moved = compositor.window()
                log("dragging %s moved the window from (%d, %d) to (%d, %d)"
                    % ((what, x, y) + moved))
                assert moved == (x + dx, y + dy), "dragging %s: the window is at %r, not %r" % (
                    what, moved, (x + dx, y + dy))
            told = program.errors()
            assert "refused to move" not in told
            # Once per press: the compositor has the pointer from the first request on.
            requests = told.count(".move(wl_seat@")
            assert requests == len(DRAGS), "%d move requests for %d drags" % (requests, len(DRAGS))

            # Tab and Return reach the scene; the rest is pointed at, which is quicker to
            # drive (the keyboard alone is driven on X11 by the keyboard driver).
            tab_to(program, "KEY")
            compositor.key("Return")
            wait_for("the KEY page", lambda: q7e2e.is_showing(program.pane("KEY")))
            q7e2e.settle(0.6)
            # The first click since the compositor's moves: the scene takes it (the area that
            # started a move does not keep the pointer).
            compositor.choose(program, "Button", "MIDDLE BUTTON")
            compositor.choose(program, "Function", "KEYBOARD")
            compositor.press(program.button("Key"))
            field = wait_for("the key field waiting", lambda: (lambda n: n if n.getState(
            ).contains(q7e2e.pyatspi.STATE_CHECKED) else None)(program.button("Key")))
            compositor.key("k")
            wait_for("K in the key field", lambda: "【 K 】" in field.description)
            compositor.press(program.button("APPLY"))
            matrix = wait_for("the key matrix", lambda: payload(0x12, 1))
            assert matrix[4 * MIDDLE_SLOT:4 * MIDDLE_SLOT + 4] == bytes([0, 0, KEY_K, 0]), \
                matrix.hex()
            program.wait_unlocked()
            # The key came through the window: the X display is not watched.
            told = program.errors()
            assert "Wayland shows a program only its own input" in told, \
                "the input capture watches an X display"

            compositor.press(program.button("Close"))
            assert program.wait_exit() == 0
    return 0


if __name__ == "__main__":
    q7e2e.run(main)
