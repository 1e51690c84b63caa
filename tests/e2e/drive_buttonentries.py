#!/usr/bin/python3
"""End-to-end: what the user sets on the button page is what the mouse gets.

- A key field left waiting does not take a key after another button was chosen.
- Typed repetitions (FIRE KEY) and times (NORMAL PLAY) are brought into their range when
  committed: shown, stored and sent as the same number.
- APPLY takes a repetitions entry that was typed without Return.
- A macro bound in P02 gets a device slot of its own: the slot of the macro that P01's button
  plays is neither overwritten nor released.
- A recording of more keys than a macro keeps stops at the most it keeps, saves them and
  says so.
Checked on the virtual mouse's wire log and in the profile and macro files.
"""
import os
import re
import sys
import time

import q7e2e
from q7e2e import click, log, type_keys, until, wait_for
from drive_buttonmacro import choose, node, payload

# The view is locked for 800 ms after APPLY.
LOCK = 1.3
RIGHT_SLOT, MIDDLE_SLOT, BACKWARD_SLOT = 1, 2, 4


def ini_value(path, section, key):
    """The text of `key` in `section` of an INI file, or None."""
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            m = re.match(r"^\[(.*)\]$", line)
            if m:
                current = m.group(1)
            elif current == section and line.partition("=")[0].strip() == key:
                return line.partition("=")[2].strip()
    return None


def text_of(program, name):
    """The text a showing editable input named `name` holds."""
    field = node(program, name, "ROLE_TEXT")
    return field.queryText().getText(0, -1)


def apply_matrix(program):
    """Clicks APPLY and returns the 64 bytes of the key matrix it sent."""
    since = len(q7e2e.wire())
    program.click("APPLY")
    wait_for("12H on the wire", lambda: any(
        kind == "cmd" and data[0] == 0x12 for kind, data in q7e2e.wire()[since:]))
    matrix = wait_for("the key matrix", lambda: payload(0x12, 1))
    log("12H payload %s" % matrix.hex())
    program.wait_unlocked()
    return matrix


def code(matrix, slot):
    return matrix[4 * slot:4 * slot + 4]


def retype(program, name, keys, shows):
    """Clicks the input `name`, selects what it holds and types `keys` over it; waits a
    moment for it to show `shows`."""
    click(node(program, name, "ROLE_TEXT"))
    # The keys follow the click on one connection, so the field has the focus when they
    # come (a text field does not report its focus to the tree).
    type_keys("ctrl+a", *keys)
    until(lambda: text_of(program, name) == shows, 1.0)


def macro_rows(program, showing):
    """The names of the macro list's rows (of those that show, or of all)."""
    return [n.name for n in q7e2e.walk(program.pane("MACRO"), showing=showing)
            if n.getRole() == q7e2e.pyatspi.ROLE_LIST_ITEM and n.name.startswith("Macro. ")]


def add_macro(program):
    """Clicks Add on the macro page; the name of the macro it made."""
    before = set(macro_rows(program, False))
    program.click("Add")
    return wait_for("the new macro", lambda: [
        n for n in macro_rows(program, True) if n not in before])[0]


def new_macro(program, key):
    """Adds a macro holding one press of `key`; returns its name."""
    name = add_macro(program)
    q7e2e.start_recording(program)
    type_keys(key)
    until(lambda: len(q7e2e.action_lines(program)) >= 2, 1.0)  # its press and release
    program.click("Stop")
    log("macro %r" % name)
    return name


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])), "modules")
    with q7e2e.Program(sys.argv[1]) as program:
        program.show_page("MACRO")
        first_macro = new_macro(program, "a")
        second_macro = new_macro(program, "b")

        # 520 presses are 1040 lines: the recording stops at 1024, and they are saved.
        add_macro(program)
        q7e2e.start_recording(program)
        type_keys(*["a", "s"] * 260, delay=0.004)
        wait_for("the notice", lambda: program.find(
            "Recording stopped: a macro keeps at most 1024 actions.", None, True))
        full = max(os.listdir(os.path.join(folder, "macro")))
        total = ini_value(os.path.join(folder, "macro", full), "config", "total")
        log("%s holds %s lines" % (full, total))
        assert total == "1024", "the recording saved %s lines" % total

        program.show_page("KEY")
        # A key field waiting for MIDDLE, then RIGHT chosen and G pressed.
        choose(program, "Button", "MIDDLE BUTTON")
        choose(program, "Function", "KEYBOARD")
        key = node(program, "Key", "ROLE_PUSH_BUTTON")
        click(key)
        until(lambda: key.getState().contains(q7e2e.pyatspi.STATE_CHECKED), 1.0)
        choose(program, "Button", "RIGHT BUTTON")
        type_keys("g")
        time.sleep(0.3)  # a moment in which a field still waiting would take it
        matrix = apply_matrix(program)
        assert code(matrix, RIGHT_SLOT) == bytes([1, 0, 0xF1, 0]), \
            "the right button got %s" % code(matrix, RIGHT_SLOT).hex()
        assert code(matrix, MIDDLE_SLOT) == bytes([1, 0, 0xF2, 0]), code(matrix, MIDDLE_SLOT).hex()

        # FIRE KEY on MIDDLE: 999 repetitions become 255, shown and sent.
        choose(program, "Button", "MIDDLE BUTTON")
        choose(program, "Function", "FIRE KEY")
        choose(program, "Fire target", "LEFT")
        retype(program, "Repetitions", ["9", "9", "9", "Return"], "255")
        shown = text_of(program, "Repetitions")
        matrix = apply_matrix(program)
        assert code(matrix, MIDDLE_SLOT) == bytes([0x0A, 0xF0, 0x0A, 255]), code(matrix, MIDDLE_SLOT).hex()
        assert shown == "255", "the input shows %r" % shown

        # 7 typed without Return: APPLY takes it.
        retype(program, "Repetitions", ["7"], "7")
        matrix = apply_matrix(program)
        assert code(matrix, MIDDLE_SLOT) == bytes([0x0A, 0xF0, 0x0A, 7]), \
            "APPLY sent %s" % code(matrix, MIDDLE_SLOT).hex()
        assert text_of(program, "Repetitions") == "7"

        # P01: the first macro on BACKWARD, 99999 times become 65535.
        choose(program, "Button", "BACKWARD BUTTON")
        choose(program, "Function", "MACRO")
        choose(program, "Macro file", first_macro)
        wait_for("the first macro in slot 1", lambda: payload(0x13, 1))
        retype(program, "Times", ["9", "9", "9", "9", "9", "Return"], "65535")
        sent = wait_for("the macro again with its times", lambda: (
            (lambda sent: sent if sent and sent[:2] != b"\x00\x01" else None)(payload(0x13, 1))))
        assert sent[:2] == b"\xff\xff", "13H times %s" % sent[:2].hex()
        assert text_of(program, "Times") == "65535", text_of(program, "Times")
        first_file = os.path.join(folder, "macro", first_macro + ".bin")
        assert ini_value(first_file, "config", "repeat") == "65535", ini_value(first_file, "config", "repeat")
        matrix = apply_matrix(program)
        assert code(matrix, BACKWARD_SLOT) == bytes([9, 0, 1, 0]), code(matrix, BACKWARD_SLOT).hex()

        # P02: the second macro on BACKWARD takes slot 2; slot 1 stays the first macro's.
        program.click("P02")
        q7e2e.switched(program, "P02")
        since = len(q7e2e.wire())
        choose(program, "Button", "BACKWARD BUTTON")
        choose(program, "Function", "MACRO")
        choose(program, "Macro file", second_macro)
        wait_for("13H on the wire", lambda: any(
            kind == "cmd" and data[0] == 0x13 for kind, data in q7e2e.wire()[since:]))
        slots = [data[1] for kind, data in q7e2e.wire()[since:] if kind == "cmd" and data[0] == 0x13]
        log("13H slots in P02: %r" % slots)
        assert slots == [2], "the second macro went to slot(s) %r" % slots
        matrix = apply_matrix(program)
        assert code(matrix, BACKWARD_SLOT) == bytes([9, 0, 2, 0]), code(matrix, BACKWARD_SLOT).hex()

        second_file = os.path.join(folder, "macro", second_macro + ".bin")
        assert ini_value(first_file, "config", "index") == "0", ini_value(first_file, "config", "index")
        assert ini_value(first_file, "config", "repeat") == "65535", ini_value(first_file, "config", "repeat")
        assert ini_value(second_file, "config", "index") == "1", ini_value(second_file, "config", "index")
        setting = os.path.join(folder, "setting")
        p1 = ini_value(os.path.join(setting, "p1.bin"), "keydefine_Q7", str(BACKWARD_SLOT))
        p2 = ini_value(os.path.join(setting, "p2.bin"), "keydefine_Q7", str(BACKWARD_SLOT))
        log("p1 %r, p2 %r" % (p1, p2))
        assert p1 == "9, 0, 1, 0" and p2 == "9, 0, 2, 0", (p1, p2)
        log("pass")
        return 0


if __name__ == "__main__":
    q7e2e.run(main)
