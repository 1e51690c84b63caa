#!/usr/bin/python3
"""End-to-end: files left behind, changed underneath or crafted do not hang, crash or
overwrite anything; exports are named as the user expects.

1. Stale lock files (empty, as a killed program leaves them) beside apConfig.bin and
   p1.bin: the settings panel's APPLY and a DPI change are on disk within 2 s.
2. Another program rewrites p1.bin with a crafted value behind a byte-order mark while the
   window runs; the user then changes a DPI value: the file is refused, left as it is, and
   the user is told.
3. A crafted profile (byte-order mark, crafted value) imported with LOAD, and a crafted
   macro imported with the macro page's LOAD: refused with a box that says what and why;
   nothing stored.
4. Export: SAVE proposes the profile's or macro's own name with its extension in the
   desktop folder; a name typed without the extension gets it.
5. A macro file of 100 bytes that declares 65536 lines, one of them a pause of 2^63 - 1 ms:
   shown and sent to the mouse at once, without a sanitizer report.
Every part checks that the program stays alive. The stale locks are met by a start of
their own; the other parts follow one another in one program (the crafted file of part 2
last), and a part that fails leaves the ones after it a fresh start.
"""
import os
import shutil
import sys
import tempfile
import time
import traceback

import q7e2e
from q7e2e import action_lines, choose, click, context_menu, leftmost, log, wait_for

# A typed value behind a UTF-8 byte-order mark: QSettings would decode it as a variant.
CRAFTED_VALUE = (b'@Variant(\\0\\0\\0\\t\\x7f' + b'\xc3\xbf' * 3 + b')"\xef\xbb\xbf"')
CRAFTED_PROFILE = b"\xef\xbb\xbf[sensor]\nstage_Q7=" + CRAFTED_VALUE + b"\n"
CRAFTED_MACRO = (b"\xef\xbb\xbf[config]\nindex=-1\ntotal=1\nrepeat=" + CRAFTED_VALUE +
                 b"\ndid=-1\n[macro]\n0=H    [Down]\n")
MACRO = "Mine"
# 100 bytes that declare 65536 lines.
HUGE_MACRO = (b"[config]\nindex=-1\ntotal=65536\nrepeat=1\ndid=-1\n[macro]\n0=H    [Down]\n"
              b"1=9223372036854775807   [Delay]\n")
HUGE = "Huge"
# The second and the bound this run allows for a save behind a stale lock.
SAVE_BOUND = 2.0


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def folders(app):
    base = os.path.dirname(app)
    return os.path.join(base, "modules", "setting"), os.path.join(base, "modules", "macro")


def macro_file(name):
    return b"[config]\nindex=-1\ntotal=2\nrepeat=1\ndid=-1\n\n[macro]\n0=%s    [Down]\n1=%s      [Up]\n" % (
        name.encode()[:1], name.encode()[:1])


def change_dpi(program, value):
    program.show_page("SENSOR")
    click(wait_for("DPI 1", lambda: program.find("Change value DPI 1", None, True)))
    click(wait_for("the value menu", lambda: program.find(
        value, (q7e2e.pyatspi.ROLE_MENU_ITEM,), True)))


def alive(program):
    assert program.proc.poll() is None, "the program ended"
    assert program.find("KEY", q7e2e.buttons(), True) is not None, "the window does not answer"


def changed_within(path, before, bound):
    """Seconds until path holds other bytes than before, or None after bound seconds."""
    start = time.monotonic()
    while time.monotonic() - start < bound:
        if os.path.exists(path) and read(path) != before:
            return time.monotonic() - start
        time.sleep(0.05)
    return None


def stale_locks(program, setting, macro, work):
    config, p1 = (os.path.join(setting, n) for n in ("apConfig.bin", "p1.bin"))
    program.show_settings()
    before = read(config)
    click(leftmost(program, "APPLY"))
    took = changed_within(config, before, SAVE_BOUND)
    log("APPLY on disk after %s s" % took)
    assert took is not None, "APPLY not on disk within %s s" % SAVE_BOUND
    program.wait_unlocked()
    before = read(p1)
    change_dpi(program, "1250")
    took = changed_within(p1, before, SAVE_BOUND)
    log("DPI value on disk after %s s" % took)
    assert took is not None, "the DPI value not on disk within %s s" % SAVE_BOUND
    assert q7e2e.read_ini(p1)["sensor/dpi_Q7"].startswith("1250,")


def changed_underneath(program, setting, macro, work):
    p1 = os.path.join(setting, "p1.bin")
    write(p1, CRAFTED_PROFILE)
    change_dpi(program, "1250")
    log("told: %r" % program.told("p1.bin"))
    program.close_box("p1.bin")
    alive(program)
    assert read(p1) == CRAFTED_PROFILE, "the crafted file was changed"
    assert "Settings file refused: ./modules/setting/p1.bin" in program.errors()


def told_refusal(program, what):
    text = program.told(what)
    log("told: %r" % text)
    assert "crafted" in text, "the box does not say why"
    assert "picture" not in text, "the box speaks of a picture"
    program.close_box(what)


def crafted_profile(program, setting, macro, work):
    p1 = os.path.join(setting, "p1.bin")
    before = read(p1)
    source = os.path.join(work, "crafted.pf")
    write(source, CRAFTED_PROFILE)
    context_menu(program, "P01", "LOAD")
    program.answer_file_dialog("Open File", source)
    told_refusal(program, "The profile file was not imported")
    alive(program)
    assert read(p1) == before, "p1.bin changed"


def crafted_macro(program, setting, macro, work):
    path = os.path.join(macro, MACRO + ".bin")
    before = read(path)
    source = os.path.join(work, "crafted.mc")
    write(source, CRAFTED_MACRO)
    program.show_page("MACRO")
    context_menu(program, MACRO, "LOAD")
    program.answer_file_dialog("Open File", source)
    told_refusal(program, "The macro file was not imported")
    alive(program)
    assert read(path) == before, "the macro's file changed"


def export_names(program, setting, macro, work):
    desktop = os.path.join(os.environ["HOME"], "Desktop")
    context_menu(program, "P01", "SAVE")
    proposed = program.answer_file_dialog("Save File", os.path.join(desktop, "mine"))
    log("SAVE proposed %r" % proposed)
    assert proposed == "Profile 1.pf", "proposed %r" % proposed
    exported = wait_for("mine.pf", lambda: os.path.exists(os.path.join(desktop, "mine.pf")))
    assert exported and read(os.path.join(desktop, "mine.pf")) == read(
        os.path.join(setting, "p1.bin")), "the export is not the profile"
    assert not os.path.exists(os.path.join(desktop, "mine"))

    program.show_page("MACRO")
    context_menu(program, MACRO, "SAVE")
    proposed = program.answer_file_dialog("Save File", os.path.join(desktop, "macro"))
    log("macro SAVE proposed %r" % proposed)
    assert proposed == MACRO + ".mc", "proposed %r" % proposed
    wait_for("macro.mc", lambda: os.path.exists(os.path.join(desktop, "macro.mc")))
    assert read(os.path.join(desktop, "macro.mc")) == read(os.path.join(macro, MACRO + ".bin"))
    alive(program)


def huge_macro(program, setting, macro, work):
    program.show_page("MACRO")
    start = time.monotonic()
    click(program.button(HUGE))
    lines = wait_for("the macro's lines", lambda: action_lines(program), 5)
    log("shown after %.1f s: %r" % (time.monotonic() - start, lines))
    assert len(lines) == 2, "%d lines shown" % len(lines)
    program.show_page("KEY")
    since = len(q7e2e.wire())
    choose(program, "Button", "MIDDLE BUTTON")
    choose(program, "Function", "MACRO")
    start = time.monotonic()
    choose(program, "Macro file", HUGE)

    def frames():
        """The four frames that follow the macro's block, once they are all on the wire."""
        sent = q7e2e.wire()[since:]
        at = next((i for i, (kind, data) in enumerate(sent)
                   if kind == "cmd" and data[0] == 0x13), None)
        if at is None:
            return None
        out = [data for kind, data in sent[at + 1:at + 5] if kind == "out"]
        return b"".join(out) if len(out) == 4 else None

    wait_for("the macro on the wire", frames, 5)
    log("sent after %.1f s" % (time.monotonic() - start))
    payload = frames()
    log("13H payload %s" % payload[:16].hex())
    # Repeat 1, H down, then the longest pause the mouse takes (65535 x 20 ms), then the end.
    assert payload[:10] == bytes([0, 1, 0x01, 0x0B, 0, 1, 0xFF, 0xFF, 0, 0]), payload[:16].hex()
    alive(program)


PARTS = {
    "stale locks": stale_locks,
    "changed underneath": changed_underneath,
    "crafted profile": crafted_profile,
    "crafted macro": crafted_macro,
    "export names": export_names,
    "huge macro": huge_macro,
}
# The parts that share a start, in their order: each compares the files it checks with what
# they held before it, so it does not matter what an earlier one left. The profile menu
# takes no clicks while the macro page shows, so the parts that use it come before those
# that open that page; the crafted profile that "changed underneath" writes goes last.
STARTS = (["stale locks"],
          ["crafted profile", "export names", "crafted macro", "huge macro",
           "changed underneath"])


def prepare(app, parts, work):
    """The program's files for `parts`, from the copy run.sh made."""
    setting, macro = folders(app)
    write(os.path.join(macro, MACRO + ".bin"), macro_file(MACRO))
    write(os.path.join(macro, HUGE + ".bin"), HUGE_MACRO)
    if "stale locks" in parts:
        for name in ("apConfig.bin.lock", "p1.bin.lock"):
            write(os.path.join(setting, name), b"")


def run_parts(app, parts, work, passed):
    """Runs `parts` one after another in one program while they pass; after a part that
    fails, the next one starts the program again. The parts that passed in a program that
    reported no runtime error are written to the file `passed`."""
    setting, macro = folders(app)
    status = 0
    while parts:
        output = os.path.join(work, "output-%s.log" % parts[0].replace(" ", "-"))
        done = []
        with q7e2e.Program(app, stderr=output) as program:
            try:
                while parts:
                    part = parts.pop(0)
                    log("-- " + part)
                    try:
                        PARTS[part](program, setting, macro, work)
                    except Exception as e:
                        log("FAIL: %s: %s" % (part, traceback.format_exc() if not isinstance(
                            e, AssertionError) else e))
                        status = 1
                        break
                    log("%s: pass" % part)
                    done.append(part)
            finally:
                printed = program.errors()
        for line in printed.splitlines():
            if "refused" in line or "not saved" in line:
                log("program: " + line)
        if "runtime error" in printed or "Sanitizer" in printed:
            log("FAIL: the program reported:\n" + printed)
            status = 1
            continue
        with open(passed, "a") as f:
            f.write("".join(part + "\n" for part in done))
    return status


def main():
    app = sys.argv[1]
    if len(sys.argv) > 2:
        return run_parts(app, sys.argv[2].split(","), sys.argv[3], sys.argv[4])
    work = tempfile.mkdtemp()
    home = os.path.join(work, "home")
    os.makedirs(os.path.join(home, "Desktop"))
    base = os.path.dirname(app)
    pristine = os.path.join(work, "pristine")
    shutil.copytree(os.path.join(base, "modules"), pristine, symlinks=True)
    failed = []
    for number, parts in enumerate(STARTS):
        shutil.rmtree(os.path.join(base, "modules"))
        shutil.copytree(pristine, os.path.join(base, "modules"), symlinks=True)
        prepare(app, parts, work)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        passed = os.path.join(work, "passed-%d" % number)
        q7e2e.run_apart(", ".join(parts), __file__, [app, ",".join(parts), work, passed], env)
        done = open(passed).read().split("\n") if os.path.exists(passed) else []
        failed += [part for part in parts if part not in done]
    shutil.rmtree(work, ignore_errors=True)
    return q7e2e.verdict(failed)


if __name__ == "__main__":
    q7e2e.run(main)
