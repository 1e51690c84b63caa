"""Helpers of the end-to-end drivers: start the program on the virtual mouse, find controls
in its accessibility tree (AT-SPI), click and type where a user would (the X test extension,
as xdotool does), and read what reached the mouse (the virtual mouse's wire log,
Q7_WIRE_LOG).

Every driver runs through run.sh, which gives it a private copy of the program and its
runtime folder, a display and a session bus.
"""
import atexit
import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib

TIMEOUT = 20.0

# The program's animations run this many times as fast as a user sees them
# (Q7_ANIMATION_RATE), so a driver waits for slides and fades a fraction of their time.
ANIMATION_RATE = 8.0

# The animation rate of the program started last: settle() waits for its animations.
_rate = 1.0

# Imported once the program runs: the accessibility registry's list of programs, read
# before a program has joined it, is not brought up to date without a main loop.
pyatspi = None


def log(text):
    print("e2e: " + text, flush=True)


# Where a driver spends its time, with Q7_E2E_PROFILE=1: per kind (program start, fixed
# sleep, poll, tree walk) and per line of the driver that caused it, printed at the end.
PROFILE = os.environ.get("Q7_E2E_PROFILE") == "1"
_spent = {}
_began = time.monotonic()
_sleep = time.sleep


def _site():
    """The driver's line that led here, with the helper of this module it called."""
    frame = sys._getframe(2)
    helpers = []
    while frame is not None and frame.f_code.co_filename == __file__:
        name = frame.f_code.co_name
        if not name.startswith("_") and name not in helpers:
            helpers.append(name)
        frame = frame.f_back
    if frame is None:
        return "?"
    site = "%s:%d" % (os.path.basename(frame.f_code.co_filename), frame.f_lineno)
    if not helpers:
        return site
    # The helper the driver called and, when another, the one that waited.
    called, waited = helpers[-1], helpers[0]
    return "%s (%s)" % (site, called if called == waited else called + " > " + waited)


def _count(kind, seconds, site=None):
    if PROFILE:
        key = (kind, site or _site())
        entry = _spent.setdefault(key, [0, 0.0])
        entry[0] += 1
        entry[1] += seconds


def _timed_sleep(seconds):
    _count("sleep", seconds)
    _sleep(seconds)


def _report():
    total = time.monotonic() - _began
    kinds = {}
    for (kind, _), (n, t) in _spent.items():
        kinds.setdefault(kind, [0, 0.0])
        kinds[kind][0] += n
        kinds[kind][1] += t
    log("profile: %.1f s in all; " % total + ", ".join(
        "%s %d x %.1f s" % (k, n, t) for k, (n, t) in sorted(kinds.items())))
    for (kind, site), (n, t) in sorted(_spent.items(), key=lambda i: -i[1][1])[:25]:
        log("profile: %6.2f s %4d x %-6s %s" % (t, n, kind, site))


class _XTest:
    """Clicks and keys through the X test extension on a connection of this driver's own, as
    xdotool makes them, without a process per click or key (a tenth of a second each on a
    loaded machine). None of it when the libraries or the display are missing: xdotool then
    does the work."""

    MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "super": "Super_L"}

    def __init__(self):
        import ctypes
        from ctypes import c_char_p, c_int, c_uint, c_ulong, c_void_p
        self.display = None
        try:
            x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
            xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        except OSError:
            return
        x11.XOpenDisplay.restype = c_void_p
        x11.XOpenDisplay.argtypes = [c_char_p]
        x11.XStringToKeysym.restype = c_ulong
        x11.XStringToKeysym.argtypes = [c_char_p]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [c_void_p, c_ulong]
        x11.XSync.argtypes = [c_void_p, c_int]
        xtst.XTestFakeMotionEvent.argtypes = [c_void_p, c_int, c_int, c_int, c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [c_void_p, c_uint, c_int, c_ulong]
        xtst.XTestFakeKeyEvent.argtypes = [c_void_p, c_uint, c_int, c_ulong]
        self.x11, self.xtst = x11, xtst
        self.display = x11.XOpenDisplay(None) if os.environ.get("DISPLAY") else None

    def codes(self, key):
        """The key codes to hold down for the xdotool key name `key` ("ctrl+a", "Return",
        "A"), in order; None when one of them has no key."""
        codes = []
        for part in key.split("+"):
            name = self.MODIFIERS.get(part.lower(), part)
            if len(name) == 1 and name.isupper():
                codes += self.codes("shift")
            code = self.x11.XKeysymToKeycode(self.display,
                                             self.x11.XStringToKeysym(name.encode()))
            if not code:
                return None
            codes.append(code)
        return codes

    def keys(self, keys, delay):
        """Presses and releases each of `keys`, `delay` seconds for each; False (nothing sent)
        when one of them has no key here."""
        if self.display is None:
            return False
        sequence = [self.codes(key) for key in keys]
        if None in sequence:
            return False
        for codes in sequence:
            for code in codes:
                self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
            self.x11.XSync(self.display, 0)
            _sleep(delay / 2)
            for code in reversed(codes):
                self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
            self.x11.XSync(self.display, 0)
            _sleep(delay / 2)
        return True

    def click(self, x, y, button, hover):
        """Moves the pointer to (x, y), waits `hover` seconds and clicks `button` there."""
        if self.display is None:
            return False
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XSync(self.display, 0)
        _sleep(hover)
        self.xtst.XTestFakeButtonEvent(self.display, button, 1, 0)
        self.x11.XSync(self.display, 0)
        _sleep(0.012)  # as long as xdotool holds a button
        self.xtst.XTestFakeButtonEvent(self.display, button, 0, 0)
        self.x11.XSync(self.display, 0)
        return True


_xtest = None


def xtest():
    """The X test connection of this driver (made on first use)."""
    global _xtest
    if _xtest is None:
        _xtest = _XTest()
    return _xtest


def xdotool(*args):
    """Runs xdotool with `args` (several commands may be chained in one run)."""
    began = time.monotonic()
    try:
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True)
    finally:
        _count("xdo", time.monotonic() - began)


if PROFILE:
    time.sleep = _timed_sleep
    atexit.register(_report)


def settle(seconds):
    """Waits for slides and fades that take `seconds` at a user's pace, on the clock of the
    program started last."""
    time.sleep(seconds / _rate)


def wait_for(what, probe, timeout=TIMEOUT, interval=0.03):
    began = time.monotonic()
    deadline = began + timeout
    try:
        while time.monotonic() < deadline:
            found = probe()
            if found:
                return found
            _sleep(interval)
        raise AssertionError("timed out waiting for " + what)
    finally:
        _count("poll", time.monotonic() - began)


def until(probe, bound=2.0, interval=0.02):
    """Waits at most `bound` seconds for probe() to give something true, for the check that
    follows it; what it gave last (the check then tells what went wrong)."""
    began = time.monotonic()
    try:
        while True:
            found = probe()
            if found or time.monotonic() - began >= bound:
                return found
            _sleep(interval)
    finally:
        _count("poll", time.monotonic() - began)


class Program:
    """The configurator on the virtual mouse. Use as a context manager."""

    def __init__(self, path, args=("--demo",), env=None, stderr=None, scene=True,
                 real_clock=False):
        """`env`: variables added to the program's environment; `stderr`: a file path that
        takes what the program prints there (read it with errors()); `scene`: wait for the
        scene to show and slide in (False for a program that is not meant to get there);
        `real_clock`: animations at a user's pace instead of ANIMATION_RATE times as fast."""
        self.path = os.path.abspath(path)
        self.args = list(args)
        self.rate = 1.0 if real_clock else ANIMATION_RATE
        self.env = {"Q7_ANIMATION_RATE": "%g" % self.rate}
        self.env.update(env or {})
        self.stderr_path = stderr
        self.scene = scene
        self.proc = None
        self.app = None
        self.focus = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.kill()
        return False

    def start(self):
        began = time.monotonic()
        try:
            self._start()
        except BaseException:
            self.kill()  # not left running where the next start would meet it
            raise
        finally:
            _count("start", time.monotonic() - began)

    def _start(self):
        global _rate
        _rate = self.rate
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        env.pop("QT_QPA_PLATFORM", None)
        env.update(self.env)
        err = open(self.stderr_path, "w") if self.stderr_path else None
        forget_accessibility_bus()
        self.proc = subprocess.Popen([self.path] + self.args, env=env, stderr=err)
        if err:
            err.close()
        join_registry(self.proc)
        if self.proc.poll() is not None:
            raise AssertionError("the program ended (status %d) before it showed%s"
                                 % (self.proc.returncode, (", saying:\n" + self.errors()[-2000:])
                                    if self.errors() else ""))
        self.app = wait_for("the program in the accessibility tree", self._application,
                            interval=0.05)
        log("found %s" % self.app.name)
        self.focus = FocusWatch(self.app)
        if not self.scene:
            return
        # The start-up animation slides bars and menus in (3.6 s at a user's pace).
        wait_for("the function menu", lambda: self.find("KEY", buttons(), True))
        self.wait_arrived(("KEY", "P01", "Close", "ALL RESET"), 4.0)
        # Then the pages are made in the background, one after another, each reading the
        # mouse as it is made; a click that calls the program while it reads is turned away
        # ("refused: it came while ... ran"), so the driver starts once they are all there
        # and the mouse has gone quiet.
        until(self.pages_made, 5.0, interval=0.05)
        wire_quiet()

    def pages_made(self):
        """Whether every function of the menu has its page in the tree (shown or not)."""
        functions, panes = set(), set()
        for node in walk(self.app):
            try:
                role = node.getRole()
                if role == pyatspi.ROLE_PAGE_TAB:
                    functions.add(node.name)
                elif role == pyatspi.ROLE_PANEL:
                    panes.add(node.name)
            except Exception:
                continue
        return bool(functions) and functions <= panes

    def wait_arrived(self, names, seconds):
        """Waits until the showing controls `names` (one of each menu or bar that moves) stay
        where they are for a while: what slides in (`seconds` long at a user's pace) has
        arrived. An elastic slide swings about its place in its last part, so the while is
        a sixth of the slide. After as long as the slide would take under a heavy load it
        goes on without."""
        hold = max(0.06, seconds / 6 / self.rate)
        began = time.monotonic()
        nodes, last, since = {}, None, began
        try:
            while time.monotonic() - began < 2 + 2 * seconds / self.rate:
                place = []
                for name in names:
                    if nodes.get(name) is None:
                        nodes[name] = self.find(name, buttons(), True)
                    try:
                        place.append(extents(nodes[name]) if is_showing(nodes[name]) else None)
                    except Exception:
                        place.append(None)
                    if place[-1] is None:
                        nodes[name] = None  # looked for again
                now = time.monotonic()
                if place != last or None in place:
                    last, since = place, now
                elif now - since >= hold:
                    return
                _sleep(0.015)
            log("still moving after %.1f s, going on: %s" % (
                time.monotonic() - began, ", ".join("%s %s" % i for i in zip(names, place))))
        finally:
            _count("poll", time.monotonic() - began)

    def _application(self):
        pump()
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.proc.pid:
                    return app
            except Exception:
                pass
        return None

    def kill(self):
        if getattr(self, "focus", None) is not None:
            self.focus.stop()
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def wait_exit(self, timeout=TIMEOUT):
        return self.proc.wait(timeout=timeout)

    def find(self, name, roles=None, showing=None):
        """The first node named `name` (of one of `roles`; showing or not), or None."""
        for node in walk(self.app, showing=showing is True):
            try:
                if node.name != name:
                    continue
                if roles and node.getRole() not in roles:
                    continue
                if showing is False and is_showing(node):
                    continue
                return node
            except Exception:
                continue
        return None

    def errors(self):
        """What the program printed to stderr so far (with `stderr` given)."""
        if not self.stderr_path or not os.path.exists(self.stderr_path):
            return ""
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    def box(self, words):
        """A showing dialog or alert of the program whose texts contain `words`, or None."""
        return find_box(self.app, words)

    def find_text(self, needle):
        """A showing node of the program (its other windows included) whose own name or text
        holds needle, or None."""
        for node in walk(self.app, showing=True):
            try:
                if any(needle in t for t in own_texts(node)):
                    return node
            except Exception:
                continue
        return None

    def told(self, words, timeout=10.0):
        """Waits for a box whose texts contain `words`; returns its texts, joined."""
        box = wait_for("a box saying %r" % words, lambda: self.box(words), timeout)
        return " | ".join(t for t in texts(box) if t)

    def close_box(self, words):
        """Closes the box whose texts contain `words` as a user does, with its OK button."""
        for _ in range(3):
            # A box that has just opened may still be moving into its place: the click
            # is made where it stays, and again where it is then.
            box = self.box(words)
            if box is None:
                return
            ok = next((n for n in walk(box) if n.name == "OK" and n.getRole() in buttons()),
                      None)
            if ok is not None:
                wait_placed(ok)
                click(ok)
            else:
                time.sleep(0.5)
            try:
                wait_for("the box to close", lambda: self.box(words) is None, 3)
                return
            except AssertionError:
                pass
        raise AssertionError("the box %r does not close" % words)

    def answer_file_dialog(self, caption, path):
        """Waits for the file dialog `caption` ("Open File", "Save File"), types path into its
        name field (focused when it opens) and presses Return. Returns the name the dialog
        proposed."""
        dialog = wait_for("the %s dialog" % caption, lambda: self.find(
            caption, (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER), True))
        field = wait_for("its name field", lambda: next((
            n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT and is_showing(n)),
            None))
        proposed = own_texts(field)[-1]
        wait_typing_to(caption, field)
        type_keys("ctrl+a")
        subprocess.run(["xdotool", "type", "--delay", "20", path], check=True)
        type_keys("Return")
        return proposed

    def file_dialog_field(self):
        """Waits for a file dialog of the program to show with its name field focused (as it
        opens), and for a moment more, so typing goes there."""
        roles = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER)

        def field():
            for window in list(self.app):
                try:
                    if window.getRole() not in roles or not is_showing(window):
                        continue
                    for n in walk(window):
                        if n.getRole() == pyatspi.ROLE_TEXT and n.getState().contains(
                                pyatspi.STATE_FOCUSED):
                            return n
                except Exception:
                    continue
            return None

        found = wait_for("a file dialog's focused name field", field)
        wait_typing_to(_window_of(found).name, found)
        return found

    def button(self, name):
        """A showing control named `name` that takes clicks; waits for it."""
        return wait_for(name, lambda: self.find(name, buttons(), True))

    def pane(self, name):
        """The pane (page, panel) named `name` when it shows, else None."""
        return self.find(name, (pyatspi.ROLE_PANEL,), True)

    def show_settings(self):
        """Clicks the settings button and waits until the settings panel shows and has slid
        in."""
        self.click("Settings")
        pane = wait_for("the settings panel", lambda: self.pane("Settings"))
        # It slides in from the side: its APPLY at the bottom has arrived when it stays.
        wait_placed(next((n for n in walk(pane, showing=True) if n.name == "APPLY"), pane))

    def click(self, name, button=1):
        click(self.button(name), button)

    def view(self):
        """The node of the scene's view (the filler in the program's own window)."""
        if getattr(self, "_view", None) is None:
            window = wait_for("the program's window", lambda: next(
                (w for w in self.app if is_main_window(w)), None))
            self._view = next(c for c in window if c.getRole() == pyatspi.ROLE_FILLER)
        return self._view

    def unlocked(self):
        return self.view().getState().contains(pyatspi.STATE_ENABLED)

    def wait_unlocked(self, begun=True, bound=2.2):
        """Waits until the view takes input again and the mouse has taken all it was sent: a
        page's APPLY, RESET or DEFAULT locks the view (disables it) for a while and sends.
        The lock has begun once something it sent is seen (`begun`); else it is waited for
        at most `bound` seconds (what was slept for a lock before)."""
        if not begun:
            try:
                wait_for("the view locked", lambda: not self.unlocked(), bound, interval=0.05)
            except AssertionError:
                pass
        wait_for("the view to take input again", self.unlocked, interval=0.05)
        wire_quiet()

    def show_page(self, name):
        """Clicks the function `name` and waits until its page shows and has slid in. A page
        that shows already is left as it is (a second click closes it)."""
        if is_showing(self.pane(name)):
            return
        self.click(name)
        pane = wait_for("the %s page" % name, lambda: self.pane(name))
        # It slides in (0.6 s at a user's pace): in its place once it stays there.
        wait_placed(pane, still=0.6 / _rate)


def walk(node, depth=0, showing=False):
    """`node` and every node below it, depth first. With `showing`, only the nodes that
    show (with `node` itself): what does not show hides all it holds, so its branch is not
    gone through (a tenth of the tree, and of the time, when one page shows)."""
    if depth == 0 and PROFILE:
        yield from _timed_walk(_walk(node, 0, showing))
        return
    yield from _walk(node, depth, showing)


def showing_states(node):
    """(node, its state) for every showing node below `node`, depth first, each node's state
    read once."""
    if PROFILE:
        yield from _timed_walk(_showing_states(node, 0))
        return
    yield from _showing_states(node, 0)


def _timed_walk(nodes):
    began = time.monotonic()
    site = _site()
    try:
        yield from nodes
    finally:
        _count("walk", time.monotonic() - began, site)


def _children(node):
    """The children of `node`, none when the bus cannot list them (a node going away)."""
    try:
        return list(node)
    except Exception:
        return []


def _showing_states(node, depth):
    if depth > 60:
        return
    for child in _children(node):
        try:
            state = child.getState()
        except Exception:
            continue
        if state.contains(pyatspi.STATE_SHOWING):
            yield child, state
            yield from _showing_states(child, depth + 1)


def _walk(node, depth=0, showing=False):
    if node is None or depth > 60:
        return
    yield node
    if showing:
        yield from (child for child, _ in _showing_states(node, depth + 1))
        return
    for child in _children(node):
        yield from _walk(child, depth + 1)


def find_box(app, words):
    """A showing dialog, alert or window frame under `app` (message boxes are top-level
    windows of their own) whose title or texts contain `words`, or None."""
    roles = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FILE_CHOOSER)
    try:
        windows = list(app)
    except Exception:
        return None
    for window in windows:
        try:
            if window.getRole() not in roles + (pyatspi.ROLE_FRAME,):
                continue
            if is_main_window(window):
                continue
            if words in window.name or any(words in t for t in texts(window)):
                if window.getRole() in roles or window.name != app.name:
                    return window
        except Exception:
            continue
    return None


def own_texts(node):
    """The name and, for text nodes, the text of node itself."""
    out = [node.name or ""]
    try:
        t = node.queryText()
        out.append(t.getText(0, t.characterCount))
    except Exception:
        pass
    return out


def is_main_window(window):
    """Whether `window` is the program's own window: the frame that holds the scene's view."""
    try:
        return window.getRole() == pyatspi.ROLE_FRAME and any(
            child.getRole() == pyatspi.ROLE_FILLER for child in window)
    except Exception:
        return False


def texts(node):
    """Every name and text under `node`."""
    out = []
    for n in walk(node):
        try:
            if n.name:
                out.append(n.name)
            t = n.queryText()
            out.append(t.getText(0, t.characterCount))
        except Exception:
            pass
    return out


def extents(node):
    """(x, y, width, height) of `node` on the screen."""
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def join_registry(proc):
    """Imports pyatspi once the program `proc` has joined the accessibility registry, when it
    is not imported yet: the registry's list of programs is read once, at the import.

    The accessibility bus is started on demand, by the first who asks for it (pyatspi, or
    the lookups here). A program joins it reliably only when it appears after the program
    has begun to watch for it, so it is asked for once the program watches (its rule for
    the bus's name is on the session bus), as a desktop's bus would appear later."""
    global pyatspi
    if pyatspi is not None:
        return
    try:
        wait_for("the program watching for the accessibility bus", lambda: proc.poll()
                 is not None or watching_accessibility_bus(), interval=0.02)
        _sleep(0.1)
    except GLib.Error:
        time.sleep(1.0)  # the session bus does not tell its rules
    wait_for("the program in the accessibility registry", lambda: proc.poll() is not None
             or proc.pid in registered_pids(), interval=0.05)
    import pyatspi as atspi
    pyatspi = atspi


def forget_accessibility_bus():
    """Removes the address of an accessibility bus from the X display, before the first
    program of a session bus starts (while pyatspi is not imported): an earlier session's
    bus there (the driver's own, around a program started apart) would take the program,
    and this session's registry would never list it. This session's bus writes its own
    address when it starts."""
    if pyatspi is not None or not os.environ.get("DISPLAY"):
        return
    import ctypes
    try:
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    except OSError:
        return
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDeleteProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        return
    atom = x11.XInternAtom(display, b"AT_SPI_BUS", 1)
    if atom:
        x11.XDeleteProperty(display, x11.XDefaultRootWindow(display), atom)
    x11.XCloseDisplay(display)  # flushes the request


def watching_accessibility_bus():
    """Whether a client of the session bus watches for the accessibility bus to appear."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    rules = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.Debug.Stats", "GetAllMatchRules", None,
                              None, Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
    return any("arg0='org.a11y.Bus'" in rule for client in rules.values() for rule in client)


def registered_pids():
    """The process ids of the programs in the accessibility registry, asked over the
    accessibility bus itself (pyatspi's list is read once)."""

    def call(bus, name, path, interface, method, args=None):
        return bus.call_sync(name, path, interface, method, args, None,
                             Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]

    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    pids = []
    try:
        for name, _ in call(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                            "org.a11y.atspi.Accessible", "GetChildren"):
            try:
                pids.append(call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                 GLib.Variant("(s)", (name,))))
            except GLib.Error:
                continue
    except GLib.Error:
        pass
    finally:
        bus.close_sync(None)
    return pids


def pump():
    """Takes in what the accessibility bus has sent since (events, programs that joined):
    without a main loop nothing else does."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


class FocusWatch:
    """Follows the keyboard focus of `app` from the accessibility bus's focus events, so a
    driver stepping with Tab learns where the focus went without walking the whole tree."""

    def __init__(self, app):
        self.app = app
        self.pid = app.get_process_id()
        self.focused = []  # nodes that gained the focus and have not lost it, oldest first
        self.gains = 0
        self._listener = self._on_event
        pyatspi.Registry.registerEventListener(self._listener, "object:state-changed:focused")

    def _on_event(self, event):
        try:
            if event.source is None or event.source.get_process_id() != self.pid:
                return
        except Exception:
            return
        self.focused = [n for n in self.focused if n != event.source]
        if event.detail1:
            self.gains += 1
            self.focused.append(event.source)

    def current(self):
        """The deepest node that gained the focus and still holds it (a focus scope holds it
        with the control inside), or None when no event has told of one."""
        pump()
        holding = []
        for node in self.focused:
            try:
                if node.getState().contains(pyatspi.STATE_FOCUSED):
                    holding.append(node)
            except Exception:
                continue
        if len(holding) > 1:
            ancestors = []
            for node in holding:
                parent, depth = node, 0
                while depth < 60:
                    try:
                        parent = parent.parent
                    except Exception:
                        parent = None
                    if parent is None:
                        break
                    ancestors.append(parent)
                    depth += 1
            holding = [n for n in holding if n not in ancestors] or holding
        return holding[-1] if holding else None

    def stop(self):
        try:
            pyatspi.Registry.deregisterEventListener(self._listener,
                                                     "object:state-changed:focused")
        except Exception:
            pass

    def after(self, act, bound=1.5):
        """Runs act() (a key press) and waits, at most `bound` seconds, until a node has
        gained the focus after it; whether one has."""
        pump()
        seen = self.gains
        act()
        began = time.monotonic()
        try:
            while time.monotonic() < began + bound:
                pump()
                if self.gains != seen:
                    return True
                _sleep(0.01)
            return False
        finally:
            _count("focus", time.monotonic() - began)


def wait_placed(node, still=0.1, bound=2.0):
    """Waits, at most `bound` seconds, until `node` stays in one place for `still` seconds:
    a window that has just opened, or a page, may still be moving into its place."""
    def place():
        try:
            return extents(node)
        except Exception:
            return None  # gone: nothing to wait for

    try:
        wait_still("a control in its place", place, still, bound)
    except AssertionError:
        pass


def _window_of(node):
    """The top-level window (a child of the program's node) that holds `node`."""
    window = node
    for _ in range(60):
        parent = window.parent
        if parent is None or parent.getRole() == pyatspi.ROLE_APPLICATION:
            return window
        window = parent
    return window


def x_focus():
    """The id of the X window that has the keyboard focus (0 when none)."""
    out = subprocess.run(["xdotool", "getwindowfocus", "-f"], capture_output=True, text=True)
    try:
        return int(out.stdout.split()[0])
    except (IndexError, ValueError):
        return 0


def wait_typing_to(title, field, bound=2.0):
    """Waits until what is typed goes to `field` of the window titled `title`: the field
    holds the focus of its window and the X server gives that window the keyboard (a
    window that has just opened gets it a moment later). After `bound` seconds it goes on,
    as a user would type then."""
    def ready():
        try:
            if not field.getState().contains(pyatspi.STATE_FOCUSED):
                return False
        except Exception:
            return False
        return x_focus() in {int(w) for w in x_windows(title)}

    try:
        wait_for("the keyboard at %r" % title, ready, bound, interval=0.02)
    except AssertionError:
        log("the keyboard is not seen at %r after %g s; typing all the same" % (title, bound))


def x_windows(name):
    """Ids of the mapped X windows whose title contains `name` (the X window list)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           capture_output=True, text=True)
    return found.stdout.split()


def is_showing(node):
    return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)


def buttons():
    return (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_PAGE_TAB,
            pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_MENU_ITEM,
            pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_COMBO_BOX)


def center(node):
    ext = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return ext.x + ext.width // 2, ext.y + ext.height // 2


def pointer():
    """Where the X pointer is: (x, y)."""
    out = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True,
                         text=True, check=True).stdout
    place = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(place["X"]), int(place["Y"])


def press_at(x, y, button=1):
    """Moves the pointer to (x, y) and clicks there."""
    # The X server takes the move before the click (one connection keeps its order), and the
    # pause between them lets hover pictures settle, as a user's pointer would, on the clock
    # of the program's animations. (`xdotool mousemove --sync` would wait for the pointer to
    # leave where it was, which it never does when it is there already.)
    hover = 0.15 / _rate
    began = time.monotonic()
    try:
        if xtest().click(x, y, button, hover):
            return
    finally:
        _count("xtest", time.monotonic() - began)
    xdotool("mousemove", x, y, "sleep", "%.3f" % hover, "click", button)


def click(node, button=1):
    x, y = center(node)
    log("click %r at (%d, %d)" % (node.name, x, y))
    press_at(x, y, button)


def click_xy(x, y, button=1):
    log("click at (%d, %d)" % (x, y))
    press_at(x, y, button)


def click_at(node, fx, fy=0.5):
    """Clicks `node` at the fractions fx, fy of its width and height (0.5, 0.5 is its
    centre), where a user aims at one part of a control."""
    ext = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = ext.x + int(ext.width * fx), ext.y + int(ext.height * fy)
    log("click %r at (%d, %d)" % (node.name, x, y))
    press_at(x, y)


def node(program, name, role):
    """A showing node of `program` named `name` with role `role` ("ROLE_LIST_ITEM");
    waits for it."""
    return wait_for("%s %r" % (role, name),
                    lambda: program.find(name, (getattr(pyatspi, role),), True))


def choose(program, combo, entry):
    """Opens the drop-down `combo` and clicks its row `entry`."""
    click(node(program, combo, "ROLE_COMBO_BOX"))
    settle(0.8)
    click(node(program, entry, "ROLE_LIST_ITEM"))
    settle(0.8)


def leftmost(program, name):
    """The showing control named `name` nearest the window's left edge (the settings
    panel's own, where a page has one of the same name)."""
    nodes = [n for n in walk(program.app)
             if n.name == name and is_showing(n) and n.getRole() in buttons()]
    assert nodes, "no showing " + name
    return min(nodes, key=lambda n: center(n)[0])


def context_menu(program, row, entry):
    """Opens the context menu of `row` with the right button and clicks its `entry`."""
    click(program.button(row), 3)
    settle(0.8)
    click(program.button(entry))


def checked(node):
    """Whether `node` is ticked, chosen or pressed in."""
    try:
        return node is not None and node.getState().contains(pyatspi.STATE_CHECKED)
    except Exception:
        return False


def switched(program, profile):
    """Waits until the profile row `profile` ("P02") is the chosen one and the mouse has
    taken what the pages read and sent for it."""
    wait_for("%s chosen" % profile, lambda: checked(program.find(
        profile, (pyatspi.ROLE_RADIO_BUTTON,), True)))
    wire_quiet()


def enabled(node):
    """Whether `node` takes input."""
    try:
        return node is not None and node.getState().contains(pyatspi.STATE_ENABLED)
    except Exception:
        return False


def start_recording(program):
    """Clicks the macro page's Record and waits until it records (its Stop takes clicks)."""
    program.click("Record")
    wait_for("the recording", lambda: enabled(program.find("Stop", buttons(), True)))


def action_lines(program):
    """The lines of the macro page's action list, top to bottom."""
    lists = [n for n in walk(program.app, showing=True)
             if n.name == "ACTION" and n.getRole() == pyatspi.ROLE_LIST]
    assert lists, "no action list"
    rows = [n for n in walk(lists[0], showing=True) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
    rows.sort(key=lambda n: center(n)[1])
    return [n.name for n in rows]


def run_apart(what, script, args, env=None, timeout=120):
    """Runs `script` with `args` as a program of its own and logs whether `what` passed;
    True when it did. Each start runs on a session bus of its own: the accessibility
    registry of one bus does not list a program started after another one has left it.
    It also has a runtime folder of its own, where that bus's accessibility bus makes its
    socket (else at the same place as this one's, which a program would then reach)."""
    env = dict(os.environ if env is None else env)
    parent = env.get("XDG_RUNTIME_DIR") or tempfile.gettempdir()
    runtime = tempfile.mkdtemp(prefix="apart-", dir=parent)
    env["XDG_RUNTIME_DIR"] = runtime
    try:
        status = subprocess.run(["dbus-run-session", "--", sys.executable, script] + list(args),
                                env=env, timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        status = "timed out"
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    log("%s: %s" % (what, "pass" if status == 0 else "FAIL (%s)" % status))
    return status == 0


def verdict(failed):
    """Logs each of the failed checks; the driver's status."""
    for what in failed:
        log("FAILED: " + what)
    return 1 if failed else 0


def read_ini(path):
    """A settings file the program wrote, as {"section/key": text}; lists are "a, b, c"."""
    parser = configparser.RawConfigParser(strict=False, interpolation=None)
    parser.optionxform = str
    parser.read(path)
    return {s + "/" + k: v for s in parser.sections() for k, v in parser[s].items()}


def type_keys(*keys, delay=0.024):
    """Presses and releases X key names (e.g. "a", "Return", "ctrl+c") one after another,
    `delay` seconds each (xdotool's names and pace)."""
    if not keys:
        return
    began = time.monotonic()
    try:
        if xtest().keys(keys, delay):
            return
    finally:
        _count("xtest", time.monotonic() - began)
    xdotool("key", "--delay", "%d" % (delay * 1000), *keys)


def wire():
    """What the virtual mouse took so far: a list of ("cmd" | "out", bytes)."""
    path = os.environ.get("Q7_WIRE_LOG", "")
    out = []
    if path and os.path.exists(path):
        with open(path) as f:
            for line in f:
                kind, _, data = line.strip().partition(" ")
                out.append((kind, bytes.fromhex(data)))
    return out


def wire_quiet(seconds=0.3, timeout=TIMEOUT):
    """Waits until the virtual mouse has taken nothing new for `seconds`."""
    path = os.environ.get("Q7_WIRE_LOG", "")
    size = lambda: os.path.getsize(path) if path and os.path.exists(path) else 0
    last, since = size(), time.monotonic()
    deadline = since + timeout
    while time.monotonic() < deadline:
        _sleep(0.05)
        now = size()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= seconds:
            return
    raise AssertionError("timed out waiting for the mouse to take nothing new")


def wire_commands():
    """The command bytes of the blocks the mouse took, in order."""
    return [data[0] for kind, data in wire() if kind == "cmd"]


def run(main):
    """Runs a driver's main() as the process: its status, or 1 after a failed check."""
    try:
        sys.exit(main())
    except AssertionError as e:
        log("FAIL: %s" % e)
        sys.exit(1)


# Appended: waits for a thing to come to rest.


def wait_still(what, measure, still=0.3, timeout=TIMEOUT, placed=lambda value: True):
    """Waits until measure() (a place, a size) has given the same value for `still` seconds,
    a value that is `placed`; that value."""
    seen = {"value": None, "since": time.monotonic()}

    def rested():
        value = measure()
        if value != seen["value"] or not placed(value):
            seen.update(value=value, since=time.monotonic())
            return False
        return time.monotonic() - seen["since"] >= still

    wait_for(what, rested, timeout, interval=0.05)
    return seen["value"]
