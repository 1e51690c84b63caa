#!/usr/bin/python3
"""End-to-end: what the user types, resets and applies on the sensor, lighting and settings
pages is what the mouse and the files get.

Starts the program with profile 1 holding a DPI value the virtual mouse's sensor (type 2,
250..2750) does not have. Then, where a user clicks and types:
- a colour number typed beyond 255 and committed with Return is sent and stored as 255;
- a colour number still being typed when APPLY is clicked is sent and stored;
- the stage whose stored value the sensor lacks is sent as the nearest value it has (not
  switched off) and stored by APPLY; the current stage cannot be switched off;
- DEFAULT on the lighting page keeps the lighting on: APPLY sends STATIC and stores it on.
"""
import os
import sys

import q7e2e
from q7e2e import click, click_at, log, read_ini, type_keys, until, wait_for

# The view is locked for at most 2 s after a device operation.
LOCK = 2.2
# Stage 3 of profile 1: the virtual mouse's sensor (type 2) tops out at 2750 (code 0x4B).
FOREIGN_DPI = 3000
NEAREST_DPI, NEAREST_CODE = 2750, 0x4B
# Codes of 500, 1000 and 2000 for sensor type 2.
CODES = {500: 0x04, 1000: 0x08, 1250: 0x0A, 2000: 0x48}

failures = []


def check(ok, what):
    log(("ok: " if ok else "FAILED: ") + what)
    if not ok:
        failures.append(what)


def setting_dir(program):
    return os.path.join(os.path.dirname(program.path), "modules", "setting")


def numbers(text):
    return [int(v) for v in text.split(",")]


def prepare(app_path):
    """Profile 1 with a DPI value the sensor does not have."""
    folder = os.path.join(os.path.dirname(app_path), "modules", "setting")
    path = os.path.join(folder, "p1.bin")
    with open(path) as f:
        text = f.read()
    text = text.replace("dpi_Q7=500, 1000, 1500, 2000", "dpi_Q7=500, 1000, %d, 2000" % FOREIGN_DPI)
    with open(path, "w") as f:
        f.write(text)


def commands_since(since):
    """The (block, payload) pairs the mouse took after wire entry `since`; payload is the
    bulk frame that followed the block, or b""."""
    entries = q7e2e.wire()[since:]
    out = []
    for i, (kind, data) in enumerate(entries):
        if kind != "cmd":
            continue
        nxt = entries[i + 1] if i + 1 < len(entries) else ("", b"")
        out.append((data, nxt[1] if nxt[0] == "out" else b""))
    return out


# Commands whose block is followed by a bulk frame; the frame reaches the log after the
# device settled, so a block counts only once its frame is there.
BULK = (0x10, 0x11)


def sent(since, command):
    return [(block, load) for block, load in commands_since(since)
            if block[0] == command and (load or command not in BULK)]


def field(program, name):
    """The showing R, G or B field called `name`."""
    return wait_for("field " + name, lambda: program.find(name, None, True))


def type_into(program, name, digits, finish=None):
    """Clicks the digits of field `name` (at its right end), replaces its text by `digits` and
    presses `finish` (a key name) when given."""
    click_at(field(program, name), 0.85)
    # The keys follow the click on one connection, so the field has the focus when they
    # come (a text field does not report its focus to the tree).
    type_keys("ctrl+a", *list(digits))
    if finish:
        type_keys(finish)


def wait_sent(since, command, timeout=3.0):
    try:
        return wait_for("%02XH on the wire" % command, lambda: sent(since, command), timeout)
    except AssertionError:
        return []


def lighting_checks(program, folder):
    program.show_page("COLOR")

    # Colour 1 is red (255, 0, 0). A G beyond 255 committed with Return: sent and stored as
    # 255, and shown so.
    since = len(q7e2e.wire())
    type_into(program, "G", "999", "Return")
    blocks = wait_sent(since, 0x10)
    check(bool(blocks) and blocks[-1][1][:3] == bytes([255, 255, 0]),
          "G 999 + Return sends colour 1 as 255, 255, 0 (sent: %s)"
          % [b[1][:3].hex() for b in blocks])
    stored = lambda: read_ini(os.path.join(folder, "p1.bin")).get("color_Q7/type0", "")
    until(lambda: stored().startswith("255, 255, 0,"), 1.0)
    stored = stored()
    check(stored.startswith("255, 255, 0,"), "G 999 is stored as 255 (%s)" % stored[:12])

    # A number still being typed when APPLY is clicked: sent before the lighting, stored.
    since = len(q7e2e.wire())
    type_into(program, "B", "77")
    program.click("APPLY")
    wait_sent(since, 0x0D)
    program.wait_unlocked()
    colours = sent(since, 0x10)
    check(bool(colours) and colours[-1][1][:3] == bytes([255, 255, 77]),
          "lighting APPLY sends the B still being typed (sent: %s)"
          % [b[1][:3].hex() for b in colours])
    stored = read_ini(os.path.join(folder, "p1.bin")).get("color_Q7/type0", "")
    check(stored.startswith("255, 255, 77,"), "lighting APPLY stores B 77 (%s)" % stored[:14])

    # DEFAULT keeps the lighting on: the default profile holds STATIC (0, 7, 4).
    program.click("DEFAULT")
    program.wait_unlocked(begun=False, bound=LOCK)
    power = program.button("LED POWER ON")
    check(power.getState().contains(q7e2e.pyatspi.STATE_CHECKED),
          "DEFAULT leaves LED POWER ON ticked")
    since = len(q7e2e.wire())
    program.click("APPLY")
    blocks = wait_sent(since, 0x0D)
    program.wait_unlocked()
    check(bool(blocks) and blocks[0][0][:4] == bytes([0x0D, 1, 255, 0]),
          "APPLY after DEFAULT sends STATIC at full brightness, 0D 01 FF 00 (sent: %s)"
          % [b[0][:4].hex() for b in blocks])
    stored = read_ini(os.path.join(folder, "p1.bin")).get("color_Q7/ledEffect", "")
    check(numbers(stored)[:3] == [0, 7, 4] and numbers(stored)[3:] in ([], [1]),
          "APPLY after DEFAULT stores the lighting on (%s)" % stored)


def sensor_checks(program, folder):
    program.show_page("SENSOR")

    # APPLY sends and stores the DPI set once, with stage 3 as the nearest value the sensor
    # has, not switched off.
    expected = bytes([CODES[500], CODES[1000], NEAREST_CODE, CODES[2000]])
    since = len(q7e2e.wire())
    program.click("APPLY")
    wait_sent(since, 0x0B)
    program.wait_unlocked()
    blocks = sent(since, 0x11)
    check(len(blocks) == 1 and blocks[0][1][:4] == expected,
          "APPLY sends stage 3 (stored %d) as %d, code %02X (codes sent: %s)"
          % (FOREIGN_DPI, NEAREST_DPI, NEAREST_CODE, [b[1][:4].hex() for b in blocks]))
    stored = read_ini(os.path.join(folder, "p1.bin")).get("sensor/dpi_Q7", "0")
    check(numbers(stored)[:4] == [500, 1000, NEAREST_DPI, 2000],
          "APPLY stores the value sent (%s)" % stored)

    # Another stage's new value sends the DPI set with stage 3 still on.
    since = len(q7e2e.wire())
    click(program.button("Change value DPI 1"))
    click(wait_for("the value menu", lambda: program.find(
        "1250", (q7e2e.pyatspi.ROLE_MENU_ITEM,), True)))
    blocks = wait_sent(since, 0x11)
    codes = blocks[-1][1][:4] if blocks else b""
    check(codes == bytes([CODES[1250], CODES[1000], NEAREST_CODE, CODES[2000]]),
          "a new value for stage 1 sends stage 3 as code %02X (codes sent: %s)"
          % (NEAREST_CODE, codes.hex()))
    q7e2e.wire_quiet()
    wait_for("the value menu to go", lambda: program.find(
        "1250", (q7e2e.pyatspi.ROLE_MENU_ITEM,), True) is None)

    # The current stage (2) cannot be switched off through its own menu.
    since = len(q7e2e.wire())
    click(program.button("Change value DPI 2"))
    click(wait_for("the value menu", lambda: program.find(
        "×", (q7e2e.pyatspi.ROLE_MENU_ITEM,), True)))
    blocks = wait_sent(since, 0x11, 1.0)  # a moment in which a wrong set would be sent
    check(not any(b[1][1] == 0x80 for b in blocks),
          "the current stage is not switched off (codes sent: %s)"
          % [b[1][:4].hex() for b in blocks])
    stored = read_ini(os.path.join(folder, "p1.bin")).get("sensor/dpi_Q7", "0")
    check(numbers(stored)[:4] == [1250, 1000, NEAREST_DPI, 2000],
          "the stored values keep the current stage on (%s)" % stored)


def main():
    app = sys.argv[1]
    prepare(app)
    with q7e2e.Program(app) as program:
        folder = setting_dir(program)
        lighting_checks(program, folder)
        sensor_checks(program, folder)
    assert not failures, "%d checks failed: %s" % (len(failures), "; ".join(failures))
    return 0


if __name__ == "__main__":
    q7e2e.run(main)
