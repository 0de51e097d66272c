#!/usr/bin/env bash
# Off-screen screenshots of the game as a player meets it, at 720x1280 and 1080x2400: the
# welcome screen, the level map, the loading screen, a match in play (after its first shot,
# finger down, aim line shown) and the result dialog of level 1 won by the autoplayer.
# Usage: scripts/screenshots.sh [OUTPUT_DIR]   (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"
mkdir -p "$out"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" --target bubblejar content >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Buttons are touched by their tags: 19991 the welcome screen's "play", 6001 level 1's row on
# the map, 7777 the result dialog. In the match the tutorial guide's "OK" (580, 420 at 720x1280;
# the guide is centred, so 160 points higher on the 1600-point-high screen) is tapped past its
# two text pages and a first shot straight up closes it; the screenshot shows the
# next shot being aimed.
run() {
  local size=$1 name=$2
  shift 2
  build/release/app/bubblejar --content build/release/content --fresh-profile --seed 1 \
    --window "$size" --offscreen --script "$work/$name.txt" "$@" \
    >/dev/null 2>"$work/$name.log" || {
    cat "$work/$name.log" >&2
    exit 1
  }
}

for size in 720x1280 1080x2400; do
  ok_y=420
  if [ "$size" = 1080x2400 ]; then ok_y=580; fi
  cat >"$work/screens_$size.txt" <<SCRIPT
60 screenshot $out/welcome_$size.png
61 tap @19991
110 screenshot $out/map_$size.png
111 tap @6001
150 screenshot $out/loading_$size.png
420 tap 580 $ok_y
450 tap 580 $ok_y
480 press 360 760
481 release 360 760
620 press 360 700
625 move 250 820
630 screenshot $out/match_$size.png
631 release 250 820
SCRIPT
  run "$size" "screens_$size"
  # The autoplayer plays level 1 to its result dialog; the stars have burst after 1.5 s.
  cat >"$work/result_$size.txt" <<SCRIPT
61 tap @19991
111 tap @6001
200 wait 7777
300 screenshot $out/result_$size.png
301 end
SCRIPT
  run "$size" "result_$size" --autoplay --frames 20000
done
ls "$out"
