#pragma once
// The armatures known by name, from the armature files registered so far.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ArmatureData.h"

namespace engine {

class ArmatureRegistry {
 public:
  static ArmatureRegistry& instance();

  /// Registers every armature of the file (a content path). A file already registered is not
  /// read again. A path that cannot be read, or a malformed file, registers nothing and is
  /// logged once. Returns whether the file's armatures are available.
  bool addArmatureFile(const std::string& path);
  bool hasArmature(const std::string& name) const;
  /// The armature's data (kept alive by the returned pointer), or null.
  std::shared_ptr<const ArmatureData> findArmature(const std::string& name) const;
  /// Frames per second of the file the armature came from.
  float fpsOf(const std::string& name) const;
  /// Reads every picture the armatures of a registered file show into the texture cache, so
  /// that building one of them later reads no file. Returns how many pictures are in the cache
  /// afterwards; a file not registered has none.
  int preloadPictures(const std::string& path) const;
  /// Forgets every file and armature (armatures already built keep their data).
  void removeAll();

 private:
  ArmatureRegistry() = default;
  struct Entry {
    std::shared_ptr<const ArmatureData> data;
    float fps = 60.f;
  };
  std::map<std::string, Entry> armatures_;
  /// The armature names each registered file brought.
  std::map<std::string, std::vector<std::string>> files_;
  std::set<std::string> failedFiles_;
};

}  // namespace engine
