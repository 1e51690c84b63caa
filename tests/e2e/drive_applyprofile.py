#!/usr/bin/python3
"""End-to-end: `q7config --apply-profile 2` sends what the window sends when the user applies
each page of P02.

In the window, on P02: the sensor page sends its DPI values (a stage value chosen again) and
its indicator colours (a colour number chosen again), then APPLY; the lighting page sends its
colours (a colour field confirmed) and APPLY; the button page APPLY. The set commands the
virtual mouse took from that are compared, block and payload, with those it takes from the
command line run beside the window. Then `--import-profile 2` replaces the slot the window
shows, and the window's next APPLY sends the imported report rate: it read the slot again.
"""
import os
import subprocess
import sys
import tempfile

import q7e2e
from q7e2e import click, log, type_keys, until, wait_for, wire

# The view is locked for at most 2 s after a device operation.
LOCK = 2.2


def sets(entries):
    """The set commands among wire entries: [(block, payload)], payload frames joined."""
    out = []
    for kind, data in entries:
        if kind == "cmd":
            if data[0] < 0x80:
                out.append([data, b""])
            else:
                out.append(None)
        elif kind == "out" and out and out[-1] is not None:
            out[-1][1] += data
    return [(bytes(b), bytes(p)) for b, p in (e for e in out if e is not None)]


def new_set_commands(since):
    return [b[0] for b, _ in sets(wire()[since:])]


def showing(program, name, roles=None):
    return wait_for(name, lambda: program.find(name, roles, True))


def command_line(exe, args, log_path):
    env = dict(os.environ, Q7_WIRE_LOG=log_path)
    env.pop("QT_QPA_PLATFORM", None)
    done = subprocess.run([exe] + args, env=env, capture_output=True, text=True, timeout=60)
    log("q7config %s: status %d\n%s%s" % (" ".join(args), done.returncode, done.stdout,
                                           done.stderr))
    return done


def read_wire(path):
    out = []
    with open(path) as f:
        for line in f:
            kind, _, data = line.strip().partition(" ")
            out.append((kind, bytes.fromhex(data)))
    return out


def show(entries):
    return "\n".join("  %s %s" % (b.hex(), p.hex()) for b, p in entries)


def main():
    exe = sys.argv[1]
    with tempfile.TemporaryDirectory() as work, q7e2e.Program(exe) as program:
        program.click("P02")
        q7e2e.switched(program, "P02")
        since = len(wire())

        # Sensor page: stage 1 keeps its value 500 (11H), stage 2 keeps colour number 2 (10H).
        program.show_page("SENSOR")
        click(showing(program, "Change value DPI 1"))
        click(wait_for("the value menu", lambda: program.find(
            "500", (q7e2e.pyatspi.ROLE_MENU_ITEM,), True)))
        wait_for("11H", lambda: 0x11 in new_set_commands(since))
        q7e2e.wire_quiet()
        click(showing(program, "Colour number 2"))
        wait_for("10H", lambda: 0x10 in new_set_commands(since))
        q7e2e.wire_quiet()
        program.click("APPLY")
        wait_for("01H and 0BH", lambda: {0x01, 0x0B} <= set(new_set_commands(since)))
        program.wait_unlocked()

        # Lighting page: the red field confirmed as it is sends the palette (10H); APPLY 0DH.
        program.show_page("COLOR")
        click(showing(program, "R"))
        type_keys("Return")
        wait_for("the palette", lambda: new_set_commands(since).count(0x10) == 2)
        q7e2e.wire_quiet()
        program.click("APPLY")
        wait_for("0DH", lambda: 0x0D in new_set_commands(since))
        program.wait_unlocked()

        # Button page: APPLY (03H after reading 83H and 81H, then 12H).
        program.show_page("KEY")
        program.click("APPLY")
        wait_for("12H", lambda: 0x12 in new_set_commands(since))
        program.wait_unlocked()
        window = sets(wire()[since:])
        log("the window sent:\n" + show(window))

        # The command line, beside the running window, on a virtual mouse of its own.
        cli_log = os.path.join(work, "cli.log")
        done = command_line(exe, ["--demo", "--apply-profile", "2"], cli_log)
        assert done.returncode == 0, "--apply-profile 2 failed: " + done.stderr
        cli = sets(read_wire(cli_log))
        log("the command line sent:\n" + show(cli))
        assert [b[0] for b, _ in window] == [0x11, 0x10, 0x01, 0x0B, 0x10, 0x0D, 0x03, 0x12], \
            "the window sent other commands than the pages' APPLY: %s" % show(window)
        assert cli == window, "the command line sent other bytes than the window"
        log("the command line sent the window's %d set commands byte for byte" % len(cli))

        # The slot the window shows is replaced: the window reads it again, so its next
        # APPLY sends the imported report rate (125 Hz, code 8), not the one it showed.
        pf = os.path.join(work, "p.pf")
        with open(os.path.join(os.path.dirname(exe), "modules", "setting", "p2.bin")) as f:
            text = f.read().replace("reportRate_Q7=2", "reportRate_Q7=8")
        with open(pf, "w") as f:
            f.write(text)
        done = command_line(exe, ["--import-profile", "2", pf], os.path.join(work, "import.log"))
        assert done.returncode == 0, "--import-profile 2 failed: " + done.stderr
        assert "shows profile 2 again" in done.stdout, "the window was not told"
        program.show_page("SENSOR")
        # The page shows the slot again once the window has read it.
        until(lambda: q7e2e.checked(program.find("125 Hz", (q7e2e.pyatspi.ROLE_RADIO_BUTTON,),
                                                 True)), 2.0)
        since = len(wire())
        program.click("APPLY")
        wait_for("01H", lambda: 0x01 in new_set_commands(since))
        rate = [b for b, _ in sets(wire()[since:]) if b[0] == 0x01][0]
        log("APPLY after the import sent %s" % rate.hex())
        assert rate[1] == 0x08, "the window kept the report rate it showed before the import"
        return 0


if __name__ == "__main__":
    q7e2e.run(main)
