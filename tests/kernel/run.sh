#!/usr/bin/env bash
# Runs the kernel-path test: boots the distribution kernel in a QEMU guest (TCG, no KVM
# needed) with a busybox initramfs holding q7uhid, tst_kernelpath and the libraries it needs,
# and checks the guest's result line.
#
#   run.sh Q7UHID TST_KERNELPATH [BUILD_DIR]
#
# Exit 0 on PASS, 1 on FAIL, timeout or a missing result; 77 (skipped) when QEMU, busybox,
# cpio or the kernel package cannot be had, unless Q7_REQUIRE_KERNEL_TEST=1 makes that a
# failure. The kernel package is kept in $Q7_KERNEL_DIR (default BUILD_DIR/kernel-cache).
# The console log and the result lines are kept in BUILD_DIR/kernelpath/.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 Q7UHID TST_KERNELPATH [BUILD_DIR [Q7CONFIG]]" >&2
    exit 2
fi
HERE=$(cd "$(dirname "$0")" && pwd)
UHID=$(realpath "$1")
TST=$(realpath "$2")
BUILD=$(realpath "${3:-$(dirname "$TST")}")
# The program itself, for `--apply-profile` on the kernel's HID stack (optional).
APP=${4:+$(realpath "$4")}
WORK=$BUILD/kernelpath
KDIR=${Q7_KERNEL_DIR:-$BUILD/kernel-cache}
GUEST_TIMEOUT=${Q7_GUEST_TIMEOUT:-240}
T0=$(date +%s)

say() { echo "kernelpath: $*"; }
skip() {
    say "cannot run: $*"
    if [ "${Q7_REQUIRE_KERNEL_TEST:-0}" = 1 ]; then
        say "Q7_REQUIRE_KERNEL_TEST=1: counting this as a failure"
        exit 1
    fi
    exit 77
}
fail() {
    say "FAIL: $*"
    exit 1
}

# --- tools -----------------------------------------------------------------------------------
QEMU=${Q7_QEMU:-$(command -v qemu-system-x86_64 || true)}
[ -n "$QEMU" ] && [ -x "$QEMU" ] || skip "qemu-system-x86_64 not found (Debian package qemu-system-x86)"
BUSYBOX=${Q7_BUSYBOX:-/bin/busybox}
[ -x "$BUSYBOX" ] || skip "$BUSYBOX not found (Debian package busybox-static)"
command -v cpio >/dev/null || skip "cpio not found (Debian package cpio)"
[ -x "$UHID" ] && [ -x "$TST" ] || fail "test programs not built: $UHID $TST"

# --- kernel ----------------------------------------------------------------------------------
# Only the kernel image and the HID drivers are unpacked from the package.
find_kernel() {
    VMLINUZ=$(ls "$KDIR"/root/boot/vmlinuz-* 2>/dev/null | head -n1 || true)
    MODDIR=$(ls -d "$KDIR"/root/lib/modules/*/kernel/drivers/hid 2>/dev/null | head -n1 || true)
    [ -n "$VMLINUZ" ] && [ -n "$MODDIR" ]
}
if ! find_kernel; then
    command -v apt-cache >/dev/null && command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null ||
        skip "no kernel in $KDIR and no apt/dpkg to fetch one"
    PKG=$(apt-cache depends linux-image-amd64 2>/dev/null |
        awk '/Depends: linux-image-[0-9]/ { print $2; exit }')
    [ -n "$PKG" ] || skip "apt-cache does not know linux-image-amd64"
    say "fetching $PKG into $KDIR"
    mkdir -p "$KDIR"
    rm -f "$KDIR"/*.deb
    (cd "$KDIR" && timeout 300 apt-get download -q "$PKG" >/dev/null 2>&1) ||
        skip "apt-get download $PKG failed"
    DEB=$(ls "$KDIR"/*.deb | head -n1)
    rm -rf "$KDIR/root.new"
    mkdir -p "$KDIR/root.new"
    dpkg-deb --fsys-tarfile "$DEB" |
        tar -x -C "$KDIR/root.new" --wildcards './boot/vmlinuz-*' './lib/modules/*/kernel/drivers/hid/*' ||
        skip "cannot unpack $DEB"
    rm -rf "$KDIR/root"
    mv "$KDIR/root.new" "$KDIR/root"
    rm -f "$DEB"
    find_kernel || skip "no kernel image or HID drivers in $PKG"
fi
say "kernel $VMLINUZ"

# The image unpacks itself at boot, which under TCG takes seconds; QEMU boots the unpacked
# kernel directly through its PVH entry (the same kernel, entered past its decompressor).
# Unpacked once next to the package's files; without the tools, or when the unpacked image has
# no PVH entry, the packed image boots as before.
unpacked_kernel() {
    local out=$KDIR/vmlinux-${VMLINUZ##*/vmlinuz-}
    if [ ! -s "$out" ]; then
        command -v readelf >/dev/null || return 1
        local magic tool at
        for magic in 'xz:\xfd7zXZ\x00' 'zstd:\x28\xb5\x2f\xfd' 'gzip:\x1f\x8b\x08'; do
            tool=${magic%%:*}
            command -v "$tool" >/dev/null || continue
            for at in $(LC_ALL=C grep -aboP "${magic#*:}" "$VMLINUZ" | cut -d: -f1 | head -n 4); do
                # The stream is followed by the rest of the image: its end is reported as an
                # error, the bytes before it are what counts.
                tail -c +$((at + 1)) "$VMLINUZ" | "$tool" -dc 2>/dev/null >"$out.tmp" || true
                if [ "$(head -c 4 "$out.tmp" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] &&
                    readelf -n "$out.tmp" 2>/dev/null | grep -q 'Unknown note type: (0x00000012)\|PHYS32_ENTRY'; then
                    mv "$out.tmp" "$out"
                    break 2
                fi
            done
        done
        rm -f "$out.tmp"
    fi
    [ -s "$out" ] && echo "$out"
}
BOOT_KERNEL=$(unpacked_kernel || true)
BOOT_KERNEL=${BOOT_KERNEL:-$VMLINUZ}
say "booting $BOOT_KERNEL"

# --- initramfs -------------------------------------------------------------------------------
# Made again only when one of its inputs changed: the key is each input's name, size and time
# of change (the programs, the libraries they load, the guest's init, the HID modules, the
# program's data and this script).
INITRD=$WORK/initramfs.cpio
initramfs_inputs() {
    printf '%s\n' "$0" "$HERE/guest-init.sh" "$BUSYBOX" "$UHID" "$TST" ${APP:+"$APP"}
    local prog
    for prog in "$BUSYBOX" "$UHID" "$TST" ${APP:+"$APP"}; do
        { ldd "$prog" 2>/dev/null || true; } | awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^\//) print $i }'
    done
    find "$MODDIR" -type f
    if [ -n "$APP" ]; then
        local d
        for d in setting macro i18n; do
            [ -d "$BUILD/modules/$d" ] && find "$BUILD/modules/$d" -type f
        done
    fi
    true
}
build_initramfs() {
    ROOT=$WORK/initramfs
    rm -rf "$ROOT"
    mkdir -p "$ROOT"/{bin,proc,sys,dev,tmp,run,modules,opt/q7}

    cp "$BUSYBOX" "$ROOT/bin/busybox"
    for applet in $("$BUSYBOX" --list); do
        [ "$applet" = busybox ] || ln -sf busybox "$ROOT/bin/$applet"
    done
    cp "$UHID" "$TST" "$ROOT/opt/q7/"
    # Debug information only makes the guest's initramfs bigger and slower to unpack.
    if command -v strip >/dev/null; then
        strip --strip-debug "$ROOT/opt/q7/"* || true
    fi
    install -m 0755 "$HERE/guest-init.sh" "$ROOT/init"
    # The program runs in place with the profiles and macros of the build tree (no window, so no
    # pictures, sounds or plugins).
    if [ -n "$APP" ]; then
        [ -x "$APP" ] || fail "program not built: $APP"
        mkdir -p "$ROOT/opt/q7/app/modules"
        cp "$APP" "$ROOT/opt/q7/app/q7config"
        for d in setting macro i18n; do
            [ -d "$BUILD/modules/$d" ] && cp -r "$BUILD/modules/$d" "$ROOT/opt/q7/app/modules/"
        done
        if command -v strip >/dev/null; then
            strip --strip-debug "$ROOT/opt/q7/app/q7config" || true
        fi
    fi

    # Every shared library of the programs, and the dynamic loader, at the paths ldd names.
    for prog in "$BUSYBOX" "$UHID" "$TST" ${APP:+"$APP"}; do
        { ldd "$prog" 2>/dev/null || true; } | awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^\//) print $i }' |
            while read -r lib; do
                [ -e "$ROOT$lib" ] && continue
                mkdir -p "$ROOT$(dirname "$lib")"
                cp -L "$lib" "$ROOT$lib"
            done
    done

    # The modules the test needs, each after the ones it depends on (read from the module's own
    # record, since the package carries no modules.dep).
    module_file() {
        local name=${1//_/-}
        local f
        for f in "$MODDIR/$name".ko* "$MODDIR/${name//-/_}".ko*; do
            [ -e "$f" ] && { echo "$f"; return 0; }
        done
        return 1
    }
    # The module's bytes, whatever the package compressed it with.
    module_cat() {
        case $1 in
        *.ko.xz) xz -dc "$1" ;;
        *.ko.zst) zstd -dcq "$1" ;;
        *.ko.gz) gzip -dc "$1" ;;
        *) cat "$1" ;;
        esac
    }
    # What modinfo -F depends says; read from the module directly where kmod is not installed.
    module_depends() {
        if command -v modinfo >/dev/null; then
            modinfo -F depends "$1" | tr ',' ' '
        else
            module_cat "$1" | tr '\0' '\n' | sed -n 's/^depends=//p' | head -n1 | tr ',' ' '
        fi
    }
    ORDER=()
    add_module() {
        local name=${1//_/-} f dep m
        for m in "${ORDER[@]}"; do [ "$m" = "$name" ] && return 0; done
        f=$(module_file "$name") || fail "module $name not in $MODDIR"
        for dep in $(module_depends "$f"); do
            add_module "$dep"
        done
        module_cat "$f" >"$ROOT/modules/$name.ko" || fail "cannot unpack $f"
        ORDER+=("$name")
    }
    for m in hid hid-generic uhid; do add_module "$m"; done
    printf '%s.ko\n' "${ORDER[@]}" >"$ROOT/modules/order"
    say "modules: ${ORDER[*]}"

    (cd "$ROOT" && find . | LC_ALL=C sort | cpio -o -H newc --quiet) >"$INITRD"
    rm -rf "$ROOT"
    say "initramfs $(du -h "$INITRD" | cut -f1)"
}
KEY=$({ initramfs_inputs | LC_ALL=C sort -u | xargs -d '\n' stat -L -c '%n %s %.9Y' 2>&1 || true; } |
    sha256sum | cut -d' ' -f1)
if [ -s "$INITRD" ] && [ "$(cat "$WORK/initramfs.key" 2>/dev/null)" = "$KEY" ]; then
    say "initramfs unchanged since the last run: $(du -h "$INITRD" | cut -f1)"
else
    rm -f "$WORK/initramfs.key"
    build_initramfs
    echo "$KEY" >"$WORK/initramfs.key"
fi

# --- guest -----------------------------------------------------------------------------------
LOG=$WORK/console.log
LINES=$WORK/result-lines.txt
rm -f "$LOG" "$LINES"
say "booting the guest (TCG, at most $GUEST_TIMEOUT s)"
T1=$(date +%s)
set +e
timeout "$GUEST_TIMEOUT" "$QEMU" -accel tcg -m 512M -smp 2 -nographic -no-reboot -nic none \
    -kernel "$BOOT_KERNEL" -initrd "$INITRD" \
    -append "console=ttyS0 quiet panic=-1 rdinit=/init" </dev/null >"$LOG" 2>&1
QRC=$?
set -e
T2=$(date +%s)
# Without carriage returns and the terminal resets of the firmware and the kernel, every
# line of the guest starts at its first column.
tr -d '\r' <"$LOG" | sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\x1bc//g' >"$LOG.tmp" &&
    mv "$LOG.tmp" "$LOG"
grep -E '^(KERNELPATH|kernelpath-guest)' "$LOG" >"$LINES" || true
cat "$LINES"
say "guest ran $((T2 - T1)) s, whole run $((T2 - T0)) s; console log: $LOG"

if [ $QRC -eq 124 ]; then
    tail -n 20 "$LOG"
    fail "the guest did not finish within $GUEST_TIMEOUT s"
fi
RAW=$(grep -E '^KERNELPATH-RAW RESULT:' "$LOG" | tail -n1 || true)
MAIN=$(grep -E '^KERNELPATH RESULT:' "$LOG" | tail -n1 || true)
if [ -z "$RAW" ] || [ -z "$MAIN" ]; then
    tail -n 30 "$LOG"
    fail "no result line from the guest (qemu exit status $QRC)"
fi
case $RAW in
*PASS*) ;;
*) fail "the emulator did not pass the direct hidapi check, so the transport result says nothing" ;;
esac
case $MAIN in
*": PASS "*) ;;
*) fail "$MAIN" ;;
esac

# --apply-profile 2 on the kernel's stack: status 0, and the mouse took the same set commands,
# in the same order, as the virtual mouse takes from the same command on the host. Blocks
# whose bytes do not depend on what the mouse answered must match byte for byte.
if [ -n "$APP" ]; then
    APPLY=$(grep -E '^KERNELPATH-APPLY status' "$LOG" | tail -n1 || true)
    [ "$APPLY" = "KERNELPATH-APPLY status 0" ] || {
        grep -E '^KERNELPATH-APPLY' "$LOG" || true
        fail "q7config --apply-profile 2 in the guest: ${APPLY:-no status}"
    }
    # The emulator logs each block it takes ("q7uhid: <ms> block <8 bytes>"); the guest
    # passes on the lines of the program's run.
    sed -n 's/^KERNELPATH-APPLY-MOUSE q7uhid: *[0-9.]* block \([0-9a-f ]*\).*/\1/p' "$LOG" |
        tr -d ' ' |
        awk 'substr($0, 1, 1) < "8"' >"$WORK/apply-guest.txt"
    HOSTLOG=$WORK/apply-host.log
    rm -f "$HOSTLOG"
    (cd "$BUILD" && env -u DISPLAY -u WAYLAND_DISPLAY Q7_WIRE_LOG="$HOSTLOG" \
        timeout 60 "$APP" --demo --apply-profile 2 >/dev/null) ||
        fail "q7config --demo --apply-profile 2 on the host failed"
    sed -n 's/^cmd //p' "$HOSTLOG" | awk 'substr($0, 1, 1) < "8"' >"$WORK/apply-host.txt"
    cut -c1-2 "$WORK/apply-guest.txt" >"$WORK/apply-guest.cmds"
    cut -c1-2 "$WORK/apply-host.txt" >"$WORK/apply-host.cmds"
    diff -u "$WORK/apply-host.cmds" "$WORK/apply-guest.cmds" ||
        fail "the guest's mouse took other set commands than the virtual mouse"
    grep -E '^(01|0b|0d|12)' "$WORK/apply-host.txt" >"$WORK/apply-host.fixed"
    grep -E '^(01|0b|0d|12)' "$WORK/apply-guest.txt" >"$WORK/apply-guest.fixed"
    diff -u "$WORK/apply-host.fixed" "$WORK/apply-guest.fixed" ||
        fail "the guest's mouse took other blocks than the virtual mouse"
    say "apply-profile: $(wc -l <"$WORK/apply-guest.txt") set commands, as on the virtual mouse"
fi
say "PASS"
exit 0
