#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (their own configuration, build/fuzz, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each one for a bounded time on a
# corpus seeded from content/. Exit status 0 only when no target found a fault.
#
#   scripts/fuzz.sh                      every target, 15 s each, 3 at a time
#   scripts/fuzz.sh --seconds 600 level  one target for ten minutes
#   BJ_FUZZ_SECONDS=120 ./test.sh        the test command with longer fuzzing
#
# A fault leaves its input in build/fuzz/crashes/<target>-crash-*; replay it with
#   build/fuzz/fuzz/<target>_fuzz build/fuzz/crashes/<target>-crash-...
# The corpora (build/fuzz/corpus/<target>/) are kept and grow from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${BJ_FUZZ_SECONDS:-15}
jobs=${BJ_FUZZ_JOBS:-3}
all_targets=(csv level uiconfig sound layout armature shape userdata store match hud scenario)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

build=build/fuzz
instrument="-fsanitize=fuzzer-no-link -fsanitize-ignorelist=$PWD/fuzz/sanitizer-ignore.txt"
# Without -Werror: clang warns about things the project's g++ builds (which keep -Werror) do not.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBJ_FUZZ=ON -DBJ_SANITIZE=ON -DBJ_WERROR=OFF -DBJ_BUILD_TESTS=OFF -DBJ_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
  >/dev/null
mkdir -p "$build"
if ! cmake --build "$build" -j "${BJ_BUILD_JOBS:-6}" --target fuzz_targets > "$build/build.log" 2>&1; then
  grep -B2 -A12 -m5 'error' "$build/build.log" || tail -40 "$build/build.log"
  echo "fuzz: the targets did not build (full log: $build/build.log)"
  exit 1
fi

# Seeds: the committed content each reader is made for (the scenarios: the test fixtures).
seed() {
  local target=$1 dir=$build/corpus/$1
  mkdir -p "$dir"
  case "$target" in
    csv) cp content/CSV/*.csv "$dir"/ ;;
    level|match) cp content/Level/*.json "$dir"/ ;;
    uiconfig|hud) cp content/UI/ui_cfg.json "$dir"/ ;;
    sound) cp content/sound/sound.json "$dir"/ ;;
    layout) grep -l '"type": *"layout"' -r content | while read -r f; do
              cp "$f" "$dir/$(echo "$f" | tr / _)"; done ;;
    armature) grep -l '"type": *"armature"' -r content | while read -r f; do
                cp "$f" "$dir/$(echo "$f" | tr / _)"; done ;;
    shape) cp content/box2d/*.plist "$dir"/ ;;
    scenario) cp tests/fixtures/scenarios/*.json "$dir"/ ;;
    userdata) for v in MA== MTIw LTU= OTk5OTk5OTk5OTk5 MTIzNDU2Nzg5MA MQ; do
                printf '%s' "$v" > "$dir/seed-$v"; done ;;
    store) python3 - "$dir/seed.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)")
db.executemany("INSERT OR REPLACE INTO settings VALUES (?, ?, ?)", [
    ("USER_GOLD", "s", "MTIw"), ("UNLOCK_LEVEL", "s", "Mw=="), ("SOUND_ON", "b", 1),
    ("HAVE_RATE_LEVEL", "i", 6), ("SOUND_VOLUME_PERCENT", "f", 50.0)])
db.commit()
PY
    ;;
  esac
}

mkdir -p "$build/crashes" "$build/logs"
run_one() {
  local target=$1
  seed "$target"
  if "$build/fuzz/${target}_fuzz" "$build/corpus/$target" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$target-" > "$build/logs/$target.log" 2>&1; then
    echo "fuzz $target: clean for ${seconds}s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
      "$build/logs/$target.log" | grep -o '[0-9]*$') inputs)"
  else
    echo "fuzz $target: FAULT (see $build/logs/$target.log)"
    tail -40 "$build/logs/$target.log"
    return 1
  fi
}

export -f run_one seed
export build seconds
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=1
exit $status
