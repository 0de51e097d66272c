// The headless host's entry for a Java VM: the native methods of "com/vantrelle/HeadlessHost".
// A Java program that has loaded the library (System.loadLibrary("bubblejar")) starts the game
// on a thread of its own, which becomes the engine thread, and drives it frame by frame.

#include <jni.h>

#include <string>

#include "host/HeadlessHost.h"
#include "engine/services/Log.h"

namespace {

// The text of a Java string; "" for null.
std::string text(JNIEnv* env, jstring s) {
  if (!s) return "";
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) return "";  // out of memory: an exception is pending for the caller
  std::string out(chars);
  env->ReleaseStringUTFChars(s, chars);
  return out;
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
  options.contentDir = text(env, contentDir);
  options.writableDir = text(env, writableDir);
  if (env->ExceptionCheck()) return JNI_FALSE;
  options.width = width;
  options.height = height;
  options.seed = long(seed);
  std::string error;
  if (!host::start(options, error)) {
    engine::log("headless host: %s", error.c_str());
    return JNI_FALSE;
  }
  return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_step(JNIEnv*, jclass, jint frames) {
  host::step(frames);
}

JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_touch(JNIEnv*, jclass, jint phase,
                                                             jfloat x, jfloat y) {
  if (phase < 0 || phase > int(host::TouchPhase::Cancelled)) return;
  host::touch(host::TouchPhase(phase), 0, engine::Vec2(x, y));
}

JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_backKey(JNIEnv*, jclass) {
  host::backKey();
}

JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_enterBackground(JNIEnv*, jclass) {
  host::enterBackground();
}

JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_enterForeground(JNIEnv*, jclass) {
  host::enterForeground();
}

JNIEXPORT void JNICALL Java_com_vantrelle_HeadlessHost_stop(JNIEnv*, jclass) { host::stop(); }

JNIEXPORT jboolean JNICALL Java_com_vantrelle_HeadlessHost_isEngineThread(JNIEnv*, jclass) {
  return host::onEngineThread() ? JNI_TRUE : JNI_FALSE;
}

// {x, y} in design points, or null when no visible node has the tag.
JNIEXPORT jfloatArray JNICALL Java_com_vantrelle_HeadlessHost_visibleNodeCentre(JNIEnv* env,
                                                                                jclass,
                                                                                jint tag) {
  engine::Vec2 centre;
  return host::visibleNodeCentre(tag, centre) ? point(env, centre) : nullptr;
}

// The same for a node's name; null also for a null name.
JNIEXPORT jfloatArray JNICALL Java_com_vantrelle_HeadlessHost_visibleNamedNodeCentre(
    JNIEnv* env, jclass, jstring name) {
  if (!name) return nullptr;
  const std::string wanted = text(env, name);
  if (env->ExceptionCheck()) return nullptr;
  engine::Vec2 centre;
  return host::visibleNamedNodeCentre(wanted, centre) ? point(env, centre) : nullptr;
}

JNIEXPORT jint JNICALL Java_com_vantrelle_HeadlessHost_storedCoins(JNIEnv*, jclass) {
  return host::storedCoins();
}

}  // extern "C"
