#!/bin/sh
# /init of the kernel-path test guest (busybox). Loads the HID modules, starts the emulated
# mouse, runs the test programs and powers off. Every wait here is bounded; the host bounds
# the whole guest as well.
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
exec </dev/console >/dev/console 2>&1
mkdir -p /tmp/q7 /run

say() { echo "kernelpath-guest: $*"; }
say "kernel $(uname -r), $(nproc) cpu, up $(cut -d' ' -f1 /proc/uptime) s"

# In dependency order, as the host worked it out from the modules' own records.
for m in $(cat /modules/order); do
    insmod "/modules/$m" || say "insmod $m failed"
done

/opt/q7/q7uhid /tmp/q7 2>/tmp/q7uhid.log &
uhid_pid=$!

# Three interfaces, three hidraw nodes; 10 s is far more than uhid needs even under TCG.
i=0
while [ "$(ls /dev/hidraw* 2>/dev/null | wc -l)" -lt 3 ] && [ $i -lt 100 ]; do
    usleep 100000
    i=$((i + 1))
done
say "hidraw nodes: $(ls /dev/hidraw* 2>/dev/null | tr '\n' ' ')(up $(cut -d' ' -f1 /proc/uptime) s)"
for d in /sys/class/hidraw/hidraw*; do
    [ -e "$d" ] && say "$(basename "$d") $(grep -h HID_NAME "$d/device/uevent")" \
        "driver $(basename "$(readlink "$d/device/driver")")"
done

start=$(cut -d' ' -f1 /proc/uptime)
timeout 60 /opt/q7/tst_kernelpath --raw
say "raw exit status $?"
timeout 150 /opt/q7/tst_kernelpath
say "transport exit status $?"
if [ -x /opt/q7/app/q7config ]; then
    # The program as a user runs it from a script, on the same emulated mouse.
    before=$(wc -l </tmp/q7uhid.log)
    (cd /tmp && HOME=/tmp XDG_RUNTIME_DIR=/run timeout 90 /opt/q7/app/q7config --apply-profile 2 \
        >/tmp/apply.out 2>&1)
    status=$?
    sed 's/^/KERNELPATH-APPLY | /' /tmp/apply.out
    # What the emulated mouse took during the run.
    tail -n +$((before + 1)) /tmp/q7uhid.log | sed 's/^/KERNELPATH-APPLY-MOUSE /'
    echo "KERNELPATH-APPLY status $status"
fi
say "tests took $(awk -v s="$start" '{ printf "%.1f", $1 - s }' /proc/uptime) s"

kill "$uhid_pid" 2>/dev/null
i=0
while kill -0 "$uhid_pid" 2>/dev/null && [ $i -lt 20 ]; do
    usleep 100000
    i=$((i + 1))
done
echo "----- q7uhid log -----"
cat /tmp/q7uhid.log
echo "----- end of q7uhid log -----"
sync
poweroff -f
