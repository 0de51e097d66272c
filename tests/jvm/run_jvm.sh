#!/usr/bin/env bash
# Runs the JVM harness under -Xcheck:jni in a fresh work folder. Fails when the harness fails
# or when the VM reports any JNI misuse, which -Xcheck:jni only prints.
# The profile is a returning player's with levels 1 to 4 open (level 4 is the first whose loss
# offers a continue).
# Usage: run_jvm.sh JAVA CLASSES_DIR SEED_PROFILE LIBRARY_DIR CONTENT_DIR WORK_DIR java|native
set -u
java=$1 classes=$2 seed=$3 libdir=$4 content=$5 work=$6 engine=$7
rm -rf "$work"
mkdir -p "$work/profile"
"$seed" "$content" "$work/profile/settings.db" 4 || {
  echo "jvm_bridge: cannot prepare the profile"
  exit 1
}
log="$work/jvm.log"
# An instrumented library brings what the VM needs to load it (see jvm.cmake).
env ${BJ_JVM_PRELOAD:+LD_PRELOAD="$BJ_JVM_PRELOAD"} \
  ${BJ_JVM_ASAN_OPTIONS:+ASAN_OPTIONS="$BJ_JVM_ASAN_OPTIONS"} \
  "$java" -Xcheck:jni -Djava.library.path="$libdir" -cp "$classes" com.vantrelle.JvmHarness \
  "$content" "$work/profile/" "$engine" >"$log" 2>&1
status=$?
cat "$log"
if grep -E -q "WARNING in native method|FATAL ERROR in native method|JNI local refs|^WARNING: JNI" "$log"; then
  echo "jvm_bridge: the Java VM reported JNI misuse (see above)"
  exit 1
fi
exit "$status"
