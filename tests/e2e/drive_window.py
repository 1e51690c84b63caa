#!/usr/bin/python3
"""End-to-end: the frame of the program, driven where a user clicks.

Started as a user starts it (animations at their own pace), it opens and closes the
settings panel, switches pages and profiles, and closes the window with its close button.
Passes when every step shows its effect and the program exits with status 0.
"""
import sys
import time

import q7e2e
from q7e2e import click, is_showing, log, wait_for


def bars_in(program, still=0.3, bound=15.0):
    """Waits until the start-up has slid the top bar in (its last step, with a spring): its
    buttons inside the window and still for `still` seconds."""
    wait_for("the function menu", lambda: program.find("KEY", q7e2e.buttons(), True))
    top = q7e2e.extents(program.view())[1]
    nodes = [program.button(name) for name in ("Settings", "Close")]
    q7e2e.wait_still("the bars to come in", lambda: [q7e2e.extents(n) for n in nodes], still,
                     bound, lambda places: all(y >= top for _, y, _, _ in places))


def main():
    # The one driver that sees the start-up and the slides at a user's pace.
    with q7e2e.Program(sys.argv[1], real_clock=True, scene=False) as program:
        bars_in(program)
        # The start-up sound has played by the time the bars are in: its players come from a
        # module loaded with the first sound, which a copy of the program without it would
        # not find (it would stay silent, saying so once).
        wait_for("the sound module loaded for the start-up sound",
                 lambda: "libq7soundbackend" in open("/proc/%d/maps" % program.proc.pid).read())
        panel = q7e2e.pyatspi.ROLE_PANEL
        assert not is_showing(program.pane("KEY")), "a page shows at start"

        program.click("Settings")
        wait_for("the settings panel to show", lambda: is_showing(program.pane("Settings")))
        program.click("Settings")
        wait_for("the settings panel to hide", lambda: not is_showing(program.pane("Settings")))

        for page in ("MACRO", "COLOR", "SENSOR", "KEY"):
            program.click(page)
            wait_for("the %s page" % page, lambda: program.find(page, (panel,), True))
            time.sleep(0.2)
        wait_for("the other pages to hide", lambda: not is_showing(program.pane("SENSOR")))

        for profile in ("P02", "P10", "P01"):
            program.click(profile)
            wait_for(profile + " selected", lambda: program.button(profile).getState().contains(
                q7e2e.pyatspi.STATE_CHECKED) or program.button(profile).getState().contains(
                    q7e2e.pyatspi.STATE_SELECTED))

        click(program.button("Close"))
        status = program.wait_exit()
        log("exit status %d" % status)
        return 0 if status == 0 else 1


if __name__ == "__main__":
    q7e2e.run(main)
