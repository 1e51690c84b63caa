#!/usr/bin/python3
"""End-to-end: nothing a file or another process supplies stops the program.

1. Notices: more silent clients than the program has descriptors (its limit is lowered to
   256) connect to the notice socket; the program stays idle, answers, and shows a notice
   sent after them.
2. A language string that is markup naming a FIFO as a picture: the program starts and
   shows the string as it is.
3. A FIFO and a 40000 x 40000 picture of 2.4 MB as the background: stored
   from an earlier run, the program starts without touching them; chosen, they are refused
   with a message and not stored.
"""
import os
import re
import resource
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

import q7e2e
from q7e2e import click, log, texts, type_keys, until, wait_for

DESCRIPTORS = 256
SILENT_CLIENTS = 1100


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_share(pid, seconds=1.5):
    before = cpu_seconds(pid)
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / seconds


def peak_memory_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) // 1024
    return 0


def answers(program):
    """The program answers the accessibility bus and its function menu is there."""
    return program.find("KEY", q7e2e.buttons(), True) is not None


def set_config(app, entries):
    path = os.path.join(os.path.dirname(app), "modules/setting/apConfig.bin")
    with open(path) as f:
        text = f.read()
    for key, value in entries.items():
        text = re.sub(r"(?m)^%d=.*$" % key, "%d=%s" % (key, value), text)
    with open(path, "w") as f:
        f.write(text)


def config_stamp(app):
    """What tells that the configuration file was written (a new file replaces it)."""
    info = os.stat(os.path.join(os.path.dirname(app), "modules/setting/apConfig.bin"))
    return info.st_ino, info.st_mtime_ns, info.st_size


def config_entry(app, key):
    path = os.path.join(os.path.dirname(app), "modules/setting/apConfig.bin")
    with open(path) as f:
        m = re.search(r"(?m)^%d=(.*)$" % key, f.read())
    return m.group(1) if m else None


def huge_png(path, width=40000, height=40000):
    """A valid 8-bit grey PNG of width x height black pixels: 2.4 MB on disk at 40000 x 40000,
    1.6 GB decoded."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    row = b"\0" * (width + 1)
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    # A full flush resets the compressor, so every row compresses to the same bytes.
    block = c.compress(row) + c.flush(zlib.Z_FULL_FLUSH)
    adler = 1
    for _ in range(height):
        adler = zlib.adler32(row, adler)
    data = b"\x78\xda" + block * height + c.flush() + struct.pack(">I", adler & 0xffffffff)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", data) +
                chunk(b"IEND", b""))


def fifo_has_reader(path):
    """Whether some process has the FIFO open for reading (or waits in opening it)."""
    try:
        fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    except OSError:
        return False
    os.close(fd)
    return True


def language_with(app, number, text):
    """Puts text as string number of the English file, with the checksum its texts call for."""
    path = os.path.join(os.path.dirname(app), "modules/i18n/lang_031000.ini")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    section, total, strings = "", 0, {}
    for i, line in enumerate(lines):
        if line.startswith("["):
            section = line.strip("[]")
        elif section == "strings" and line.startswith("%d=" % number):
            lines[i] = '%d="%s"' % (number, text.replace('"', '\\"'))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    # The checksum: R is the sum of the texts' lengths in UTF-16 units.
    section = ""
    for line in lines:
        if line.startswith("["):
            section = line.strip("[]")
        elif section == "font" and line.startswith("total="):
            total = int(line.split("=", 1)[1])
        elif section == "strings" and "=" in line:
            key, value = line.split("=", 1)
            if value.startswith('"'):
                value = value[1:-1]
            # Escapes as the settings reader undoes them (the generator writes line breaks
            # as \n), so the lengths are those the program counts.
            value = re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t", "r": "\r"}.get(
                m.group(1), m.group(1)), value)
            strings[int(key)] = value
    r = sum(len(strings.get(k, "").encode("utf-16-le")) // 2 for k in range(1, total + 1))
    cs = "%d%d%d%d" % ((r + 74) & 255, (r - 69) & 255, (r * 70) & 255, (r // 70) & 255)
    with open(path, encoding="utf-8") as f:
        body = re.sub(r"(?m)^cs=.*$", "cs=" + cs, f.read())
    with open(path, "w", encoding="utf-8") as f:
        f.write(body)


def notices(app):
    log("-- notices: %d silent clients, %d descriptors" % (SILENT_CLIENTS, DESCRIPTORS))
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (DESCRIPTORS, hard))
    # The program inherits the lowered limit; this driver needs many more.
    try:
        program = q7e2e.Program(app).__enter__()
    finally:
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    try:
        name = os.path.join(os.environ["XDG_RUNTIME_DIR"], "q7config-notice-%d" % os.getuid())
        clients, lock = [], threading.Lock()

        def connect_one():
            deadline = time.monotonic() + 20
            while time.monotonic() < deadline:
                s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                try:
                    s.settimeout(2)
                    s.connect(name)
                    with lock:
                        clients.append(s)
                    return
                except OSError:
                    s.close()
                    time.sleep(0.05)

        threads = [threading.Thread(target=connect_one) for _ in range(SILENT_CLIENTS)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        log("%d silent clients connected" % len(clients))
        assert len(clients) > DESCRIPTORS, "too few clients connected to test the bound"
        share = cpu_share(program.proc.pid)
        log("CPU while they stay connected: %.0f %%" % (share * 100))
        assert program.proc.poll() is None, "the program ended"
        assert share < 0.2, "the program is busy with silent clients"
        assert answers(program), "the window does not answer"

        sent = subprocess.run([app, "--notify", "after the flood"], timeout=30)
        assert sent.returncode == 0, "--notify failed"
        wait_for("the notice to show", lambda: program.find_text("after the flood"), 10)
        share = cpu_share(program.proc.pid)
        log("CPU after the notice: %.0f %%" % (share * 100))
        assert share < 0.2, "the program is busy after the notice"
        for s in clients:
            s.close()
        assert answers(program), "the window does not answer"

    finally:
        program.kill()

def language(app, fifo):
    log("-- a language string naming a FIFO as a picture")
    markup = '<img src="file://%s">' % fifo
    language_with(app, 86, markup)  # SENSOR, in the function menu
    try:
        with q7e2e.Program(app) as program:
            node = wait_for("the string shown as it is", lambda: program.find_text(markup), 10)
            log("shown: %r" % node.name)
            assert not fifo_has_reader(fifo), "the program opened the FIFO"
            assert answers(program)
    finally:
        language_with(app, 86, "SENSOR")


def stored_background(app, path, fifo):
    log("-- stored background %s" % path)
    set_config(app, {5: "true", 6: "file:" + path})
    try:
        with q7e2e.Program(app) as program:
            peak = peak_memory_mb(program.proc.pid)
            log("peak memory %d MB" % peak)
            assert peak < 600, "the picture was decoded"
            assert not fifo_has_reader(fifo), "the program opened the FIFO"
            assert answers(program)
            click(program.button("Close"))
            assert program.wait_exit(10) == 0, "the program did not end cleanly"
    finally:
        set_config(app, {5: "false", 6: ""})


def chosen_background(app, picture, fifo, small):
    with q7e2e.Program(app) as program:
        program.show_settings()
        for path in (fifo, picture):
            log("-- chosen background %s" % path)
            click(program.button("BACKGROUND"))
            program.file_dialog_field()  # the file dialog opens with the name field focused
            subprocess.run(["xdotool", "type", "--delay", "20", path], check=True)
            type_keys("Return")
            box = wait_for("the refusal", lambda: program.find_text(path), 10)
            log("refused: %r" % " | ".join(t for t in texts(box) if t))
            type_keys("Return")
            wait_for("the box to close", lambda: program.find_text(path) is None, 10)
            switch = program.button("BACKGROUND")
            assert not switch.getState().contains(q7e2e.pyatspi.STATE_CHECKED), "switch on"
            assert not fifo_has_reader(fifo), "the program opened the FIFO"
        stamp = config_stamp(app)
        program.click("APPLY")
        until(lambda: config_stamp(app) != stamp, 1.0)  # written (or not, after a second)
        assert config_entry(app, 6) == "", "stored: %r" % config_entry(app, 6)
        assert config_entry(app, 5) == "false"

        log("-- chosen background %s" % small)
        program.show_settings()
        click(program.button("BACKGROUND"))
        program.file_dialog_field()
        subprocess.run(["xdotool", "type", "--delay", "20", small], check=True)
        type_keys("Return")
        wait_for("the switch on", lambda: program.button("BACKGROUND").getState().contains(
            q7e2e.pyatspi.STATE_CHECKED), 10)
        program.click("APPLY")
        until(lambda: config_entry(app, 6) == "file:" + small, 2.0)
        assert config_entry(app, 6) == "file:" + small, "stored: %r" % config_entry(app, 6)


def main():
    app = sys.argv[1]
    if len(sys.argv) > 2:
        part, work = sys.argv[2], sys.argv[3]
        fifo = os.path.join(work, "a-fifo.png")
        picture = os.path.join(work, "huge.png")
        if part == "notices":
            notices(app)
        elif part == "language":
            language(app, fifo)
        elif part == "stored-fifo":
            stored_background(app, fifo, fifo)
        elif part == "stored-picture":
            stored_background(app, picture, fifo)
        elif part == "chosen":
            chosen_background(app, picture, fifo, os.path.join(work, "small.png"))
        return 0

    work = tempfile.mkdtemp()
    os.mkfifo(os.path.join(work, "a-fifo.png"))
    huge_png(os.path.join(work, "huge.png"))
    huge_png(os.path.join(work, "small.png"), 100, 60)
    failed = []
    for part in ("notices", "language", "stored-fifo", "stored-picture", "chosen"):
        if not q7e2e.run_apart(part, __file__, [app, part, work]):
            failed.append(part)
    shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    q7e2e.run(main)
