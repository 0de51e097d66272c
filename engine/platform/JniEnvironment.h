#pragma once
// Where the JNI facility gets its Java environment from. This is the only part that differs
// between a phone and a desktop Java VM:
// - on Android (JniEnvironment_android.cpp) SDL attaches the engine thread and hands out its
//   JNIEnv; the host's classes are those of the activity's class loader;
// - on the desktop (JniEnvironment_jvm.cpp) the Java VM that loaded the library gives it to
//   JNI_OnLoad; a thread that is not yet known to the VM is attached on first use, and the
//   host's classes are those of the class loader that loaded the library.
// Everything else (look-up, calls, exceptions, references) is JniNativeInterface.cpp.

#include <jni.h>

namespace engine {
namespace jni {

/// Whether a Java VM is there to talk to (false in a desktop program or test).
bool vmAvailable();

/// The calling thread's JNIEnv, attaching the thread to the VM when needed; nullptr when there
/// is no VM or the thread cannot be attached.
JNIEnv* threadEnv();

/// A new local reference to the class loader that sees the host's classes, or nullptr. Leaves
/// no exception pending.
jobject hostClassLoader(JNIEnv* env);

}  // namespace jni
}  // namespace engine
