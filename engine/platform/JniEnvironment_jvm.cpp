// The Java environment of a desktop Java VM that loaded the library (System.loadLibrary): the VM
// arrives through JNI_OnLoad. Threads the VM does not know (a native engine thread) are attached
// as daemons on first use, so that they never keep the VM from exiting, and detached when they
// end: a thread that ends attached leaves the VM a Java thread that is gone.

#include "engine/platform/JniEnvironment.h"

#include <atomic>

namespace engine {
namespace jni {
namespace {

std::atomic<JavaVM*> loadedBy{nullptr};

// Detaches the thread it belongs to, if this code attached it, when the thread ends.
struct Attachment {
  JavaVM* vm = nullptr;
  ~Attachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local Attachment attachment;
// Global reference to the class loader that loaded the library; kept for the process.
jobject libraryLoader = nullptr;

// The context class loader of the loading thread: the loader of the application's classes
// (the one System.loadLibrary ran in), which a thread attached from native code would not see.
jobject contextClassLoader(JNIEnv* env) {
  jclass threadClass = env->FindClass("java/lang/Thread");
  if (!threadClass) {
    env->ExceptionClear();
    return nullptr;
  }
  jobject loader = nullptr;
  jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
  jmethodID getLoader =
      current ? env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;")
              : nullptr;
  jobject thread = getLoader ? env->CallStaticObjectMethod(threadClass, current) : nullptr;
  if (thread && !env->ExceptionCheck()) loader = env->CallObjectMethod(thread, getLoader);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    loader = nullptr;
  }
  if (thread) env->DeleteLocalRef(thread);
  env->DeleteLocalRef(threadClass);
  return loader;
}

}  // namespace

bool vmAvailable() { return loadedBy.load() != nullptr; }

JNIEnv* threadEnv() {
  JavaVM* vm = loadedBy.load();
  if (!vm) return nullptr;
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
  if (vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK) return nullptr;
  attachment.vm = vm;
  return static_cast<JNIEnv*>(env);
}

jobject hostClassLoader(JNIEnv* env) {
  return libraryLoader ? env->NewLocalRef(libraryLoader) : nullptr;
}

}  // namespace jni
}  // namespace engine

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  auto* jenv = static_cast<JNIEnv*>(env);
  if (jobject loader = engine::jni::contextClassLoader(jenv)) {
    engine::jni::libraryLoader = jenv->NewGlobalRef(loader);
    jenv->DeleteLocalRef(loader);
  }
  engine::jni::loadedBy.store(vm);
  return JNI_VERSION_1_6;
}
