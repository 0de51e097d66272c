#!/usr/bin/env bash
# Builds the release configuration, runs every performance benchmark of bench/ and writes
# docs/performance.md: one table row per measurement, with the command that produced it.
# Timings on a shared machine are noisy: read the medians, and the game's work against the
# Box2D step measured in the same frames.
#   scripts/bench.sh            build, run, write docs/performance.md
#   BUILD=dir scripts/bench.sh  use another build folder (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build/release}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake -S . -B "$build" -G Ninja -DBJ_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The whole build: the benchmarks read the content the tools generate into it.
cmake --build "$build" -j "${JOBS:-6}" >/dev/null

# name|command (relative to the repository); each writes its JSON into $out/<name>.json.
runs=(
  "frame|$build/bench/match_bench --benchmark_filter=BM_MatchFrame"
  "bare|$build/bench/match_bench --benchmark_filter=BM_BareWorldStep"
  "grid|$build/bench/match_bench --benchmark_filter=BM_Grid"
  "startup|$build/bench/startup_bench"
  "memory|$build/bench/match_bench --benchmark_filter=BM_PeakMemory"
  "leave|$build/bench/match_bench --benchmark_filter=BM_LeaveMatch"
  "play|$build/bench/play_bench"
)
for run in "${runs[@]}"; do
  name=${run%%|*}
  cmd=${run#*|}
  echo "== $cmd"
  $cmd --benchmark_out="$out/$name.json" --benchmark_out_format=json >/dev/null
  echo "$cmd" >"$out/$name.cmd"
done

python3 scripts/bench_report.py "$out" >docs/performance.md
echo "wrote docs/performance.md"
