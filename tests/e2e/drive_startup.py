#!/usr/bin/python3
"""End-to-end: a start without a usable mouse waits for it, and a second start hands over.

- Started with no mouse, the program shows the waiting window ("Plug in your Q7") with a
  button for the virtual mouse; the button starts the configurator on the virtual mouse in a
  new process, and the waiting one ends with status 0.
- A second start while the configurator runs ends at once with status 0 and opens no second
  window.
- Started on a virtual mouse that is unplugged (the word "unplugged" in the faults file that
  Q7_DEMO_FAULTS names), it waits; when the mouse arrives (the word goes) the configurator
  starts in a new process with its pages, and the waiting one ends with status 0.
"""
import os
import signal
import socket
import subprocess
import sys
import time

import q7e2e
from q7e2e import click, log, wait_for
from drive_entries import check, failures


def environment(**extra):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", **extra)
    env.pop("QT_QPA_PLATFORM", None)
    return env


def applications():
    """The configurators in the accessibility registry, by process id."""
    found = {}
    for app in q7e2e.pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.name == "q7config":
                found[app.get_process_id()] = app
        except Exception:
            pass
    return found


def find_in(app, name, roles=None):
    for node in q7e2e.walk(app):
        try:
            if node.name == name and (not roles or node.getRole() in roles) and q7e2e.is_showing(node):
                return node
        except Exception:
            continue
    return None


def start(path, args, env):
    q7e2e.forget_accessibility_bus()
    proc = subprocess.Popen([path] + args, env=env)
    q7e2e.join_registry(proc)
    return proc


def waiting_window(proc):
    app = wait_for("the waiting program", lambda: applications().get(proc.pid))
    wait_for("the waiting window", lambda: find_in(app, "Plug in your Q7"))
    return app


def shown_configurators():
    """The process ids that show a 1000 x 600 window: the configurator's, with its pages."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*"],
                         capture_output=True, text=True).stdout
    pids = set()
    for window in out.split():
        geometry = subprocess.run(["xdotool", "getwindowgeometry", window],
                                  capture_output=True, text=True).stdout
        pid = subprocess.run(["xdotool", "getwindowpid", window],
                             capture_output=True, text=True).stdout.strip()
        if "Geometry: 1000x600" in geometry and pid.isdigit():
            pids.add(int(pid))
    return sorted(pids)


def configurator(not_pid, since):
    """The process id of the configurator the waiting one started, once it shows its window
    and its pages have read the mouse (the sensor page's 91H)."""
    def started():
        pids = [p for p in shown_configurators() if p != not_pid]
        return pids and 0x91 in q7e2e.wire_commands()[since:] and pids[0]
    return wait_for("the configurator's window and pages", started, 30)


def visible_windows(pid):
    """The X windows of process `pid` that are shown."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), ""],
                         capture_output=True, text=True).stdout
    return out.split()


def stop(pid):
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def ended(pid):
    """Whether no thread of process `pid` runs any more: a killed program's first thread
    may wait to be reaped while the others still hold its files (its notice socket)."""
    try:
        threads = os.listdir("/proc/%d/task" % pid)
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return True
    return state in ("Z", "X") and threads == [str(pid)]


def notice_socket():
    """Where a running configurator takes second starts."""
    return os.path.join(os.environ["XDG_RUNTIME_DIR"], "q7config-notice-%d" % os.getuid())


def nobody_listens(path):
    """Whether nothing takes connections at the socket `path`."""
    probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        probe.connect(path)
        return False
    except OSError:
        return True
    finally:
        probe.close()


def virtual_mouse_button(path):
    proc = start(path, [], environment())
    app = waiting_window(proc)
    button = wait_for("the virtual mouse button",
                      lambda: find_in(app, "Try the virtual mouse", q7e2e.buttons()))
    return hand_over(proc, lambda: click(button), "after starting the virtual mouse")


def hand_over(proc, act, when):
    """Runs `act`, after which the waiting program `proc` starts the configurator and ends
    with 0; the configurator's process id."""
    since = len(q7e2e.wire_commands())
    act()
    try:
        code = proc.wait(timeout=15)
    except subprocess.TimeoutExpired:
        code = None
        proc.kill()
    check(code == 0, "the waiting program ends with 0 %s (%s)" % (when, code))
    pid = configurator(proc.pid, since)
    log("configurator runs as %d" % pid)
    return pid


def second_start(path, running):
    # The running configurator takes second starts on its notice socket.
    try:
        wait_for("the notice socket", lambda: os.path.exists(notice_socket()), 3.0)
    except AssertionError:
        pass
    second = subprocess.run([path, "--demo"], env=environment(), timeout=15)
    check(second.returncode == 0, "a second start ends with 0 (%d)" % second.returncode)
    time.sleep(2.0)
    shown = shown_configurators()
    check(shown == [running], "no second window opened (programs showing one: %s)" % shown)


def mouse_arrives(path, folder):
    faults = os.path.join(folder, "faults")
    with open(faults, "w") as f:
        f.write("unplugged\n")
    proc = start(path, ["--demo"], environment(Q7_DEMO_FAULTS=faults))
    wait_for("the waiting window", lambda: visible_windows(proc.pid))
    time.sleep(2.0)
    check(proc.poll() is None, "without the mouse the program keeps waiting")
    log("plugging the virtual mouse in")
    stop(hand_over(proc, lambda: open(faults, "w").close(), "when the mouse arrives"))


def main():
    path = sys.argv[1]
    folder = os.path.dirname(path)
    running = virtual_mouse_button(path)
    second_start(path, running)
    stop(running)
    # Ended, its notice socket closed, before the next start, which would otherwise hand
    # over to it.
    wait_for("the configurator to end", lambda: ended(running) and nobody_listens(
        notice_socket()), 10.0, interval=0.05)
    mouse_arrives(path, folder)
    assert not failures, "%d checks failed: %s" % (len(failures), "; ".join(failures))
    return 0


if __name__ == "__main__":
    q7e2e.run(main)
