#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the game.
# Every option is the program's own: ./run.sh --help lists them.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" --target bubblejar content >/dev/null
exec build/release/app/bubblejar --content build/release/content "$@"
