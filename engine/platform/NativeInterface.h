#pragma once
// The native-interface facility: finds static methods of the host platform's classes by class
// path, name and signature, and calls them.
//
// Class paths use slashes ("com/example/Main"); signatures are in the native interface's own
// notation: "()V", "()Z", "(I)V", "(FI)V" (V void, Z boolean, I 32-bit integer, F float).
// Inside a Java VM (Android, or a desktop VM that loaded the shared library) the facility is the
// VM's real native interface (JniNativeInterface.h); elsewhere it is a registry of static
// methods that the desktop program fills (see NativeRegistry.h). Both are used from the engine
// thread only.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A value crossing the interface: nothing (what a void method returns), a boolean, a 32-bit
/// integer or a float.
using NativeValue = std::variant<std::monostate, bool, int32_t, float>;
using NativeArgs = std::vector<NativeValue>;

/// A method found by findStaticMethod. Empty when the look-up found nothing. Valid until the
/// facility's methods change (use it right after the look-up).
class StaticMethod {
 public:
  StaticMethod() = default;
  explicit StaticMethod(const void* record) : record_(record) {}
  explicit operator bool() const { return record_ != nullptr; }
  const void* record() const { return record_; }

 private:
  const void* record_ = nullptr;
};

class NativeInterface {
 public:
  virtual ~NativeInterface() = default;

  /// Looks a static method up; an empty handle when the class or the method with exactly this
  /// name and signature does not exist (never an error beyond a log line).
  virtual StaticMethod findStaticMethod(const std::string& classPath, const std::string& name,
                                        const std::string& signature) = 0;

  /// Calls a method found by findStaticMethod. `args` must match the signature's parameters
  /// (a mismatch is logged and nothing is called). Returns the method's result: a bool for
  /// "Z", an int32_t for "I", a float for "F", nothing for "V" and for a refused call.
  virtual NativeValue callStatic(const StaticMethod& method, const NativeArgs& args) = 0;
};

/// The facility of this process: the Java VM's native interface when a VM loaded the library,
/// otherwise the registry.
NativeInterface& nativeInterface();

/// True when `args` has exactly the kinds of the signature's parameters, in order.
bool argsMatchSignature(const std::string& signature, const NativeArgs& args);

/// The return kind of a signature with a primitive or void result: the character after ')'
/// ('V', 'Z', 'I', 'F'); 0 when the signature is malformed or returns an object.
char signatureReturnKind(const std::string& signature);

}  // namespace engine
