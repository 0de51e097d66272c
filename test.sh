#!/usr/bin/env bash
# Installs what is missing, builds the release and the sanitizer configurations with warnings
# as errors, and runs every suite in both. Exit status 0 only when everything passes.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh

# A clean run's three builds take about 5 GB. On a fuller disk the compiler and the linker fail
# one after another with "No space left on device", far down the log: say it at the top.
free_kb=$(df -Pk . | awk 'NR == 2 { print $4 }')
if [ -n "$free_kb" ] && [ "$free_kb" -lt $((6 * 1024 * 1024)) ]; then
  echo "test.sh: only $((free_kb / 1024)) MB free on the disk of $PWD; a clean run needs about 6 GB" >&2
fi

jobs=$(nproc 2>/dev/null || echo 2)
# Each stage says when it starts, so a slow machine's log shows where the time went.
stage() { echo "== $* (at ${SECONDS} s)"; }
configure_and_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DBJ_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

stage "release build"
configure_and_test build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  configure_and_test build/asan -DCMAKE_BUILD_TYPE=Debug -DBJ_SANITIZE=ON -DBJ_BUILD_BENCH=OFF
stage "fuzz targets (clang; BJ_FUZZ_SECONDS per target, default 15; 0 skips)"
if [ "${BJ_FUZZ_SECONDS:-15}" != 0 ]; then
  BJ_FUZZ_SECONDS=${BJ_FUZZ_SECONDS:-15} scripts/fuzz.sh
fi
stage "all suites passed"
