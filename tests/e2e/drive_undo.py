#!/usr/bin/python3
"""End-to-end: nothing is lost by one click.

Where a user clicks, on the virtual mouse:
- a profile's RESET replaces its file, and Undo puts the old file back byte for byte;
- a macro's delete removes its file, and Undo brings the file and its row back;
- ALL RESET sends the default DPI stages and colours and stores them; Undo puts the profile
  back and sends the mouse the stages and colours it had before;
- a page holding changes not applied marks itself and its profile row, and switching the
  profile asks first: Cancel stays, Discard drops the change (nothing sent), Apply sends and
  stores it in the profile it was made in before the switch.
"""
import os
import sys

import q7e2e
from q7e2e import click, log, read_ini, until, wait_for
from drive_entries import CODES, check, failures, numbers, sent, wait_sent

LOCK = 2.2
# Profile 1 as prepared: stage values and lighting colours unlike the default profile's.
P1_DPI = [1000, 1250, 2000, 500]
P1_COLOURS = list(range(10, 250, 10))
HOLDS = "Holds changes not applied"


def prepare(app_path):
    folder = os.path.join(os.path.dirname(app_path), "modules", "setting")
    path = os.path.join(folder, "p1.bin")
    with open(path) as f:
        text = f.read()
    text = text.replace("dpi_Q7=500, 1000, 1500, 2000", "dpi_Q7=" + ", ".join(map(str, P1_DPI)))
    lines = [l if not l.startswith("type0=") else "type0=" + ", ".join(map(str, P1_COLOURS))
             for l in text.split("\n")]
    with open(path, "w") as f:
        f.write("\n".join(lines))
    # Profile 3 differs from the default profile, so its RESET changes the file.
    with open(os.path.join(folder, "p3.bin"), "a") as f:
        f.write("\n[extra]\nmark=kept by the user\n")


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def undo(program, done):
    """Clicks Undo and waits until done() holds (at most LOCK seconds: the check that follows
    tells) and the view takes input again (the undo of ALL RESET locks it at once)."""
    click(program.button("Undo"))
    until(done, LOCK)
    program.wait_unlocked()


def context_entry(program, row, entry, done=None):
    """Clicks `entry` of the context menu of `row`; waits at most a second for done() when
    given, and for the menu to have gone (while it fades out it takes the clicks around
    it)."""
    click(program.button(row), 3)
    item = lambda: program.find(entry, (q7e2e.pyatspi.ROLE_MENU_ITEM,), True)
    click(wait_for(entry, item))
    if done is not None:
        until(done, 1.0)
    wait_for("the menu to go", lambda: item() is None)
    q7e2e.settle(0.3)


def profile_reset_checks(program, folder):
    path = os.path.join(folder, "p3.bin")
    before = read_bytes(path)
    default = lambda: read_bytes(path) == read_bytes(os.path.join(folder, "pD.bin"))
    context_entry(program, "P03", "RESET", default)
    check(default(), "RESET of P03 replaces its file by the default profile")
    undo(program, lambda: read_bytes(path) == before)
    check(read_bytes(path) == before, "Undo puts P03's old file back byte for byte")


def macro_delete_checks(program):
    program.show_page("MACRO")
    folder = os.path.join(os.path.dirname(program.path), "modules", "macro")
    program.click("Add")
    name = wait_for("a new macro file", lambda: [f for f in os.listdir(folder) if f.endswith(".bin")])[0]
    path = os.path.join(folder, name)
    before = read_bytes(path)
    program.click("Delete")
    until(lambda: not os.path.exists(path), 1.0)
    check(not os.path.exists(path), "Delete removes %s" % name)
    undo(program, lambda: os.path.exists(path) and read_bytes(path) == before)
    check(os.path.exists(path) and read_bytes(path) == before,
          "Undo brings %s back byte for byte" % name)
    check(program.find(name[:-4], (q7e2e.pyatspi.ROLE_LIST_ITEM,), True) is not None,
          "the macro list shows %s again" % name[:-4])


def all_reset_checks(program, folder):
    path = os.path.join(folder, "p1.bin")
    before = read_ini(path)
    since = len(q7e2e.wire())
    program.click("ALL RESET")
    wait_sent(since, 0x11)
    program.wait_unlocked()
    reset = read_ini(path)
    check(numbers(reset["sensor/dpi_Q7"])[:4] == [500, 1000, 1500, 2000],
          "ALL RESET stores the default stages (%s)" % reset["sensor/dpi_Q7"])

    since = len(q7e2e.wire())
    undo(program, lambda: read_ini(path) == before and sent(since, 0x11))
    after = read_ini(path)
    check(after == before, "Undo puts profile 1 back (changed: %s)"
          % sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k)))
    dpi = sent(since, 0x11)
    expected = bytes(CODES[v] for v in P1_DPI)
    check(bool(dpi) and dpi[-1][1][:4] == expected,
          "Undo sends the stages profile 1 had, %s (sent: %s)"
          % (expected.hex(), [b[1][:4].hex() for b in dpi]))
    lighting = [b for b in sent(since, 0x10) if b[0][1] == 0]
    check(bool(lighting) and lighting[-1][1][:24] == bytes(P1_COLOURS),
          "Undo sends the lighting colours profile 1 had (sent: %s)"
          % [b[1][:6].hex() for b in lighting])


def description(node):
    try:
        return node.description
    except Exception:
        return ""


def box_button(program, name):
    """A button of the question box."""
    return wait_for("the question's %s" % name, lambda: program.find(
        name, (q7e2e.pyatspi.ROLE_PUSH_BUTTON,), True))


def unapplied_checks(program, folder):
    program.show_page("SENSOR")
    # The report rate: a pending choice until APPLY.
    group = wait_for("the polling rates", lambda: program.find("POLLING RATE", None, True))
    rates = [n for n in q7e2e.walk(group) if n.getRole() == q7e2e.pyatspi.ROLE_RADIO_BUTTON]
    stored_rate = read_ini(os.path.join(folder, "p1.bin")).get("sensor/reportRate_Q7")
    target = [n for n in rates if not n.getState().contains(q7e2e.pyatspi.STATE_CHECKED)][0]
    click(target)
    marked = lambda: description(program.button("SENSOR")) == HOLDS
    until(marked, 1.0)
    check(marked(), "the SENSOR button is marked")
    check(description(program.button("P01")) == HOLDS, "the P01 row is marked")

    since = len(q7e2e.wire())
    click(program.button("P02"))
    click(box_button(program, "Cancel"))
    until(lambda: program.find("Cancel", (q7e2e.pyatspi.ROLE_PUSH_BUTTON,), True) is None, 1.0)
    p01 = program.button("P01")
    check(p01.getState().contains(q7e2e.pyatspi.STATE_CHECKED), "Cancel stays on P01")
    check(description(program.button("SENSOR")) == HOLDS, "Cancel keeps the change")

    click(program.button("P02"))
    click(box_button(program, "Discard"))
    until(lambda: q7e2e.checked(program.button("P02")), 1.0)
    q7e2e.wire_quiet()  # a report rate sent by the switch would be on the wire by now
    check(program.button("P02").getState().contains(q7e2e.pyatspi.STATE_CHECKED),
          "Discard switches to P02")
    check(not sent(since, 0x01), "Discard sends no report rate")
    check(read_ini(os.path.join(folder, "p1.bin")).get("sensor/reportRate_Q7") == stored_rate,
          "Discard leaves profile 1's report rate stored as it was")
    check(description(program.button("SENSOR")) == "", "P02's pages hold nothing unapplied")

    click(target)
    until(marked, 1.0)
    since = len(q7e2e.wire())
    click(program.button("P01"))
    click(box_button(program, "Apply"))
    wait_sent(since, 0x01)
    program.wait_unlocked()
    check(bool(sent(since, 0x01)), "Apply sends the report rate before the switch")
    p2 = read_ini(os.path.join(folder, "p2.bin")).get("sensor/reportRate_Q7")
    check(p2 is not None and p2 != stored_rate,
          "Apply stores the new rate in P02, where it was chosen (%s)" % p2)
    check(program.button("P01").getState().contains(q7e2e.pyatspi.STATE_CHECKED),
          "Apply then switches to P01")


def main():
    app = sys.argv[1]
    prepare(app)
    with q7e2e.Program(app) as program:
        folder = os.path.join(os.path.dirname(program.path), "modules", "setting")
        profile_reset_checks(program, folder)
        all_reset_checks(program, folder)
        macro_delete_checks(program)
        unapplied_checks(program, folder)
    assert not failures, "%d checks failed: %s" % (len(failures), "; ".join(failures))
    return 0


if __name__ == "__main__":
    q7e2e.run(main)
