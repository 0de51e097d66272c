/*
 * Holds parsed armatures by name and, for each file path, the names that file brought.
 * addArmatureFile either fills both maps or marks the path as failed; the lookups then work from
 * memory alone. The data is const and shared, so dropping an entry leaves those who hold it
 * unaffected.
 */
#include "engine/anim/ArmatureRegistry.h"

#include <algorithm>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

ArmatureRegistry& ArmatureRegistry::instance() {
  static ArmatureRegistry registry;
  return registry;
}

bool ArmatureRegistry::addArmatureFile(const std::string& path) {
  if (files_.count(path)) return true;
  // A failed path is neither read nor logged again until removeAll.
  if (failedFiles_.count(path)) return false;
  std::string text;
  ArmatureFileData file;
  if (!FileUtils::instance().getData(path, text)) {
    reportContentMiss("armature file", path);
    failedFiles_.insert(path);
    return false;
  }
  if (!parseArmatureFile(text, path, file)) {
    failedFiles_.insert(path);
    return false;
  }
  // Creates the entry even when the file has no armatures, so the next call finds the path and
  // returns early.
  std::vector<std::string>& names = files_[path];
  for (ArmatureData& a : file.armatures) {
    names.push_back(a.name);
    Entry e;
    e.fps = file.fps;
    // Copied before the move below, which takes the name along with the rest of the armature.
    std::string name = a.name;
    e.data = std::make_shared<const ArmatureData>(std::move(a));
    armatures_[name] = e;
  }
  return true;
}

bool ArmatureRegistry::hasArmature(const std::string& name) const {
  return armatures_.count(name) != 0;
}

std::shared_ptr<const ArmatureData> ArmatureRegistry::findArmature(const std::string& name) const {
  auto it = armatures_.find(name);
  return it == armatures_.end() ? nullptr : it->second.data;
}

float ArmatureRegistry::fpsOf(const std::string& name) const {
  auto it = armatures_.find(name);
  return it == armatures_.end() ? 60.f : it->second.fps;
}

// The linear search keeps the order of first appearance: pictures a, b, a give a, b.
std::vector<std::string> ArmatureRegistry::picturesOf(const std::string& path) const {
  std::vector<std::string> out;
  auto file = files_.find(path);
  if (file == files_.end()) return out;
  for (const std::string& name : file->second) {
    std::shared_ptr<const ArmatureData> data = findArmature(name);
    if (!data) continue;
    for (const BoneData& bone : data->bones)
      for (const DisplayData& display : bone.displays)
        if (std::find(out.begin(), out.end(), display.picture) == out.end())
          out.push_back(display.picture);
  }
  return out;
}

// Failed paths are forgotten too, so they can be tried again.
void ArmatureRegistry::removeAll() {
  armatures_.clear();
  files_.clear();
  failedFiles_.clear();
}

}  // namespace engine
