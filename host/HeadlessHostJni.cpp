// The headless host's entry for a Java VM: the native methods of "com/vantrelle/HeadlessHost".
// A Java program that has loaded the library (System.loadLibrary("bubblejar")) runs the game on
// an engine thread and drives it frame by frame. The engine thread is either the Java thread
// that calls start(), or, with startOnNativeThread(), a native thread of the library's own (as
// on Android, where SDL's thread is native): then every call is handed to that thread, and the
// Java objects a call returns are made on the caller's thread, which owns them.

#include <jni.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/services/Log.h"
#include "host/EngineThread.h"
#include "host/HeadlessHost.h"
#include "host/LeftToTheProcess.h"

namespace {

// The native engine thread while a game runs on it; left to the process if it ends with the
// game still up: joining the thread from a static destructor would wait for ever, the thread,
// ending, leaving the VM, which waits for its exit to finish (see LeftToTheProcess.h).
host::LeftToTheProcess<host::EngineThread> nativeEngine;

// Runs `work` on the engine thread: the native one when there is one, else right here.
void onEngine(const std::function<void()>& work) {
  if (nativeEngine) {
    nativeEngine->run(work);
  } else {
    work();
  }
}

// The text of a Java string; "" for null.
std::string text(JNIEnv* env, jstring s) {
  if (!s) return "";
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) return "";  // out of memory: an exception is pending for the caller
  std::string out(chars);
  env->ReleaseStringUTFChars(s, chars);
  return out;
}

// The options of a start call; false when reading the strings threw.
bool readOptions(JNIEnv* env, jstring contentDir, jstring writableDir, jint width, jint height,
                 jlong seed, host::HostOptions& options) {
  options.contentDir = text(env, contentDir);
  options.writableDir = text(env, writableDir);
  options.width = width;
  options.height = height;
  options.seed = long(seed);
  return !env->ExceptionCheck();
}

bool startHere(const host::HostOptions& options) {
  std::string error;
  if (host::start(options, error)) return true;
  engine::log("headless host: %s", error.c_str());
  return false;
}

// {x, y} as a new Java array; null when it cannot be made (the exception is the caller's).
jfloatArray point(JNIEnv* env, engine::Vec2 p) {
  jfloatArray out = env->NewFloatArray(2);
  if (!out) return nullptr;
  const jfloat xy[2] = {p.x, p.y};
  env->SetFloatArrayRegion(out, 0, 2, xy);
  return out;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_vantrelle_HeadlessHost_start(JNIEnv* env, jclass,
                                                                 jstring contentDir,
                                                                 jstring writableDir,
                                                                 jint width, jint height,
                                                                 jlong seed) {
  host::HostOptions options;
  if (nativeEngine || !readOptions(env, contentDir, writableDir, width, height, seed, options))
    return JNI_FALSE;
  return startHere(options) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_vantrelle_HeadlessHost_startOnNativeThread(
    JNIEnv* env, jclass, jstring contentDir, jstring writableDir, jint width, jint height,
    jlong seed) {
  host::HostOptions options;
  if (nativeEngine || host::running() ||
      !readOptions(env, contentDir, writableDir, width, height, seed, options)) {
    return JNI_FALSE;
  }
  nativeEngine.reset(std::make_unique<host::EngineThread>());
  bool started = false;
  nativeEngine->run([&] { started = startHere(options); });
  if (!started) nativeEngine.reset();
  return started ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_step(JNIEnv*, jclass, jint frames) {
  onEngine([frames] { host::step(frames); });
}

// Touches and the back key are queued for the next frame, from any thread.
JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_touch(JNIEnv*, jclass, jint phase,
                                                             jfloat x, jfloat y) {
  if (phase < 0 || phase > int(host::TouchPhase::Cancelled)) return;
  host::touch(host::TouchPhase(phase), 0, engine::Vec2(x, y));
}

JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_backKey(JNIEnv*, jclass) {
  host::backKey();
}

JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_enterBackground(JNIEnv*, jclass) {
  onEngine([] { host::enterBackground(); });
}

JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_enterForeground(JNIEnv*, jclass) {
  onEngine([] { host::enterForeground(); });
}

// The native engine thread ends with the game, and leaves the VM as it goes.
JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_stop(JNIEnv*, jclass) {
  onEngine([] { host::stop(); });
  nativeEngine.reset();
}

// Asked of the calling thread itself, never handed over.
JNIEXPORT jboolean JNICALL Java_com_vantrelle_HeadlessHost_isEngineThread(JNIEnv*, jclass) {
  return host::onEngineThread() ? JNI_TRUE : JNI_FALSE;
}

// {x, y} in design points, or null when no visible node has the tag.
JNIEXPORT jfloatArray JNICALL Java_com_vantrelle_HeadlessHost_visibleNodeCentre(JNIEnv* env,
                                                                                jclass,
                                                                                jint tag) {
  engine::Vec2 centre;
  bool found = false;
  onEngine([&] { found = host::visibleNodeCentre(tag, centre); });
  return found ? point(env, centre) : nullptr;
}

// The same for a node's name; null also for a null name.
JNIEXPORT jfloatArray JNICALL Java_com_vantrelle_HeadlessHost_visibleNamedNodeCentre(
    JNIEnv* env, jclass, jstring name) {
  if (!name) return nullptr;
  const std::string wanted = text(env, name);
  if (env->ExceptionCheck()) return nullptr;
  engine::Vec2 centre;
  bool found = false;
  onEngine([&] { found = host::visibleNamedNodeCentre(wanted, centre); });
  return found ? point(env, centre) : nullptr;
}

JNIEXPORT jint JNICALL Java_com_vantrelle_HeadlessHost_storedCoins(JNIEnv*, jclass) {
  int coins = 0;
  onEngine([&] { coins = host::storedCoins(); });
  return coins;
}

}  // extern "C"
