// The Java environment on Android: SDL's activity owns the Java VM and attaches the engine
// thread; the activity's class loader finds the activity's classes, which FindClass on a thread
// attached from native code would not.

#include "engine/platform/JniEnvironment.h"

#include <SDL.h>
#include <SDL_system.h>

namespace engine {
namespace jni {

bool vmAvailable() { return true; }

JNIEnv* threadEnv() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

jobject hostClassLoader(JNIEnv* env) {
  jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!activity) return nullptr;
  jclass activityClass = env->GetObjectClass(activity);
  jmethodID getLoader =
      env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = getLoader ? env->CallObjectMethod(activity, getLoader) : nullptr;
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    loader = nullptr;
  }
  env->DeleteLocalRef(activityClass);
  env->DeleteLocalRef(activity);
  return loader;
}

}  // namespace jni
}  // namespace engine
