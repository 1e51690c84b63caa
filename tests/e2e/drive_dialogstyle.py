#!/usr/bin/python3
"""End-to-end: the file dialogs opened over the window look like the desktop's own dialogs
in both skins, not black with black texts (the window's transparent style must stay its own).

For each skin: the profile menu's SAVE opens the save dialog; a screenshot of the screen
must show the dialog in the light colours of an ordinary dialog. Q7_E2E_SHOTS, when set,
names a folder that keeps the screenshots.
"""
import os
import re
import shutil
import subprocess
import sys

import q7e2e
from q7e2e import click, log, type_keys, wait_for

# Share of an ordinary dialog's area that is near black at most (its texts and frames).
MOST_DARK = 0.25


def set_skin(app, skin):
    path = os.path.join(os.path.dirname(app), "modules", "setting", "apConfig.bin")
    with open(path) as f:
        text = f.read()
    text = re.sub(r"(?m)^1=\d+$", "1=%d" % skin, text, count=1)
    with open(path, "w") as f:
        f.write(text)


def dark_share(shot, extents):
    """Share of the pixels in `extents` of the screenshot `shot` that are near black."""
    x, y, w, h = extents
    out = subprocess.run(
        ["convert", shot, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-colorspace",
         "Gray", "-threshold", "12%", "-format", "%[fx:1-mean]", "info:"],
        capture_output=True, text=True, check=True).stdout
    return float(out)


def check_skin(app, skin):
    set_skin(app, skin)
    shots = os.environ.get("Q7_E2E_SHOTS")
    with q7e2e.Program(app) as program:
        click(program.button("P01"), 3)
        click(wait_for("SAVE in the profile menu", lambda: program.find(
            "SAVE", q7e2e.buttons(), True)))
        dialog = wait_for("the save dialog", lambda: program.box("Save File"))
        program.file_dialog_field()  # drawn with its controls
        ext = q7e2e.extents(dialog)
        shot = os.path.join(os.path.dirname(app), "dialog-skin%d.png" % skin)
        subprocess.run(["import", "-window", "root", shot], check=True)
        if shots:
            shutil.copy(shot, shots)
        dark = dark_share(shot, ext)
        log("skin %d: dialog at %s, %.0f %% near black" % (skin, ext, 100 * dark))
        assert dark <= MOST_DARK, "skin %d: the dialog is drawn dark (%.0f %% near black)" % (
            skin, 100 * dark)
        type_keys("Escape")
        wait_for("the dialog to close", lambda: not program.box("Save File"))


def main():
    if len(sys.argv) > 2:
        check_skin(sys.argv[1], int(sys.argv[2]))
        return 0
    check_skin(sys.argv[1], 1)
    # The second start runs on a session bus of its own: the accessibility registry of this
    # one does not list a program started after another one has left it.
    return subprocess.run(["dbus-run-session", "--", sys.executable, __file__, sys.argv[1],
                           "2"]).returncode


if __name__ == "__main__":
    q7e2e.run(main)
