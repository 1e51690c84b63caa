#!/usr/bin/python3
"""End-to-end: the settings panel without a stored configuration (apConfig.bin removed).

The panel starts from the factory configuration (apConfigD.bin): its language, its sound and
animation rows and its text colour. A text colour number still being typed when the panel's
APPLY is clicked is stored with the rest; APPLY stores sound and animations on (0), never -1.
"""
import os
import sys
import time

import q7e2e
from q7e2e import click, click_at, leftmost, log, read_ini, type_keys, wait_for


def main():
    app = sys.argv[1]
    folder = os.path.join(os.path.dirname(app), "modules", "setting")
    os.remove(os.path.join(folder, "apConfig.bin"))
    factory = read_ini(os.path.join(folder, "apConfigD.bin"))
    with q7e2e.Program(app) as program:
        click(program.button("Settings"))
        wait_for("the settings panel", lambda: q7e2e.is_showing(program.pane("Settings")))
        q7e2e.settle(1.5)
        # The factory language names the controls.
        for name in ("SOUND: ON", "ANIMATED: ON"):
            wait_for(name, lambda: program.find(name, None, True), 5.0)
        # G of the chosen text colour, still being typed when APPLY is clicked.
        click_at(wait_for("field G", lambda: program.find("G", None, True)), 0.85)
        time.sleep(0.2)
        type_keys("ctrl+a", "1", "2", "3")
        click(leftmost(program, "APPLY"))
        stored = os.path.join(folder, "apConfig.bin")
        try:
            wait_for("the stored configuration", lambda: os.path.exists(stored) and read_ini(
                stored).get("common/9") == "123", 5.0, interval=0.05)
        except AssertionError:
            pass  # told by the check below
    config = read_ini(os.path.join(folder, "apConfig.bin"))
    entries = [config.get("common/%d" % i) for i in range(32)]
    expected = [factory.get("common/%d" % i) for i in range(32)]
    expected[9] = "123"
    log("stored:   %s" % entries)
    log("expected: %s" % expected)
    assert entries == expected, "APPLY did not store the factory configuration with G 123"
    return 0


if __name__ == "__main__":
    q7e2e.run(main)
