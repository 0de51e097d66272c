#!/usr/bin/env bash
# Plays every level with both player models of the autoplay bot and writes docs/levels.md: per
# level the goal, the specials, the height, and for each model the win rate, stars, shots left
# and the luck and trap measures, with the set's targets checked. The bots play without
# boosters: a level's curve must not lean on a stock that the player spends across levels.
#
#   scripts/levels_report.sh [--games N] [--expert-games M] [--jobs J] [--frame-limit F]
#                            [--build DIR] [--out FILE]
#
# Defaults: 50 casual games a level (seeds 1 to 50), 20 expert games (seeds 1 to 20; the expert
# plays each move several times over in forked copies, so it costs about ten casual games), 6
# worker processes, 20000 frames a match, the release build (build/release, built by
# ./test.sh), docs/levels.md. The raw per-match results are kept beside the build in
# levels-casual.jsonl and levels-expert.jsonl.
set -euo pipefail
cd "$(dirname "$0")/.."

games=50 expert_games=20 jobs=6 frames=20000 build=build/release out=docs/levels.md
while [ $# -gt 0 ]; do
  case "$1" in
    --games) games=$2; shift 2 ;;
    --expert-games) expert_games=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --frame-limit) frames=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--games N] [--expert-games M] [--jobs J] [--frame-limit F]" \
            "[--build DIR] [--out FILE]" >&2
       exit 2 ;;
  esac
done

sim="$build/tools/bubblejar-sim"
[ -x "$sim" ] || { echo "levels_report: $sim is missing: build first (./test.sh)" >&2; exit 1; }
levels=$(ls "$build/content/Level" | grep -c '^Level_[0-9]*\.json$')
command="scripts/levels_report.sh --games $games --expert-games $expert_games --jobs $jobs"
command="$command --frame-limit $frames"

play() {  # model games raw
  "$sim" --content "$build/content" --levels "1-$levels" --games "$2" --seed 1 --model "$1" \
    --boosters no \
    --frame-limit "$frames" --jobs "$jobs" --per-game > "$3" 2> "${3%.jsonl}.log"
}
play casual "$games" "$build/levels-casual.jsonl"
play expert "$expert_games" "$build/levels-expert.jsonl"
python3 tools/gen/levels_doc.py "$build/levels-casual.jsonl" "$build/levels-expert.jsonl" \
  "$command" > "$out"
echo "levels_report: $levels levels x ($games casual + $expert_games expert) games -> $out"
