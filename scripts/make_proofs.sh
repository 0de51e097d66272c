#!/usr/bin/env bash
# Makes the levels' proofs: for each level the expert bot plays seeded games until one wins
# with three stars (plain shots only, no boosters), and that match is written as
# tests/fixtures/proofs/level_N.json (replayed frame for frame by the proofs test).
#
#   scripts/make_proofs.sh [LEVEL | A-B] [--games K] [--jobs J] [--build DIR]
#
# Default: every level, up to 40 games each (seeds 1 to 40), 6 worker processes, the release
# build (build/release). Run it after changing a level's design or a rule that the proofs
# test reports; the proofs are committed.
set -euo pipefail
cd "$(dirname "$0")/.."

range="" games=40 jobs=6 build=build/release
while [ $# -gt 0 ]; do
  case "$1" in
    --games) games=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    [0-9]*) range=$1; shift ;;
    *) echo "usage: $0 [LEVEL | A-B] [--games K] [--jobs J] [--build DIR]" >&2; exit 2 ;;
  esac
done

sim="$build/tools/bubblejar-sim"
[ -x "$sim" ] || { echo "make_proofs: $sim is missing: build first (./test.sh)" >&2; exit 1; }
if [ -z "$range" ]; then
  range="1-$(ls "$build/content/Level" | grep -c '^Level_[0-9]*\.json$')"
fi
case "$range" in *-*) ;; *) range="$range-$range" ;; esac
out=tests/fixtures/proofs
mkdir -p "$out"
"$sim" --content "$build/content" --levels "$range" --games "$games" --seed 1 --jobs "$jobs" \
  --boosters no \
  --proof-dir "$out" 2> "$build/make-proofs.log"
