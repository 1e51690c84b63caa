#!/usr/bin/env bash
# Runs one end-to-end driver against a private copy of the built program and its runtime
# folder (the program writes its settings next to itself), under a virtual X display and a
# session bus of its own, with the accessibility bus started by D-Bus activation.
#   run.sh DRIVER BUILD_DIR
set -euo pipefail
driver=$1
build=$(cd "$2" && pwd)
for tool in dbus-run-session xvfb-run xdotool /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "e2e: python3-pyatspi is missing"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/xdg"
chmod 700 "$work/xdg"
cp "$build/q7config" "$work/app/"
cp -r "$build/modules" "$work/app/"
export XDG_RUNTIME_DIR="$work/xdg"
export Q7_WIRE_LOG="$work/wire.log"
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
    /usr/bin/python3 "$driver" "$work/app/q7config"
