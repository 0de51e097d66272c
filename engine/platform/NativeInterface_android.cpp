// Android's native-interface facility: the host activity's static methods through the NDK's
// jni.h. The engine thread is attached to the Java VM by SDL, which hands out its JNIEnv.
// Classes are loaded through the activity's class loader, because a thread attached from
// native code only sees the system classes with FindClass.

#include <jni.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <SDL_system.h>

#include "engine/platform/NativeInterface.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

struct MethodRecord {
  jclass cls = nullptr;  // global reference, kept for the process
  jmethodID id = nullptr;
  char returnKind = 0;
  std::string signature;
};

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// Loads "a/b/C" through the activity's class loader; a local reference or nullptr.
jclass loadClass(JNIEnv* env, const std::string& classPath) {
  jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!activity) return nullptr;
  jclass activityClass = env->GetObjectClass(activity);
  jmethodID getLoader =
      env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = getLoader ? env->CallObjectMethod(activity, getLoader) : nullptr;
  jclass result = nullptr;
  if (loader && !clearException(env)) {
    jclass loaderClass = env->GetObjectClass(loader);
    jmethodID loadId =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    std::string dotted = classPath;
    for (char& c : dotted) {
      if (c == '/') c = '.';
    }
    jstring name = env->NewStringUTF(dotted.c_str());
    if (loadId && name) {
      result = static_cast<jclass>(env->CallObjectMethod(loader, loadId, name));
      if (clearException(env)) result = nullptr;
    }
    if (name) env->DeleteLocalRef(name);
    env->DeleteLocalRef(loaderClass);
    env->DeleteLocalRef(loader);
  }
  clearException(env);
  env->DeleteLocalRef(activityClass);
  env->DeleteLocalRef(activity);
  return result;
}

class AndroidNativeInterface : public NativeInterface {
 public:
  StaticMethod findStaticMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature) override {
    auto key = std::make_tuple(classPath, name, signature);
    auto it = methods_.find(key);
    if (it != methods_.end()) return StaticMethod(&it->second);
    JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    const char kind = signatureReturnKind(signature);
    if (!env || kind == 0) return StaticMethod();
    jclass local = loadClass(env, classPath);
    if (!local) {
      log("native interface: no class %s", classPath.c_str());
      return StaticMethod();
    }
    jmethodID id = env->GetStaticMethodID(local, name.c_str(), signature.c_str());
    if (clearException(env) || !id) {
      env->DeleteLocalRef(local);
      log("native interface: no static method %s.%s%s", classPath.c_str(), name.c_str(),
          signature.c_str());
      return StaticMethod();
    }
    MethodRecord record{static_cast<jclass>(env->NewGlobalRef(local)), id, kind, signature};
    env->DeleteLocalRef(local);
    return StaticMethod(&(methods_[key] = record));
  }

  NativeValue callStatic(const StaticMethod& method, const NativeArgs& args) override {
    JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!method || !env) return std::monostate{};
    const MethodRecord& record = *static_cast<const MethodRecord*>(method.record());
    if (!argsMatchSignature(record.signature, args)) {
      log("native interface: arguments do not match %s; not called", record.signature.c_str());
      return std::monostate{};
    }
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (const bool* z = std::get_if<bool>(&args[i])) values[i].z = *z ? JNI_TRUE : JNI_FALSE;
      if (const int32_t* n = std::get_if<int32_t>(&args[i])) values[i].i = *n;
      if (const float* f = std::get_if<float>(&args[i])) values[i].f = *f;
    }
    NativeValue result;
    switch (record.returnKind) {
      case 'V':
        env->CallStaticVoidMethodA(record.cls, record.id, values.data());
        break;
      case 'Z':
        result = env->CallStaticBooleanMethodA(record.cls, record.id, values.data()) == JNI_TRUE;
        break;
      case 'I':
        result = static_cast<int32_t>(env->CallStaticIntMethodA(record.cls, record.id,
                                                                values.data()));
        break;
      case 'F':
        result = static_cast<float>(env->CallStaticFloatMethodA(record.cls, record.id,
                                                                values.data()));
        break;
      default:
        break;
    }
    // A Java exception must not stay pending on the engine thread; the call counts as done.
    if (clearException(env)) log("native interface: a static method threw; cleared");
    return result;
  }

 private:
  std::map<std::tuple<std::string, std::string, std::string>, MethodRecord> methods_;
};

}  // namespace

NativeInterface& nativeInterface() {
  static AndroidNativeInterface facility;
  return facility;
}

}  // namespace engine
