#!/usr/bin/python3
"""End-to-end: a start that cannot go on is told in a box, not only on the terminal.

The program laid out as installed (PREFIX/bin, PREFIX/share/q7config/modules) with the
user's data folder blocked by a file where its folder must be: the reason shows in a warning
box (accessibility tree and X window list) and on stderr, and once the box is closed the
program exits with status 2.
"""
import os
import shutil
import sys

import q7e2e
from q7e2e import click, log, wait_for, x_windows


def main():
    app = os.path.dirname(os.path.abspath(sys.argv[1]))
    work = os.path.dirname(app)
    prefix = os.path.join(work, "prefix")
    os.makedirs(os.path.join(prefix, "bin"))
    os.makedirs(os.path.join(prefix, "share", "q7config"))
    shutil.copy(sys.argv[1], os.path.join(prefix, "bin"))
    shutil.copytree(os.path.join(app, "modules"),
                    os.path.join(prefix, "share", "q7config", "modules"), symlinks=True)
    # $XDG_DATA_HOME is a file: the program's folder cannot be made under it.
    blocked = os.path.join(work, "data-home")
    with open(blocked, "w") as f:
        f.write("not a folder\n")

    program = q7e2e.Program(os.path.join(prefix, "bin", "q7config"), args=(),
                            env={"XDG_DATA_HOME": blocked},
                            stderr=os.path.join(work, "start.err"), scene=False)
    with program:
        box = wait_for("the box with the reason", lambda: program.box("q7config:"))
        said = [t for t in q7e2e.texts(box) if "q7config:" in t]
        log("box %r says %r" % (box.name, said[:1]))
        assert x_windows(box.name), "the box is not in the X window list"
        assert program.proc.poll() is None, "the program ended before the box was closed"
        click(wait_for("OK of the box", lambda: next(
            (n for n in q7e2e.walk(box) if n.name == "OK"), None)))
        status = program.wait_exit()
        printed = program.errors()
        log("exit status %d, stderr %r" % (status, printed.strip()[:200]))
        assert status == 2, "exit status %d" % status
        assert "q7config:" in printed, "no reason on the terminal"
    return 0


if __name__ == "__main__":
    q7e2e.run(main)
