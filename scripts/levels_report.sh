#!/usr/bin/env bash
# Plays every level with the autoplay bot and writes docs/levels.md: per level the goal, the
# specials, the height, the bot's win rate, mean stars and mean shots left.
#
#   scripts/levels_report.sh [--games N] [--jobs J] [--frame-limit F] [--build DIR] [--out FILE]
#
# Defaults: 50 games a level (seeds 1 to 50), 6 worker processes, 20000 frames a match, the
# release build (build/release, built by ./test.sh), docs/levels.md. The raw per-match results
# are kept beside the build in levels-results.jsonl.
set -euo pipefail
cd "$(dirname "$0")/.."

games=50 jobs=6 frames=20000 build=build/release out=docs/levels.md
while [ $# -gt 0 ]; do
  case "$1" in
    --games) games=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --frame-limit) frames=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--games N] [--jobs J] [--frame-limit F] [--build DIR] [--out FILE]" >&2
       exit 2 ;;
  esac
done

sim="$build/tools/bubblejar-sim"
[ -x "$sim" ] || { echo "levels_report: $sim is missing: build first (./test.sh)" >&2; exit 1; }
levels=$(ls "$build/content/Level" | grep -c '^Level_[0-9]*\.json$')
raw="$build/levels-results.jsonl"
command="scripts/levels_report.sh --games $games --jobs $jobs --frame-limit $frames"

"$sim" --content "$build/content" --levels "1-$levels" --games "$games" --seed 1 \
  --frame-limit "$frames" --jobs "$jobs" --per-game > "$raw" 2> "$build/levels-results.log"
python3 tools/gen/levels_doc.py "$raw" "$command" > "$out"
echo "levels_report: $levels levels x $games games -> $out (raw results: $raw)"
