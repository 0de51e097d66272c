#!/usr/bin/env bash
# A host's process that ends with the game still up: the first VM credits a reward and exits
# without stop(); it must end by itself, cleanly, and a second VM must find the reward stored.
# Usage: run_exit.sh JAVA CLASSES_DIR LIBRARY_DIR CONTENT_DIR WORK_DIR java|native
set -u
java=$1 classes=$2 libdir=$3 content=$4 work=$5 engine=$6
rm -rf "$work"
mkdir -p "$work/profile"
run() {
  # An instrumented library brings what the VM needs to load it (see jvm.cmake). A hang at exit
  # is the fault looked for: the timeout turns it into a failure.
  env ${BJ_JVM_PRELOAD:+LD_PRELOAD="$BJ_JVM_PRELOAD"} \
    ${BJ_JVM_ASAN_OPTIONS:+ASAN_OPTIONS="$BJ_JVM_ASAN_OPTIONS"} \
    timeout -k 10 60 "$java" -Xcheck:jni -Djava.library.path="$libdir" -cp "$classes" \
    com.vantrelle.ExitHarness "$content" "$work/profile/" "$engine" "$@"
}
out=$(run exit 2>&1)
status=$?
echo "$out"
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "jvm_exit: the process hung after System.exit with the game up"
  exit 1
fi
if [ "$status" -ne 0 ] || grep -E -q "FAILED|invalid pointer|double free|ERROR: AddressSanitizer|runtime error|# A fatal error" <<<"$out"; then
  echo "jvm_exit: the process did not end cleanly with the game up (status $status)"
  exit 1
fi
coins=$(sed -n 's/^coins \([0-9]*\)$/\1/p' <<<"$out")
if [ -z "$coins" ]; then
  echo "jvm_exit: the first run printed no coins"
  exit 1
fi
run check "$coins"
