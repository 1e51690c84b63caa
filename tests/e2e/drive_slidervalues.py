#!/usr/bin/python3
"""End-to-end: a slider's number follows the arrow keys in the real window.

On the virtual mouse, with the keyboard only: the sensor page's cursor speed and double-click
sliders and the lighting page's brightness slider say their value (the number drawn above
the slider, which is also the slider's accessible description), and Right and Left change
it step by step. On the lighting page Tab follows the reading order.
"""
import sys
import time

import q7e2e
from q7e2e import log, until
from drive_entries import check, failures
from drive_keyboard import focused_name, press, step, tab_to


def steps(program, name, expected):
    """Tabs to slider `name` and checks the number it shows before and after Right, Left,
    Left: `expected` lists the four texts."""
    slider = tab_to(program, name)
    shown = [slider.description]
    for arrow, then in zip(("Right", "Left", "Left"), expected[1:]):
        press(arrow)
        if then == shown[-1]:
            time.sleep(0.15)  # a moment in which a wrong step would show
        shown.append(until(lambda: slider.description == then and then, 1.0)
                     or slider.description)
    log("%s shows %s" % (name, shown))
    check(shown == expected, "%s shows %s as the arrows move it" % (name, expected))


def main():
    app = sys.argv[1]
    with q7e2e.Program(app) as program:
        program.show_page("SENSOR")
        steps(program, "CURSOR SPEED", ["6", "7", "6", "5"])
        steps(program, "DOUBLE CLICK SPEED", ["550 ms", "480 ms", "550 ms", "620 ms"])
        program.show_page("COLOR")
        steps(program, "BRIGHTNESS", ["7", "7", "6", "5"])
        # Reading order: the effect drop-down beside the lighting switch comes right after it,
        # not after APPLY at the bottom of the page.
        tab_to(program, "LED POWER ON", back=True)
        step(program, "Tab")
        after = focused_name(program)
        check(after == "STATIC", "Tab from LED POWER ON reaches the effect drop-down (%r)" % after)
    assert not failures, "%d checks failed: %s" % (len(failures), "; ".join(failures))
    return 0


if __name__ == "__main__":
    q7e2e.run(main)
