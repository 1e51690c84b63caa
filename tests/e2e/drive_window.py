#!/usr/bin/python3
"""End-to-end: the real program on the virtual mouse, driven where a user clicks.

Starts `q7config --demo`, finds its controls through the accessibility tree (AT-SPI), and
clicks them with the X pointer (xdotool) at the middle of their on-screen extents: opens and
closes the settings panel, switches pages and profiles, and closes the window with its close
button. Passes when every step shows its effect and the program exits with status 0.

Run through run.sh, which gives it a private copy of the program, a display and a bus.
"""
import os
import subprocess
import sys
import time

# Imported once the program runs: the accessibility registry's list of programs, read
# before a program has joined it, is not brought up to date without a main loop.
pyatspi = None

TIMEOUT = 20.0


def log(text):
    print("e2e: " + text, flush=True)


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        yield from walk(child, depth + 1)


def find(app, name, roles=None, showing=None):
    for node in walk(app):
        try:
            if node.name != name:
                continue
            if roles and node.getRole() not in roles:
                continue
            if showing is not None and node.getState().contains(pyatspi.STATE_SHOWING) != showing:
                continue
            return node
        except Exception:
            continue
    return None


def is_showing(node):
    return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)


def click(node, button=1):
    ext = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = ext.x + ext.width // 2, ext.y + ext.height // 2
    log("click %r at (%d, %d)" % (node.name, x, y))
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    time.sleep(0.15)  # let hover pictures settle, as a user's pointer would
    subprocess.run(["xdotool", "click", str(button)], check=True)




def main():
    program = os.path.abspath(sys.argv[1])
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    env.pop("QT_QPA_PLATFORM", None)
    proc = subprocess.Popen([program, "--demo"], env=env)
    time.sleep(1.0)
    global pyatspi
    import pyatspi as atspi
    pyatspi = atspi
    try:
        BUTTONS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_PAGE_TAB,
                   pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_MENU_ITEM)
        app = wait_for("the program in the accessibility tree", lambda: application(proc.pid))
        log("found %s" % app.name)
        settings = wait_for("the settings button",
                            lambda: find(app, "Settings", BUTTONS, showing=True))
        # The start-up animation slides the bars and menus in (3.6 s); no page shows yet.
        wait_for("the function menu", lambda: find(app, "KEY", BUTTONS, True))
        time.sleep(4.0)
        assert not is_showing(find(app, "KEY", (pyatspi.ROLE_PANEL,))), "a page shows at start"

        click(settings)
        wait_for("the settings panel to show",
                 lambda: find(app, "Settings", (pyatspi.ROLE_PANEL,), showing=True))
        click(settings)
        wait_for("the settings panel to hide",
                 lambda: not is_showing(find(app, "Settings", (pyatspi.ROLE_PANEL,))))

        for page in ("MACRO", "COLOR", "SENSOR", "KEY"):
            button = wait_for("the %s function" % page, lambda: find(app, page, BUTTONS, True))
            click(button)
            wait_for("the %s page" % page,
                     lambda: find(app, page, (pyatspi.ROLE_PANEL,), showing=True))
            time.sleep(0.2)
        wait_for("the other pages to hide",
                 lambda: not is_showing(find(app, "SENSOR", (pyatspi.ROLE_PANEL,))))

        for profile in ("P02", "P10", "P01"):
            row = wait_for("profile " + profile, lambda: find(app, profile, BUTTONS, True))
            click(row)
            wait_for(profile + " selected",
                     lambda: find(app, profile, BUTTONS, True).getState().contains(
                         pyatspi.STATE_SELECTED) or
                     find(app, profile, BUTTONS, True).getState().contains(pyatspi.STATE_CHECKED))

        close = wait_for("the close button", lambda: find(app, "Close", BUTTONS, True))
        click(close)
        status = proc.wait(timeout=TIMEOUT)
        log("exit status %d" % status)
        return 0 if status == 0 else 1
    except AssertionError as e:
        log("FAIL: %s" % e)
        return 1
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


if __name__ == "__main__":
    sys.exit(main())
