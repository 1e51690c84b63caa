#!/usr/bin/env bash
# Renders the window of each skin to docs/screenshot-skin<N>.png without a screen (the
# README shows them). Builds first when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/tools/screenshot ] || { bash tools/deps.sh; cmake -S . -B build -G Ninja; }
cmake --build build -j"$(nproc)" --target screenshot q7config
mkdir -p docs
build/tools/screenshot build docs/screenshot-skin1.png 1 3
build/tools/screenshot build docs/screenshot-skin2.png 2 2
