#!/usr/bin/env bash
# Runs the Wayland driver like every end-to-end driver (tests/e2e/run.sh: a private copy of
# the program, runtime folder and session bus, and an X display, which most Wayland desktops
# have too, so the driver can show that the program leaves it alone). The driver starts
# weston on its headless back-end with the seat module.
#   run.sh DRIVER BUILD_DIR SEAT_MODULE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v weston >/dev/null || { echo "wayland: weston is not installed (apt-get install weston qtwayland5); skipped"; exit 77; }
if [ ! -f "$3" ]; then
    echo "wayland: the seat module $3 was not built (it needs libweston-10-dev)"
    exit 1
fi
export Q7_SEAT_MODULE=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
export PYTHONPATH="$here/../e2e${PYTHONPATH:+:$PYTHONPATH}"
exec "$here/../e2e/run.sh" "$1" "$2"
