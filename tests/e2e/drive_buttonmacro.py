#!/usr/bin/python3
"""End-to-end: buttons and macros, driven where a user clicks and types.

Records a macro from typed keys and adds a delay; binds it to the middle button; gives the
forward button a keyboard key and applies. Passes when the mouse took the macro's bytes in its
slot (computed here from the lines the page shows) and the key's code in the forward button's
place of the key matrix, and when both are shown again after a restart.
"""
import json
import sys

import q7e2e
from q7e2e import action_lines, choose, click, is_showing, log, node, type_keys, until, wait_for

FORWARD_SLOT = 3
MIDDLE_SLOT = 2
KEY_K = 0x0E

# The key names of the letters and digits, as macro lines carry them.
NAMES = {chr(ord("A") + i): 0x04 + i for i in range(26)}
NAMES.update({str(d): 0x1E + (d - 1) for d in range(1, 10)})
NAMES["0"] = 0x27
DOWN, UP, DELAY = "    [Down]", "      [Up]", "   [Delay]"


def encode(lines, repeat):
    """The mouse's bytes of a macro: a key event is a flag byte (release bit 7, pause in 10 ms
    units below) and the code; a short pause after a key event goes into that flag byte; a
    medium pause is two bytes in 20 ms units and 01; a long one 00 01 and 16 bits of 20 ms."""
    out = [repeat >> 8, repeat & 0xFF]
    for i, line in enumerate(lines):
        value, field = line[:-10], line[-10:]
        if field in (DOWN, UP):
            if NAMES.get(value):
                out += [0x01 if field == DOWN else 0x81, NAMES[value]]
        elif field == DELAY:
            d = int(value) if value.isdigit() else 0
            if d == 0:
                continue
            if d <= 1270 and i > 0 and lines[i - 1][-10:] != DELAY:
                out[-2] = (out[-2] & 0x80) | ((max(d, 10) + 5) // 10)
            elif 1270 < d <= 5100:
                out += [(max(d, 20) + 10) // 20, 0x01]
            else:
                u = (max(d, 20) + 10) // 20
                out += [0x00, 0x01, u >> 8, u & 0xFF]
    out += [0x00, 0x00]
    return bytes(out[:128] + [0] * (128 - min(len(out), 128)))


def payload(command, first_param):
    """The bulk bytes that followed the last block of `command` whose byte 1 is `first_param`,
    once all its frames are on the wire; else None."""
    log_ = q7e2e.wire()
    for i in range(len(log_) - 1, -1, -1):
        kind, data = log_[i]
        if kind == "cmd" and data[0] == command and data[1] == first_param:
            frames = [d for k, d in log_[i + 1:i + 1 + data[2] // 32] if k == "out"]
            if len(frames) < data[2] // 32:
                return None
            return b"".join(frames)[:data[2]]
    return None


def first_run(path):
    with q7e2e.Program(path) as program:
        program.show_page("MACRO")
        program.click("Add")
        macro = wait_for("the new macro", lambda: [n.name for n in q7e2e.walk(program.app)
                         if n.getRole() == q7e2e.pyatspi.ROLE_LIST_ITEM and is_showing(n)
                         and n.name.startswith("Macro. ")])[0]
        log("macro %r" % macro)
        q7e2e.start_recording(program)
        type_keys("h", "i")
        until(lambda: len(action_lines(program)) >= 4, 1.0)  # two presses and releases
        program.click("Stop")
        program.click("Add delay")
        lines = wait_for("the recorded lines", lambda: (action_lines(program) if len(action_lines(program)) == 5 else None))
        log("lines %r" % lines)
        assert lines[:4] == ["H" + DOWN, "H" + UP, "I" + DOWN, "I" + UP], lines
        assert lines[4] == "1000" + DELAY, lines

        program.show_page("KEY")
        choose(program, "Button", "MIDDLE BUTTON")
        choose(program, "Function", "MACRO")
        choose(program, "Macro file", macro)
        sent = wait_for("the macro on the wire", lambda: payload(0x13, 1))
        expected = encode(lines, 1)
        assert sent == expected, "13H payload %s, expected %s" % (sent.hex(), expected.hex())

        choose(program, "Button", "FORWARD BUTTON")
        choose(program, "Function", "KEYBOARD")
        key = node(program, "Key", "ROLE_PUSH_BUTTON")
        click(key)
        until(lambda: q7e2e.checked(key), 1.0)  # the field waits for a key
        type_keys("k")
        until(lambda: "【 K 】" in key.description, 1.0)
        program.click("APPLY")
        matrix = wait_for("the key matrix on the wire", lambda: payload(0x12, 1))
        log("12H payload %s" % matrix.hex())
        assert matrix[4 * FORWARD_SLOT:4 * FORWARD_SLOT + 4] == bytes([0, 0, KEY_K, 0]), matrix.hex()
        assert matrix[4 * MIDDLE_SLOT:4 * MIDDLE_SLOT + 4] == bytes([9, 0, 1, 0]), matrix.hex()
        program.wait_unlocked()
        # Closed as a user closes it: a killed program stays in the accessibility registry,
        # where the next start would wait on it.
        click(program.button("Close"))
        assert program.wait_exit() == 0
        return macro, lines


def second_run(path, macro, lines):
    with q7e2e.Program(path) as program:
        program.show_page("MACRO")
        click(node(program, macro, "ROLE_LIST_ITEM"))
        wait_for("the macro's lines again", lambda: action_lines(program) == lines)

        program.show_page("KEY")
        choose(program, "Button", "FORWARD BUTTON")
        key = node(program, "Key", "ROLE_PUSH_BUTTON")
        assert key.description == "KEY 【 K 】", key.description
        choose(program, "Button", "MIDDLE BUTTON")
        assert node(program, "Function", "ROLE_COMBO_BOX").description == "MACRO"
        assert node(program, "Macro file", "ROLE_COMBO_BOX").description == macro


def main():
    if len(sys.argv) > 2:
        second_run(sys.argv[1], sys.argv[2], json.loads(sys.argv[3]))
        return 0
    macro, lines = first_run(sys.argv[1])
    # The restart runs on a session bus of its own: the accessibility registry of this one
    # does not list a program started after another one has left it.
    passed = q7e2e.run_apart("the restart", __file__, [sys.argv[1], macro, json.dumps(lines)])
    log("pass" if passed else "the restart failed")
    return 0 if passed else 1


if __name__ == "__main__":
    q7e2e.run(main)
