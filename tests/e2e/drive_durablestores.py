#!/usr/bin/env python3
"""The settings panel's APPLY, a macro edit, a profile's RESET and its Undo on the real
program, watched by strace: each replaces its file once (one rename over apConfig.bin, the
macro's file or p3.bin, with the fsyncs of the copy and of its folder), and the write runs on
the writer's thread, not on the thread that draws the window. Before, all were written on the
window's thread.

Skipped (77) without strace or when the system does not let it attach.
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import q7e2e  # noqa: E402
from q7e2e import Program, click, leftmost, log, node, run, wait_for  # noqa: E402
from drive_durablewrites import Trace, settle  # noqa: E402
from drive_undo import context_entry  # noqa: E402

MACRO = "Traced"


def measure(trace, since, pid, target):
    """Renames onto `target`, fsyncs, and calls on the window's thread, of the calls after
    `since`; logged."""
    part = trace.calls()[since:]
    renames = [c for c in part if c[1].startswith("rename") and target + "\"" in c[2]]
    syncs = [c for c in part if c[1] in ("fsync", "fdatasync")]
    on_window = [c for c in part if c[0] == pid]
    log("  %d renames onto %s, %d fsyncs, %d calls on the window's thread"
        % (len(renames), target, len(syncs), len(on_window)))
    return len(renames), len(syncs), len(on_window)


def main():
    if not shutil.which("strace"):
        log("strace is missing")
        return 77
    failed = []
    path = sys.argv[1]
    folder = os.path.dirname(path)
    with open(os.path.join(folder, "modules", "macro", MACRO + ".bin"), "w") as f:
        f.write("[config]\nindex=-1\ntotal=2\nrepeat=1\ndid=-1\n\n[macro]\n"
                "0=H    [Down]\n1=H      [Up]\n")
    # Profile 3 differs from the default profile, so the Undo of its RESET writes it back.
    with open(os.path.join(folder, "modules", "setting", "p3.bin"), "a") as f:
        f.write("\n[extra]\nmark=kept by the user\n")
    with Program(path) as program:
        trace = Trace(program.proc.pid, os.path.join(folder, "strace.log"))
        if trace.proc.poll() is not None:
            log("strace cannot attach here")
            return 77
        pid = program.proc.pid

        # The profile menu first, as the program starts: no page or panel over it.
        for action, step in (("RESET", lambda: context_entry(program, "P03", "RESET")),
                             ("Undo", lambda: program.click("Undo"))):
            start = len(trace.calls())
            step()
            settle(trace, start, "p3.bin")
            log("profile %s:" % action)
            renames, _, on_window = measure(trace, start, pid, "p3.bin")
            if renames != 1:
                failed.append("%s replaced p3.bin %d times, not once" % (action, renames))
            if on_window:
                failed.append("%s wrote on the window's thread" % action)

        program.click("Settings")
        q7e2e.settle(1.5)
        start = len(trace.calls())
        click(leftmost(program, "APPLY"))
        settle(trace, start, "apConfig.bin")
        log("settings APPLY:")
        renames, _, on_window = measure(trace, start, pid, "apConfig.bin")
        if renames != 1:
            failed.append("APPLY replaced apConfig.bin %d times, not once" % renames)
        if on_window:
            failed.append("APPLY wrote on the window's thread")
        q7e2e.settle(1.5)

        program.show_page("MACRO")
        click(node(program, MACRO, "ROLE_LIST_ITEM"))
        q7e2e.settle(0.8)
        start = len(trace.calls())
        program.click("Add delay")
        settle(trace, start, MACRO + ".bin")
        log("macro edit:")
        renames, _, on_window = measure(trace, start, pid, MACRO + ".bin")
        if renames != 1:
            failed.append("the edit replaced the macro's file %d times, not once" % renames)
        if on_window:
            failed.append("the edit wrote on the window's thread")
        trace.stop()

        macro = os.path.join(folder, "modules", "macro", MACRO + ".bin")
        wait_for("the delay in the macro's file",
                 lambda: "[Delay]" in open(macro, encoding="latin-1").read())
    return q7e2e.verdict(failed)


if __name__ == "__main__":
    run(main)
