#!/usr/bin/python3
"""End-to-end: failures of the mouse reach the user of the running program.

On the virtual mouse with faults switched from outside (Q7_DEMO_FAULTS): a change the mouse
refuses brings one warning box, seen in the accessibility tree and in the X window list; the
mouse unplugged while the pages read from it (another profile chosen) turns the indicator to
NO MOUSE and brings a box;
plugged in again, the indicator comes back. The program prints no "Cannot queue arguments".
"""
import os
import sys
import time

import q7e2e
from q7e2e import click, log, wait_for, x_windows

BOX_TIMEOUT = 10.0


def set_faults(path, words, taken=0.4):
    """Writes the faults; waits `taken` seconds for the program to take them (it looks at
    the file every 100 ms) where nothing the driver then waits for would show it."""
    with open(path, "w") as f:
        f.write(words)
    log("faults: %r" % words)
    time.sleep(taken)


def close_box(program, box):
    ok = wait_for("OK of the box", lambda: next(
        (n for n in q7e2e.walk(box) if n.name == "OK"), None))
    click(ok)
    wait_for("the box to close", lambda: not q7e2e.is_showing(box) or not program.box(box.name))


def main():
    folder = os.path.dirname(os.path.abspath(sys.argv[1]))
    faults = os.path.join(folder, "faults")
    errors = os.path.join(folder, "stderr.log")
    set_faults(faults, "", 0)
    with q7e2e.Program(sys.argv[1], env={"Q7_DEMO_FAULTS": faults}, stderr=errors) as program:
        indicator = wait_for("the indicator", lambda: program.find("VIRTUAL MOUSE"))

        # A change the mouse refuses: APPLY of the sensor page sends 01H and 0BH.
        program.show_page("SENSOR")
        set_faults(faults, "write-errors")
        program.click("APPLY")
        box = wait_for("a box telling the refused change",
                       lambda: program.box("did not take"), BOX_TIMEOUT)
        log("box %r at %s, X windows %s" % (box.name, q7e2e.extents(box), x_windows(box.name)))
        assert x_windows(box.name), "the box is not in the X window list"
        close_box(program, box)
        # APPLY sent two changes; both refused, told once: no box follows once the view's
        # lock has ended (all sent) and a moment more for a box to be told.
        program.wait_unlocked()
        time.sleep(0.8)
        assert not program.box("did not take"), "a second box for the same burst"
        set_faults(faults, "", 0)

        # Unplugged while the pages read the mouse again for another profile.
        set_faults(faults, "unplug-after=2")
        program.click("P03")
        box = wait_for("a box telling the mouse went away",
                       lambda: program.box("unplugged"), BOX_TIMEOUT)
        log("box %r at %s" % (box.name, q7e2e.extents(box)))
        wait_for("the indicator to say NO MOUSE", lambda: program.find("NO MOUSE"))
        close_box(program, box)

        set_faults(faults, "", 0)
        wait_for("the indicator to come back", lambda: program.find("VIRTUAL MOUSE"),
                 BOX_TIMEOUT)
        log("plugged in again: %s" % program.find("VIRTUAL MOUSE").name)
        del indicator

        printed = program.errors()
        assert "Cannot queue arguments" not in printed, printed
    return 0


if __name__ == "__main__":
    q7e2e.run(main)
