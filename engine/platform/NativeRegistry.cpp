/*
 * Stores callable methods in a map under class path, name and signature, and serves them in two
 * steps: findStaticMethod hands out a pointer to a map entry, and callStatic turns that pointer
 * back into the entry, checks the arguments and runs the method. Registering and calling both read
 * the signature through the helpers of NativeInterface.cpp. A handle stays usable while other
 * methods are added, because std::map does not move its nodes, but not after its own entry is
 * removed.
 */
#include "engine/platform/NativeRegistry.h"

#include <utility>

#include "engine/services/Log.h"

namespace engine {
namespace {

// What a registered method's result becomes for the caller: exactly the kind the signature
// declares, so that a stand-in returning the wrong kind cannot pass for a true answer.
NativeValue resultOfKind(char kind, const NativeValue& result) {
  // With kind 'Z', a method that returns int32_t 1 gives false, not true: kinds are matched
  // exactly and never converted. For 'V' whatever the method returned is dropped.
  switch (kind) {
    case 'Z':
      if (std::holds_alternative<bool>(result)) return result;
      return false;
    case 'I':
      if (std::holds_alternative<int32_t>(result)) return result;
      return int32_t{0};
    case 'F':
      if (std::holds_alternative<float>(result)) return result;
      return 0.f;
    default:
      return std::monostate{};
  }
}

}  // namespace

NativeRegistry& NativeRegistry::instance() {
  static NativeRegistry registry;
  return registry;
}

bool NativeRegistry::registerStaticMethod(const std::string& classPath, const std::string& name,
                                          const std::string& signature, Method method) {
  // An empty std::function is refused here because calling one throws. A signature such as "(I)"
  // has nothing after the bracket, so its kind is 0 and it is refused too.
  if (signatureReturnKind(signature) == 0 || !method) {
    log("NativeRegistry: refused %s.%s with signature \"%s\"", classPath.c_str(), name.c_str(),
        signature.c_str());
    return false;
  }
  Key key{classPath, name, signature};
  // The entry carries its own copy of the key, since a handle holds only the entry's address and
  // callStatic needs the signature from it. Replacing assigns into the same node, so a handle
  // found earlier then calls the new method.
  methods_[key] = Entry{key, std::move(method)};
  return true;
}

void NativeRegistry::unregisterStaticMethod(const std::string& classPath,
                                            const std::string& name,
                                            const std::string& signature) {
  methods_.erase(Key{classPath, name, signature});
}

bool NativeRegistry::hasStaticMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature) const {
  return methods_.count(Key{classPath, name, signature}) != 0;
}

StaticMethod NativeRegistry::findStaticMethod(const std::string& classPath,
                                              const std::string& name,
                                              const std::string& signature) {
  auto it = methods_.find(Key{classPath, name, signature});
  if (it == methods_.end()) return StaticMethod();
  return StaticMethod(&it->second);
}

NativeValue NativeRegistry::callStatic(const StaticMethod& method, const NativeArgs& args) {
  if (!method) return std::monostate{};
  const Entry& entry = *static_cast<const Entry*>(method.record());
  const std::string& signature = std::get<2>(entry.key);
  if (!argsMatchSignature(signature, args)) {
    // A refused call returns the empty value rather than false or 0, so the caller can tell it
    // from a real answer.
    log("NativeRegistry: arguments do not match %s.%s%s; not called",
        std::get<0>(entry.key).c_str(), std::get<1>(entry.key).c_str(), signature.c_str());
    return std::monostate{};
  }
  // Copied first: the method may replace or remove its own entry while it runs.
  const char kind = signatureReturnKind(signature);
  Method fn = entry.method;
  // Neither entry nor signature may be read once fn has started, as both could be gone by then.
  return resultOfKind(kind, fn(args));
}

}  // namespace engine
