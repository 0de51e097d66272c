#pragma once
// The desktop's native-interface facility: a registry of static methods keyed by class path,
// name and signature. The desktop program registers its stand-ins for the host activity's
// methods; tests register recorders. A look-up with any other name or signature finds nothing.

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/platform/NativeInterface.h"

namespace engine {

class NativeRegistry : public NativeInterface {
 public:
  /// A registered method: receives the arguments (already checked against the signature) and
  /// returns its result (bool for "Z", int32_t for "I", float for "F", anything for "V").
  using Method = std::function<NativeValue(const NativeArgs& args)>;

  /// The registry that nativeInterface() returns on the desktop.
  static NativeRegistry& instance();

  /// Adds a method, replacing one with the same class, name and signature. A signature that is
  /// malformed is refused (logged); returns whether the method was registered.
  bool registerStaticMethod(const std::string& classPath, const std::string& name,
                            const std::string& signature, Method method);
  void unregisterStaticMethod(const std::string& classPath, const std::string& name,
                              const std::string& signature);
  /// Forgets every method (tests start from an empty registry).
  void clear() { methods_.clear(); }
  bool hasStaticMethod(const std::string& classPath, const std::string& name,
                       const std::string& signature) const;

  StaticMethod findStaticMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature) override;
  NativeValue callStatic(const StaticMethod& method, const NativeArgs& args) override;

 private:
  using Key = std::tuple<std::string, std::string, std::string>;
  struct Entry {
    Key key;
    Method method;
  };
  std::map<Key, Entry> methods_;
};

}  // namespace engine
