#!/usr/bin/python3
"""End-to-end: the window as the window manager sees it, and closing it.

On the virtual mouse:
- the window carries the program's icon (_NET_WM_ICON), for task bars and switchers;
- the window manager's close (what Alt+F4 sends: WM_DELETE_WINDOW) while a page holds a
  change not applied asks first, as the close button does: Cancel keeps the window running
  and the change marked;
- a change in the settings panel marks the settings button and is asked about too: closing
  again, Discard drops the page's change (nothing sent) and Apply on the settings' question
  stores the settings before the window closes.
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

import q7e2e
from q7e2e import click, log, read_ini, wait_for
from drive_entries import check, failures, sent

HOLDS = "Holds changes not applied"
CLOSING = "Apply them before closing?"


def window_id():
    return int(wait_for("the program's X window", lambda: q7e2e.x_windows("Q7 Configurator"))[0])


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def window_manager_close(window):
    """What a window manager sends the window on Alt+F4 or its title bar's close button."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    assert display, "no X display"
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, False, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)
    log("window manager's close sent to 0x%x" % window)


def description(node):
    try:
        return node.description
    except Exception:
        return ""


def marked(node, bound=3.0):
    """Whether `node` carries the mark of changes not applied, within `bound` seconds."""
    try:
        return wait_for("the mark on %r" % node.name, lambda: description(node) == HOLDS,
                        bound, interval=0.05)
    except AssertionError:
        return False


def answer(program, words, button):
    """Waits for the question whose texts hold `words` and presses its `button`."""
    box = wait_for("the question %r" % words, lambda: program.box(words))
    log("asked: " + " | ".join(t for t in q7e2e.texts(box) if t))
    choice = wait_for("its %s button" % button, lambda: next(
        (n for n in q7e2e.walk(box) if n.name == button and n.getRole() in q7e2e.buttons()), None))
    click(choice)


def main():
    app = sys.argv[1]
    with q7e2e.Program(app) as program:
        folder = os.path.join(os.path.dirname(program.path), "modules", "setting")
        window = window_id()
        icon = subprocess.run(["xprop", "-id", str(window), "_NET_WM_ICON"],
                              capture_output=True, text=True).stdout
        # The window system takes the sizes up to 128 px.
        check(all("Icon (%d x %d)" % (n, n) in icon for n in (16, 32, 48, 128)),
              "the window carries the program's icon from 16 to 128 px")

        program.show_page("SENSOR")
        group = wait_for("the polling rates", lambda: program.find("POLLING RATE", None, True))
        rates = [n for n in q7e2e.walk(group) if n.getRole() == q7e2e.pyatspi.ROLE_RADIO_BUTTON]
        click([n for n in rates if not n.getState().contains(q7e2e.pyatspi.STATE_CHECKED)][0])
        check(marked(program.button("SENSOR")), "the SENSOR page holds a change")
        since = len(q7e2e.wire())

        window_manager_close(window)
        answer(program, CLOSING, "Cancel")
        wait_for("the question to close", lambda: not program.box(CLOSING), 5)
        time.sleep(0.8)  # a close that goes on regardless would have ended the program
        check(program.proc.poll() is None and q7e2e.x_windows("Q7 Configurator"),
              "Cancel keeps the window")
        check(description(program.button("SENSOR")) == HOLDS, "Cancel keeps the change")

        program.click("Settings")
        wait_for("the settings panel", lambda: q7e2e.is_showing(program.pane("Settings")))
        q7e2e.settle(1.0)
        program.click("LARGER")
        check(marked(program.button("Settings")),
              "the settings button is marked while the panel holds a change")
        stored = read_ini(os.path.join(folder, "apConfig.bin")).get("common/7")

        window_manager_close(window)
        answer(program, "SENSOR", "Discard")
        answer(program, "settings hold changes", "Apply")
        try:
            status = program.wait_exit(10)
        except subprocess.TimeoutExpired:
            status = None
        check(status is not None, "the window closes after the questions")
        check(not sent(since, 0x01), "Discard sends no report rate")
        size = read_ini(os.path.join(folder, "apConfig.bin")).get("common/7")
        check(size == "1" and size != stored,
              "Apply stores the larger text size before closing (%s, was %s)" % (size, stored))
    assert not failures, "%d checks failed: %s" % (len(failures), "; ".join(failures))
    return 0


if __name__ == "__main__":
    q7e2e.run(main)
