#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
if [ "${1:-}" = "--sanitize" ]; then
    # The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own
    # build tree; any report fails the test that caused it. The kernel-path guest runs
    # the ordinary build's programs, so it is left to the plain run; so is the Wayland
    # session test, whose seat module is loaded into the compositor's own (uninstrumented)
    # process, which an instrumented module cannot join.
    # Leaks are not checked: Qt keeps its screens and plugins until the process ends. The
    # build runs instrumented tools too (the skin renderer), so this holds for it as well.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQ7_SANITIZE=ON
    cmake --build build-sanitize -j"$(nproc)"
    cd build-sanitize && exec ctest -j"$(nproc)" --output-on-failure -E '^(kernelpath|e2e_wayland)$'
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
# The kernel-path test must run here, not skip: without QEMU or the kernel package it fails.
export Q7_REQUIRE_KERNEL_TEST=1
# In parallel, three tests a core: most of a test's time is spent waiting (on the program's
# window under a virtual X server, the accessibility bus, a disk sync, the kernel-path guest),
# not computing; a run with one test a core leaves the cores idle two thirds of the time. The
# tests that hold the real clock to bounds (transfer pacing, settle and read time-outs) run
# beside the others too: they leave room for a busy machine.
rc=0
(cd build && ctest -j"$(($(nproc) * 3))" --output-on-failure) || rc=$?
# The kernel-path round trips and their timings, also when everything passed.
if [ -f build/kernelpath/result-lines.txt ]; then
    echo "--- kernel-path round trips (build/kernelpath/console.log has the whole guest log) ---"
    cat build/kernelpath/result-lines.txt
fi
exit $rc
