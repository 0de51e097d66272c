#!/usr/bin/env bash
# Off-screen screenshots of the game as a player meets it, at 720x1280 and 1080x2400: the
# welcome screen, the level map, the loading screen and a match in play (finger down, aim line
# shown). Usage: scripts/screenshots.sh [OUTPUT_DIR]   (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"
mkdir -p "$out"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" --target bubblejar content >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for size in 720x1280 1080x2400; do
  w="${size%x*}" h="${size#*x}"
  # Where the first row of the map stands: the list is centred in the visible area, 840 f
  # high, with rows 140 f high (f the map's scale factor). The design width is 720; a screen
  # taller than 1.6 x its width shows more height.
  read -r row1 <<<"$(awk -v w="$w" -v h="$h" 'BEGIN {
    if (h / w > 1.6) { vh = 720 * h / w; f = 0.5625 / (720 / vh) } else { vh = 1280; f = 1 }
    printf "%.0f\n", vh / 2 + 420 * f - 70 * f }')"
  cat >"$work/$size.txt" <<SCRIPT
60 screenshot $out/welcome_$size.png
61 tap 360 560
110 screenshot $out/map_$size.png
111 tap 360 $row1
150 screenshot $out/loading_$size.png
420 press 360 700
425 move 250 820
430 screenshot $out/match_$size.png
431 release 250 820
SCRIPT
  build/release/app/bubblejar --content build/release/content --fresh-profile --seed 1 \
    --window "$size" --offscreen --script "$work/$size.txt" >/dev/null 2>"$work/$size.log" || {
    cat "$work/$size.log" >&2
    exit 1
  }
done
ls "$out"
