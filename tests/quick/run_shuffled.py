#!/usr/bin/env python3
"""Runs document test files with their functions in another order, to show that no function
depends on what an earlier one left behind in a scene the functions share.

Qt Quick Test runs a case's functions sorted by name and a function's rows in table order, so
the order is changed in a copy of each file: the functions renamed with a number that sorts
them as wanted, the rows of every data function reversed. The copy is written next to the
file (it imports its neighbours), run, and removed.

    tests/quick/run_shuffled.py BUILD_DIR [--seed N] [tst_x.qml ...]

Without a seed the functions run in reverse order; with one, shuffled by it. Without files,
every tst_*.qml here. Exit status 1 when a copy fails.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def reordered(text, rng):
    names = sorted(set(re.findall(r"\bfunction (test_\w+)\(", text)))
    functions = [n for n in names if not n.endswith("_data")]
    with_rows = [n for n in functions if n + "_data" in names]
    order = sorted(functions, reverse=True)
    if rng is not None:
        rng.shuffle(order)
    for n in with_rows:
        text = re.sub(r"\b%s_data\b" % n, "rows_" + n[5:], text)
    for position, n in enumerate(order):
        text = re.sub(r"\b%s\b" % n, "test_%03d_%s" % (position, n[5:]), text)
    # Each reversed data function goes right after the one it reads, in the same case.
    for n in with_rows:
        at = text.index("function rows_%s(" % n[5:])
        depth = 0
        end = None
        for i in range(at, len(text)):
            if text[i] == "{":
                depth += 1
            elif text[i] == "}":
                depth -= 1
                if depth == 0:
                    end = i + 1
                    break
        line = "\n    function test_%03d_%s_data() { return rows_%s().slice().reverse() }" % (
            order.index(n), n[5:], n[5:])
        text = text[:end] + line + text[end:]
    return text, order


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seed", type=int)
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    files = args.files or sorted(f for f in os.listdir(HERE) if re.match(r"tst_\w+\.qml$", f))
    program = os.path.join(os.path.abspath(args.build), "tests", "tst_quick")
    failed = []
    with tempfile.TemporaryDirectory(prefix="q7shuffle.") as runtime:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software",
                   XDG_CURRENT_DESKTOP="", GSETTINGS_BACKEND="memory", XDG_RUNTIME_DIR=runtime)
        for name in files:
            name = os.path.basename(name)
            with open(os.path.join(HERE, name)) as f:
                text, order = reordered(f.read(), None if args.seed is None
                                        else random.Random("%d %s" % (args.seed, name)))
            copy = os.path.join(HERE, "shuffled_" + name)
            with open(copy, "w") as f:
                f.write(text)
            try:
                run = subprocess.run([program, "-input", copy], cwd=os.path.abspath(args.build),
                                     env=env, capture_output=True, text=True, timeout=300)
            finally:
                os.remove(copy)
            totals = [l for l in run.stdout.splitlines() if l.startswith("Totals:")]
            print("%-28s %s  %s" % (name, totals[-1] if totals else "no totals",
                                    " ".join(n[5:] for n in order)))
            if run.returncode != 0:
                failed.append(name)
                sys.stdout.write("".join(l + "\n" for l in run.stdout.splitlines()
                                         if l.startswith(("FAIL", "   Loc", "   Actual",
                                                          "   Expected", "QWARN"))))
                sys.stdout.write(run.stderr[-2000:])
    if failed:
        print("failed:", " ".join(failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
