#!/usr/bin/env bash
# The shared library exports its entry points and nothing else: the Java VM's load hook and the
# native methods of the host's classes, with C linkage (unmangled names). A build without a JDK
# has only the activity's reward call (the load hook and the headless host need jni.h).
# Usage: check_exports.sh LIBRARY jni|no-jni
set -u
lib=$1
expected="Java_com_vantrelle_MainActivity_coinsReward"
[ "$2" = jni ] && expected="JNI_OnLoad
Java_com_vantrelle_HeadlessHost_backKey
Java_com_vantrelle_HeadlessHost_enterBackground
Java_com_vantrelle_HeadlessHost_enterForeground
Java_com_vantrelle_HeadlessHost_isEngineThread
Java_com_vantrelle_HeadlessHost_start
Java_com_vantrelle_HeadlessHost_startOnNativeThread
Java_com_vantrelle_HeadlessHost_step
Java_com_vantrelle_HeadlessHost_stop
Java_com_vantrelle_HeadlessHost_storedCoins
Java_com_vantrelle_HeadlessHost_touch
Java_com_vantrelle_HeadlessHost_visibleNamedNodeCentre
Java_com_vantrelle_HeadlessHost_visibleNodeCentre
Java_com_vantrelle_MainActivity_coinsReward"
# Defined, global symbols of the dynamic table; the linker's own markers are not exports.
actual=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBVWRu]$/ {print $3}' |
         grep -v -E '^(_edata|_end|__bss_start|_init|_fini)$' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  echo "library_exports: $lib exports differ from its entry points"
  diff <(echo "$expected") <(echo "$actual")
  exit 1
fi
echo "library_exports: $(echo "$actual" | wc -l) entry points, nothing else"
