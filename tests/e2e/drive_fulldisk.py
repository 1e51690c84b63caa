#!/usr/bin/python3
"""End-to-end: a full disk loses nothing, and the user is told.

The program and its settings run from a small file system of their own (a tmpfs; mounting
one needs root, so the driver is skipped otherwise). Every way the user writes a file is
taken while the file system is full:
- the settings panel's APPLY (apConfig.bin),
- a new DPI value on the sensor page (p1.bin),
- a macro edit on the macro page (the macro's file),
- a macro bound to a button (the macro's file),
- a profile imported with LOAD (p1.bin),
- a profile exported with SAVE over an earlier export.
First with one page free and files larger than a page, then with no page free and the files
as shipped. Each time the file at stake keeps every byte, no temporary copy is left behind,
and a box names the failure. With room again, the changes the user made are saved.
"""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

import q7e2e
from q7e2e import choose, click, context_menu, leftmost, log, node, wait_for

PAGE = 4096
BIG_MACRO = "Long macro"
SAVED = "The settings could not be saved"


def free_pages(fs):
    st = os.statvfs(fs)
    return st.f_bavail * st.f_frsize // PAGE


def fill(fs, pages):
    """Leaves exactly `pages` pages free on fs (the filler file takes the rest)."""
    filler = os.path.join(fs, "filler")
    if os.path.exists(filler):
        os.remove(filler)
    with open(filler, "wb", buffering=0) as f:
        f.write(b"f" * ((free_pages(fs) - pages) * PAGE))
        if pages == 0:
            try:
                while f.write(b"f"):
                    pass
            except OSError:
                pass
    assert free_pages(fs) == pages, "%d pages free, wanted %d" % (free_pages(fs), pages)


def unfill(fs):
    filler = os.path.join(fs, "filler")
    if os.path.exists(filler):
        os.remove(filler)


def profile_text(shipped, pictures):
    """A profile slot: the shipped one, with `pictures` keyboard user pictures (512 numbers
    each, about 2 KiB) where a larger file is wanted."""
    text = shipped
    if pictures:
        text += "\n[userPicture]\n"
        for i in range(pictures):
            text += "%d=%s\n" % (i, ", ".join(str((i * 37 + n) % 256) for n in range(512)))
    return text


def macro_text(lines):
    body = "[config]\nindex=-1\ntotal=%d\nrepeat=1\ndid=-1\n\n[macro]\n" % lines
    for i in range(lines):
        body += "%d=%s    [Down]\n" % (i, "H") if i % 2 == 0 else "%d=H      [Up]\n" % i
    return body


def config_text(shipped, notes):
    """The configuration, with `notes` lines of a section the program keeps as it is."""
    text = shipped
    if notes:
        text += "\n[notes]\n" + "".join("n%d=%s\n" % (i, "x" * 100) for i in range(notes))
    return text


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Case:
    """One way of writing a file: what the user does, the file at stake, the box's words."""

    def __init__(self, name, act, target, told):
        self.name, self.act, self.target, self.told = name, act, target, told


def apply_settings(program, paths, round_):
    program.click("Settings")
    q7e2e.settle(1.5)
    click(leftmost(program, "APPLY"))


# Where the sensor page showed its controls, for a click after a message box has closed
# (Qt then gives the page's controls no place on the screen for a while).
places = {}


def change_dpi(program, paths, round_):
    program.show_page("SENSOR")
    stage = wait_for("DPI 1", lambda: program.find("Change value DPI 1", None, True))
    places["stage"] = q7e2e.center(stage)
    click(stage)
    wait_for("the value menu", lambda: program.find(
        "1250", (q7e2e.pyatspi.ROLE_MENU_ITEM,), True))
    for value in ("1250", "750"):
        places[value] = q7e2e.center(program.find(value, (q7e2e.pyatspi.ROLE_MENU_ITEM,), True))
    click(program.find(("1250", "750")[round_], (q7e2e.pyatspi.ROLE_MENU_ITEM,), True))


def change_dpi_again(round_):
    """The other value for stage 1, clicked where the page showed it."""
    for place in (places["stage"], places[("750", "1250")[round_]]):
        q7e2e.click_xy(*place)
        q7e2e.settle(0.8)


def edit_macro(program, paths, round_):
    program.show_page("MACRO")
    click(node(program, BIG_MACRO, "ROLE_LIST_ITEM"))
    q7e2e.settle(0.8)
    program.click("Add delay")


def bind_macro(program, paths, round_):
    program.show_page("KEY")
    choose(program, "Button", ("MIDDLE BUTTON", "FORWARD BUTTON")[round_])
    choose(program, "Function", "MACRO")
    choose(program, "Macro file", BIG_MACRO)


def import_profile(program, paths, round_):
    context_menu(program, "P01", "LOAD")
    program.answer_file_dialog("Open File", paths["import"])


def export_profile(program, paths, round_):
    context_menu(program, "P01", "SAVE")
    program.answer_file_dialog("Save File", paths["export"])
    # Qt's dialog asks before it names an existing file; its default answer is No.
    click(wait_for("the question to replace the file", lambda: program.find(
        "Yes", (q7e2e.pyatspi.ROLE_PUSH_BUTTON,), True)))


def leftovers(folder):
    """Temporary copies the program left in folder."""
    return [n for n in os.listdir(folder) if n.startswith(".") and n != ".gitkeep"]


class Layout:
    """Where the program and the files at stake are on the small file system fs."""

    def __init__(self, fs):
        self.fs = fs
        self.app = os.path.join(fs, "app")
        setting = os.path.join(self.app, "modules", "setting")
        self.p1 = os.path.join(setting, "p1.bin")
        self.config = os.path.join(setting, "apConfig.bin")
        self.macro = os.path.join(self.app, "modules", "macro", BIG_MACRO + ".bin")
        self.paths = {"import": os.path.join(fs, "in", "other.pf"),
                      "export": os.path.join(fs, "out", "earlier.pf")}
        self.cases = {
            "settings APPLY": Case("settings APPLY", apply_settings, self.config, SAVED),
            "profile LOAD": Case("profile LOAD", import_profile, self.p1,
                                 "The profile file was not imported"),
            "profile SAVE": Case("profile SAVE", export_profile, self.paths["export"],
                                 "The profile was not exported"),
            "DPI value": Case("DPI value", change_dpi, self.p1, SAVED),
            "macro edit": Case("macro edit", edit_macro, self.macro, SAVED),
            "macro bound": Case("macro bound", bind_macro, self.macro, SAVED),
        }

    def prepare(self, source, large):
        """The program's folder as copied from source; every file at stake larger than a page
        when large, else as shipped."""
        if os.path.exists(self.app):
            shutil.rmtree(self.app)
        shutil.copytree(source, self.app, symlinks=True)
        for folder in ("in", "out"):
            os.makedirs(os.path.join(self.fs, folder), exist_ok=True)
        shipped = {n: open(n).read() for n in (self.p1, self.config)}
        pictures = 3 if large else 0
        write(self.p1, profile_text(shipped[self.p1], pictures))
        write(self.config, config_text(shipped[self.config], 60 if large else 0))
        write(self.macro, macro_text(400 if large else 4))
        write(self.paths["import"],
              profile_text(shipped[self.p1].replace("stage_Q7=2", "stage_Q7=4"), pictures))
        write(self.paths["export"], "[earlier]\nexport=1\n")


def run_case(layout, name, round_, pages):
    """One case in a program of its own: the file at stake is kept and the failure told;
    with room again, the change is saved. A list of what failed."""
    case = layout.cases[name]
    failures = []
    before = read(case.target)
    output = os.path.join(layout.fs, "..", "output-%d.log" % os.getpid())
    log("-- %s, %d page(s) free (%s, %d bytes)"
        % (name, pages, os.path.basename(case.target), len(before)))
    with q7e2e.Program(os.path.join(layout.app, "q7config"), stderr=output) as program:
        fill(layout.fs, pages)
        case.act(program, layout.paths, round_)
        try:
            log("told: %r" % program.told(case.told))
            program.close_box(case.told)
        except AssertionError as e:
            failures.append(str(e))
        time.sleep(0.5)
        unfill(layout.fs)
        if program.proc.poll() is not None:
            failures.append("the program ended")
        if read(case.target) != before:
            failures.append("%s changed" % case.target)
        left = leftovers(os.path.dirname(case.target))
        if left:
            failures.append("left %s" % left)
        if name == "DPI value" and not failures:
            # With room again, the change is saved.
            change_dpi_again(round_)
            value = ("750", "1250")[round_]
            wait_for("the new DPI value in p1.bin", lambda: q7e2e.read_ini(
                layout.p1).get("sensor/dpi_Q7", "").startswith(value + ","))
            log("saved with room again: %s" % q7e2e.read_ini(layout.p1)["sensor/dpi_Q7"])
        printed = program.errors()
        if failures:
            log("the program printed:\n" + printed)
            shot = os.path.join(layout.fs, "..", "%s.png" % name.replace(" ", "-"))
            subprocess.run(["import", "-window", "root", shot])
    if "runtime error" in printed or "Sanitizer" in printed:
        failures.append("a sanitizer report:\n" + printed)
    return failures


# One page free with files larger than a page, then none with the files as shipped.
ROUNDS = ((0, 1), (1, 0))


@contextlib.contextmanager
def small_disk(source):
    """A file system of its own, as large as the program's folder `source` and 8 MB more;
    unmounted and removed afterwards."""
    work = tempfile.mkdtemp()
    fs = os.path.join(work, "fs")
    os.mkdir(fs)
    size = sum(os.path.getsize(os.path.join(d, f))
               for d, _, files in os.walk(source) for f in files) + 8 * 1024 * 1024
    try:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % size, "tmpfs", fs], check=True)
        yield fs
    finally:
        subprocess.run(["umount", "-l", fs], stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)


def main():
    rounds = ROUNDS
    if sys.argv[2:3] == ["--round"]:
        # One round alone (the suite runs the two side by side).
        rounds = (ROUNDS[int(sys.argv[3])],)
    elif len(sys.argv) > 2:
        layout = Layout(sys.argv[2])
        return q7e2e.verdict(run_case(layout, sys.argv[3], int(sys.argv[4]), int(sys.argv[5])))
    if os.geteuid() != 0:
        log("skipped: mounting a file system of its own needs root")
        return 77
    source = os.path.dirname(os.path.abspath(sys.argv[1]))
    failed = []
    with small_disk(source) as fs:
        layout = Layout(fs)
        for round_, pages in rounds:
            for name in layout.cases:
                layout.prepare(source, round_ == 0)
                what = "%s, %d page(s) free" % (name, pages)
                if not q7e2e.run_apart(what, __file__, [sys.argv[1], fs, name, str(round_),
                                                        str(pages)]):
                    failed.append(what)
    return q7e2e.verdict(failed)


if __name__ == "__main__":
    q7e2e.run(main)
