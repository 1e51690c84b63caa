#!/usr/bin/python3
"""End-to-end: a full disk is told once, after the operation that met it.

The program and its settings run from a small file system of their own (a tmpfs; mounting
one needs root, so the driver is skipped otherwise), filled to the last page. A macro bound
to a button writes the macro's assignment off the window's thread and sends the macro to
the mouse. One box tells that the settings could not be saved: it shows once the macro has
gone to the mouse, and no second box follows. The program goes on, and with room again saves the next change.
"""
import os
import shutil
import sys
import time

import q7e2e
from q7e2e import choose, log, wait_for
from drive_fulldisk import fill, small_disk, unfill

SAVED = "The settings could not be saved"
MACRO = "Told once"


def boxes(program, words):
    """How many showing boxes of the program hold `words`."""
    count = 0
    for window in list(program.app):
        try:
            if q7e2e.is_main_window(window) or not q7e2e.is_showing(window):
                continue
            if words in window.name or any(words in t for t in q7e2e.texts(window)):
                count += 1
        except Exception:
            continue
    return count


def bind(program, button):
    choose(program, "Button", button)
    choose(program, "Function", "MACRO")
    choose(program, "Macro file", MACRO)


def run(app, fs):
    errors = os.path.join(fs, "..", "stderr.log")
    with q7e2e.Program(os.path.join(app, "q7config"), stderr=errors) as program:
        fill(fs, 0)
        sent_before = q7e2e.wire_commands().count(0x13)
        program.show_page("KEY")
        bind(program, "MIDDLE BUTTON")
        log("told: %r" % program.told(SAVED))
        sent = q7e2e.wire_commands().count(0x13)
        assert sent > sent_before, "the box came before the macro went to the mouse"
        assert boxes(program, SAVED) == 1, "%d boxes at once" % boxes(program, SAVED)
        program.close_box(SAVED)
        # Once the mouse has taken all it was sent, a second box would be told at once.
        q7e2e.wire_quiet()
        time.sleep(1.0)
        assert boxes(program, SAVED) == 0, "a second box for the same failure"
        printed = program.errors()
        assert MACRO + ".bin" in printed, "the file not named in the log:\n" + printed

        unfill(fs)
        assert program.proc.poll() is None, "the program ended"
        # Still on the key page.
        bind(program, "FORWARD BUTTON")
        macro = os.path.join(app, "modules", "macro", MACRO + ".bin")
        wait_for("the assignment in the macro's file",
                 lambda: q7e2e.read_ini(macro).get("config/index", "-1") != "-1")
        assert boxes(program, SAVED) == 0, "a box with room again"
    return 0


def main():
    if os.geteuid() != 0:
        log("skipped: mounting a file system of its own needs root")
        return 77
    source = os.path.dirname(os.path.abspath(sys.argv[1]))
    with small_disk(source) as fs:
        app = os.path.join(fs, "app")
        shutil.copytree(source, app, symlinks=True)
        with open(os.path.join(app, "modules", "macro", MACRO + ".bin"), "w") as f:
            f.write("[config]\nindex=-1\ntotal=2\nrepeat=1\ndid=-1\n\n[macro]\n"
                    "0=H    [Down]\n1=H      [Up]\n")
        return run(app, fs)

if __name__ == "__main__":
    q7e2e.run(main)
