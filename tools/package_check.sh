#!/usr/bin/env bash
# Checks the Debian package as a user gets it: builds it with CPack in the build tree (built
# before), validates the metainfo, runs lintian, installs the package, and as an unprivileged
# user with an empty home checks --probe, the window of --demo under Xvfb, the seeded
# per-user folder, and that nothing under the installation changed. Purges it at the end.
# Usage: tools/package_check.sh [BUILD_DIR]   (as root)
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
build=$(realpath "${1:-build}")
user=q7check
fail() { echo "package check FAILED: $*" >&2; exit 1; }

need=()
for p in lintian appstream xvfb xauth xdotool; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null 2>&1 || {
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
    }
fi

echo "== package"
rm -f "$build"/q7config_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/q7config_*.deb)
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"

echo "== metainfo"
appstreamcli validate --no-net packaging/q7config.metainfo.xml

echo "== lintian"
lintian --fail-on error "$deb" || fail "lintian errors"

echo "== install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null 2>&1 ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
[ -x /usr/bin/q7config ] || fail "no /usr/bin/q7config"
for f in /usr/share/q7config/modules/setting/apConfig.bin /usr/share/q7config/modules/i18n \
         /usr/share/q7config/modules/img/skin1 /usr/share/q7config/modules/img/skin2 \
         /usr/lib/udev/rules.d/70-q7config.rules /usr/share/applications/q7config.desktop \
         /usr/share/icons/hicolor/scalable/apps/q7config.svg /usr/share/man/man1/q7config.1.gz; do
    [ -e "$f" ] || fail "$f not installed"
done
# The desktops' pointer back-ends are a module loaded in a GNOME or Plasma session: it is
# installed, and the libraries it needs (GIO) come with the package's dependencies.
pointer=$(find /usr/lib -path '*/q7config/libq7pointerdesktop.so' | head -1)
[ -n "$pointer" ] || fail "the desktops' pointer module is not installed"
if ldd "$pointer" | grep -q 'not found'; then fail "the pointer module's libraries are missing"; fi
sums() { find /usr/share/q7config /usr/bin/q7config -printf '%p %m %u %T@ %s\n' | sort; }
before=$(sums)

# An unprivileged user with an empty home and a clean environment.
id "$user" >/dev/null 2>&1 || useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
find "$home" -mindepth 1 -delete
as_user() { runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }

echo "== --probe"
rc=0
out=$(cd / && as_user q7config --probe 2>&1) || rc=$?
echo "$out" | head -1
[ "$rc" = 1 ] || fail "--probe exited $rc, not 1"
echo "$out" | grep -q "No Q7 mouse was found" || fail "--probe did not say why"

echo "== --demo under Xvfb"
# The start-up sound (sounds are on in the shipped settings) loads the sound module from
# the installed library folder.
shown=$(cd / && as_user xvfb-run -a sh -c '
    q7config --demo >/dev/null 2>&1 & pid=$!
    for i in $(seq 1 60); do
        w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
        if [ -n "$w" ]; then xdotool getwindowname "$w"; break; fi
        sleep 0.5
    done
    for i in $(seq 1 20); do
        if grep -q libq7soundbackend "/proc/$pid/maps" 2>/dev/null; then
            echo "sound module loaded"; break
        fi
        sleep 0.25
    done
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; true')
[ -n "$shown" ] || fail "the window of --demo did not appear"
echo "$shown" | grep -q "sound module loaded" || fail "the installed program did not load its sound module"
echo "window shown: $(echo "$shown" | head -1)"

echo "== per-user folder"
data="$home/.local/share/q7config/modules"
for f in setting/apConfig.bin setting/p1.bin setting/pD.bin macro i18n/lang_031000.ini \
         media/01.wav img/skin1 img/skin2; do
    [ -e "$data/$f" ] || fail "$data/$f not seeded"
done
[ "$(stat -c %U "$data/setting/apConfig.bin")" = "$user" ] || fail "settings not the user's own"
ls -l "$data" | tail -n +2

echo "== installation unchanged"
[ "$before" = "$(sums)" ] || fail "files under the installation changed"
[ -z "$(find /usr/share/q7config -user "$user")" ] || fail "the user wrote under /usr/share"

echo "== purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq q7config >/dev/null
[ ! -e /usr/bin/q7config ] || fail "purge left /usr/bin/q7config"
echo "package check passed in $((SECONDS - start)) s"
