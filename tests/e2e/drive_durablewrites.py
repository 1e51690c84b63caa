#!/usr/bin/env python3
"""A page's APPLY and ALL SAVE on the real program, watched by strace: each writes the current
profile's file once (one rename over p1.bin with its fsyncs), and the write runs on a thread
of its own, not on the thread that draws the window. Before the writes were batched, one APPLY
of the button page replaced p1.bin for every key it stored (17 renames, 34 fsyncs), all on
the window's thread.

Skipped (77) without strace or when the system does not let it attach.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import q7e2e  # noqa: E402
from q7e2e import Program, log, run, wait_for  # noqa: E402

CALLS = re.compile(r"^(\d+)\s+(fsync|fdatasync|rename|renameat|renameat2)\((.*)$")


class Trace:
    """strace attached to every thread of a running program, its lines kept in a file."""

    def __init__(self, pid, path):
        self.pid = pid
        self.path = path
        self.proc = subprocess.Popen(
            ["strace", "-f", "-qq", "-o", path, "-e",
             "trace=fsync,fdatasync,rename,renameat,renameat2", "-p", str(pid)],
            stderr=subprocess.DEVNULL)
        # strace writes nothing until a call is made: it has attached once every thread
        # names it as its tracer (threads made later are followed from their start).
        try:
            wait_for("strace on every thread", self.attached, timeout=10, interval=0.05)
        except AssertionError:
            pass  # not let attach: the caller sees strace end

    def attached(self):
        if self.proc.poll() is not None:
            return True
        tasks = os.path.join("/proc", str(self.pid), "task")
        try:
            for task in os.listdir(tasks):
                with open(os.path.join(tasks, task, "status")) as f:
                    tracer = next(l for l in f if l.startswith("TracerPid:"))
                if int(tracer.split()[1]) != self.proc.pid:
                    return False
        except (OSError, StopIteration, ValueError):
            return False
        return True

    def stop(self):
        self.proc.send_signal(signal.SIGINT)
        self.proc.wait(timeout=10)

    def calls(self):
        """(thread id, call, arguments) of every traced call made so far."""
        out = []
        with open(self.path) as f:
            for line in f:
                m = CALLS.match(line)
                if m:
                    out.append((int(m.group(1)), m.group(2), m.group(3)))
        return out


def count(calls, since, pid):
    """Renames onto p1.bin, fsyncs, and the threads that made them, of calls[since:]."""
    part = calls[since:]
    every = [c for c in part if c[1].startswith("rename")]
    renames = [c for c in every if "p1.bin\"" in c[2]]
    syncs = [c for c in part if c[1] in ("fsync", "fdatasync")]
    on_window = [c for c in every + syncs if c[0] == pid]
    log("  %d renames in all, %d fsyncs" % (len(every), len(syncs)))
    return len(renames), len(syncs), len(on_window)


def settle(trace, since, target, quiet=0.6):
    """Waits until a rename onto `target` has come after the first `since` calls and then
    no call for `quiet` seconds (at most 15 s); the number of calls then."""
    last, changed = -1, time.monotonic()
    deadline = changed + 15
    while time.monotonic() < deadline:
        calls = trace.calls()
        if len(calls) != last:
            last, changed = len(calls), time.monotonic()
        elif time.monotonic() - changed >= quiet and any(
                c[1].startswith("rename") and target + "\"" in c[2] for c in calls[since:]):
            return last
        time.sleep(0.05)
    return len(trace.calls())


def main():
    if not shutil.which("strace"):
        log("strace is missing")
        return 77
    failed = []
    path = sys.argv[1]
    trace_path = os.path.join(os.path.dirname(path), "strace.log")
    with Program(path) as program:
        trace = Trace(program.proc.pid, trace_path)
        if trace.proc.poll() is not None:
            log("strace cannot attach here")
            return 77
        program.show_page("KEY")
        start = len(trace.calls())
        program.click("APPLY")
        after_apply = settle(trace, start, "p1.bin")
        renames, syncs, on_window = count(trace.calls(), start, program.proc.pid)
        log("APPLY of the button page: %d renames of p1.bin, %d fsyncs, %d on the window's "
            "thread" % (renames, syncs, on_window))
        if renames != 1:
            failed.append("APPLY replaced p1.bin %d times, not once" % renames)
        if on_window:
            failed.append("APPLY wrote on the window's thread (%d calls)" % on_window)

        program.wait_unlocked()
        program.click("ALL SAVE")
        settle(trace, after_apply, "p1.bin")
        renames, syncs, on_window = count(trace.calls(), after_apply, program.proc.pid)
        log("ALL SAVE: %d renames of p1.bin, %d fsyncs, %d on the window's thread"
            % (renames, syncs, on_window))
        if renames != 1:
            failed.append("ALL SAVE replaced p1.bin %d times, not once" % renames)
        if on_window:
            failed.append("ALL SAVE wrote on the window's thread (%d calls)" % on_window)
        trace.stop()

        # What was applied is on disk: the file holds the button page's codes.
        setting = os.path.join(os.path.dirname(path), "modules", "setting", "p1.bin")
        wait_for("p1.bin with the button codes",
                 lambda: "keydefine_Q7" in open(setting, encoding="latin-1").read())
    return q7e2e.verdict(failed)


if __name__ == "__main__":
    run(main)
