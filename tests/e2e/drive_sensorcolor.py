#!/usr/bin/python3
"""End-to-end: the sensor and lighting pages on the virtual mouse, driven by clicks.

Sensor page: a new DPI value goes to the mouse at once (11H); APPLY sends report rate (01H)
and current stage (0BH) but not the DPI set. Lighting page: APPLY with the lighting off sends
0DH 00 00 00, and after switching to another profile and back the page shows it off.
"""
import sys

import q7e2e
from q7e2e import click, is_showing, log, wait_for, wire, wire_commands

# The view is locked for at most 2 s after a device operation.
LOCK = 2.2


def new_commands(since):
    return wire_commands()[since:]


def checked(node):
    return node.getState().contains(q7e2e.pyatspi.STATE_CHECKED)


def showing(program, name):
    """A showing node named `name`, whatever its role; waits for it."""
    return wait_for(name, lambda: program.find(name, None, True))


def main():
    with q7e2e.Program(sys.argv[1]) as program:
        program.show_page("SENSOR")

        # A new value for stage 1 through its value menu: 11H at once.
        since = len(wire_commands())
        click(showing(program, "Change value DPI 1"))
        click(wait_for("the value menu", lambda: program.find(
            "1250", (q7e2e.pyatspi.ROLE_MENU_ITEM,), True)))
        wait_for("11H on the wire", lambda: 0x11 in new_commands(since))
        log("DPI value sent: %s" % ["%02X" % c for c in new_commands(since)])
        q7e2e.wire_quiet()

        # APPLY: report rate and stage, not the DPI set.
        since = len(wire_commands())
        program.click("APPLY")
        wait_for("01H and 0BH on the wire",
                 lambda: {0x01, 0x0B} <= set(new_commands(since)))
        program.wait_unlocked()
        sent = new_commands(since)
        log("APPLY sent: %s" % ["%02X" % c for c in sent])
        assert 0x11 not in sent, "APPLY sent the DPI set"

        # Lighting off, applied.
        program.show_page("COLOR")
        power = program.button("LED POWER ON")
        if checked(power):
            click(power)
            wait_for("LED POWER ON off", lambda: not checked(program.button("LED POWER ON")))
        since = len(wire())
        program.click("APPLY")
        wait_for("0DH on the wire", lambda: any(
            kind == "cmd" and data[0] == 0x0D for kind, data in wire()[since:]))
        block = [data for kind, data in wire()[since:] if kind == "cmd" and data[0] == 0x0D][0]
        log("lighting block: %s" % block.hex())
        assert block[:4] == bytes([0x0D, 0, 0, 0]), "lighting off sent as %s" % block.hex()
        program.wait_unlocked()

        # Another profile and back: the page shows the lighting off again.
        for profile in ("P02", "P01"):
            program.click(profile)
            q7e2e.switched(program, profile)
        assert is_showing(program.pane("COLOR")), "the lighting page went away"
        assert not checked(program.button("LED POWER ON")), "the lighting shows on again"
        log("lighting still off after the profile switch")
        return 0


if __name__ == "__main__":
    q7e2e.run(main)
