#!/usr/bin/env bash
# Runs one end-to-end driver against a private copy of the built program and its runtime
# folder (the program writes its settings next to itself), under a virtual X display and a
# session bus of its own, with the accessibility bus started by D-Bus activation.
#   run.sh DRIVER BUILD_DIR [ARGUMENTS...]   (the arguments are the driver's after the program)
set -euo pipefail
driver=$1
build=$(cd "$2" && pwd)
shift 2
for tool in dbus-run-session Xvfb xdotool /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "e2e: python3-pyatspi is missing"; exit 77; }

work=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/xdg"
chmod 700 "$work/xdg"
cp "$build/q7config" "$build"/libq7*.so "$work/app/"
cp -r "$build/modules" "$work/app/"
export XDG_RUNTIME_DIR="$work/xdg"
export Q7_WIRE_LOG="$work/wire.log"
# A display number drawn at random from a range no desktop uses, another while its server
# does not start (the number is taken): runs started at the same time, by other test runs
# too, do not race for the same first free number.
for _ in $(seq 20); do
    display=$((1000 + RANDOM % 30000))
    : >"$work/display"
    Xvfb ":$display" -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    # Ours: it answers on that number with the screen it was given.
    [ -s "$work/display" ] && [ "$(DISPLAY=":$display" timeout 5 xdotool getdisplaygeometry \
        2>/dev/null)" = "1280 800" ] && break
    kill "$xvfb" 2>/dev/null || true
    xvfb=
done
[ -n "$xvfb" ] || { echo "e2e: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
dbus-run-session -- /usr/bin/python3 "$driver" "$work/app/q7config" "$@"
