// Static methods of the host's classes through JNI. Found methods are cached with a global
// reference to their class, so a look-up costs one class load per method and process. Every
// JNI call that can throw is followed by an exception check: a Java exception never stays
// pending on the engine thread, it is cleared and logged, and the call counts as done. Every
// local reference made here is deleted before returning, since the engine thread may be a
// native thread whose local frame never pops.

#include "engine/platform/JniNativeInterface.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/JniEnvironment.h"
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

std::string dottedName(const std::string& classPath) {
  std::string dotted = classPath;
  for (char& c : dotted) {
    if (c == '/') c = '.';
  }
  return dotted;
}

// Loads "a/b/C" through the host's class loader; a local reference or nullptr, with no
// exception pending.
jclass loadHostClass(JNIEnv* env, const std::string& classPath) {
  jobject loader = jni::hostClassLoader(env);
  if (!loader) return nullptr;
  jclass result = nullptr;
  jclass loaderClass = env->GetObjectClass(loader);
  jmethodID loadId =
      env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  jstring name = loadId ? env->NewStringUTF(dottedName(classPath).c_str()) : nullptr;
  if (name) {
    result = static_cast<jclass>(env->CallObjectMethod(loader, loadId, name));
    if (clearException(env)) result = nullptr;
    env->DeleteLocalRef(name);
  }
  clearException(env);  // a failed GetMethodID or NewStringUTF
  env->DeleteLocalRef(loaderClass);
  env->DeleteLocalRef(loader);
  return result;
}

std::vector<jvalue> toJava(const NativeArgs& args) {
  std::vector<jvalue> values(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (const bool* z = std::get_if<bool>(&args[i])) values[i].z = *z ? JNI_TRUE : JNI_FALSE;
    if (const int32_t* n = std::get_if<int32_t>(&args[i])) values[i].i = *n;
    if (const float* f = std::get_if<float>(&args[i])) values[i].f = *f;
  }
  return values;
}

NativeValue callByKind(JNIEnv* env, const MethodRecord& record, const jvalue* values) {
  switch (record.returnKind) {
    case 'V':
      env->CallStaticVoidMethodA(record.cls, record.id, values);
      return std::monostate{};
    case 'Z':
      return env->CallStaticBooleanMethodA(record.cls, record.id, values) == JNI_TRUE;
    case 'I':
      return static_cast<int32_t>(env->CallStaticIntMethodA(record.cls, record.id, values));
    case 'F':
      return static_cast<float>(env->CallStaticFloatMethodA(record.cls, record.id, values));
    default:
      return std::monostate{};
  }
}

class JavaNativeInterface : public NativeInterface {
 public:
  StaticMethod findStaticMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature) override {
    auto key = std::make_tuple(classPath, name, signature);
    auto it = methods_.find(key);
    if (it != methods_.end()) return StaticMethod(&it->second);
    JNIEnv* env = jni::threadEnv();
    const char kind = signatureReturnKind(signature);
    if (!env || kind == 0) return StaticMethod();
    jclass local = loadHostClass(env, classPath);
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
    if (!record.cls) return StaticMethod();
    return StaticMethod(&(methods_[key] = record));
  }

  NativeValue callStatic(const StaticMethod& method, const NativeArgs& args) override {
    JNIEnv* env = jni::threadEnv();
    if (!method || !env) return std::monostate{};
    const MethodRecord& record = *static_cast<const MethodRecord*>(method.record());
    if (!argsMatchSignature(record.signature, args)) {
      log("native interface: arguments do not match %s; not called", record.signature.c_str());
      return std::monostate{};
    }
    const std::vector<jvalue> values = toJava(args);
    NativeValue result = callByKind(env, record, values.data());
    if (clearException(env)) {
      log("native interface: a static method threw; cleared");
      // What a method that threw returned is not an answer.
      if (record.returnKind == 'Z') result = false;
    }
    return result;
  }

 private:
  std::map<std::tuple<std::string, std::string, std::string>, MethodRecord> methods_;
};

}  // namespace

NativeInterface* javaNativeInterface() {
  if (!jni::vmAvailable()) return nullptr;
  static JavaNativeInterface facility;
  return &facility;
}

}  // namespace engine
