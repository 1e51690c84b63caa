#!/usr/bin/env bash
# Renders the window of each skin to docs/screenshot-skin<N>.png without a screen (the
# README shows them). Builds first when needed. With --languages, also renders every page
# and the settings panel in French and German at the larger text size to
# build/screenshots/<language>-<view>.png, to look at how the texts fit.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/tools/screenshot ] || { bash tools/deps.sh; cmake -S . -B build -G Ninja; }
cmake --build build -j"$(nproc)" --target screenshot q7config
mkdir -p docs
build/tools/screenshot build docs/screenshot-skin1.png 1 3
build/tools/screenshot build docs/screenshot-skin2.png 2 2

if [ "${1:-}" = "--languages" ]; then
    mkdir -p build/screenshots
    # Rows of the language list: 3 FRENCH, 4 GERMAN (sorted by their English names).
    for language in 3:fr 4:de; do
        for view in 0:key 1:macro 2:color 3:sensor 4:settings; do
            build/tools/screenshot build "build/screenshots/${language#*:}-${view#*:}.png" 1 \
                "${view%%:*}" "${language%%:*}" 1
        done
    done
fi
