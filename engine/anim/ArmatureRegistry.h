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
  /// Every picture the armatures of a registered file can show (each display of each bone,
  /// once, in file order); none for a file not registered. Reading them into the texture cache
  /// beforehand lets one of these armatures be built without reading a file.
  std::vector<std::string> picturesOf(const std::string& path) const;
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
