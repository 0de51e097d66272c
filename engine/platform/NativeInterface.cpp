#include "engine/platform/NativeInterface.h"

#include "engine/platform/NativeRegistry.h"
#if defined(BJ_HAVE_JNI)
#include "engine/platform/JniNativeInterface.h"
#endif

namespace engine {
namespace {

// The parameter kind that a NativeValue alternative stands for.
char kindOf(const NativeValue& value) {
  if (std::holds_alternative<bool>(value)) return 'Z';
  if (std::holds_alternative<int32_t>(value)) return 'I';
  if (std::holds_alternative<float>(value)) return 'F';
  return 0;
}

}  // namespace

NativeInterface& nativeInterface() {
#if defined(BJ_HAVE_JNI)
  // A Java VM that loaded the library is the real host; without one the registry stands in.
  if (NativeInterface* java = javaNativeInterface()) return *java;
#endif
  return NativeRegistry::instance();
}

bool argsMatchSignature(const std::string& signature, const NativeArgs& args) {
  if (signature.empty() || signature[0] != '(') return false;
  const std::string::size_type close = signature.find(')');
  if (close == std::string::npos) return false;
  const std::string params = signature.substr(1, close - 1);
  if (params.size() != args.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (params[i] != kindOf(args[i])) return false;
  }
  return true;
}

char signatureReturnKind(const std::string& signature) {
  const std::string::size_type close = signature.find(')');
  if (signature.empty() || signature[0] != '(' || close == std::string::npos ||
      close + 2 != signature.size()) {
    return 0;
  }
  return signature[close + 1];
}

}  // namespace engine
