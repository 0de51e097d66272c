#include "engine/anim/ArmatureRegistry.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

ArmatureRegistry& ArmatureRegistry::instance() {
  static ArmatureRegistry registry;
  return registry;
}

bool ArmatureRegistry::addArmatureFile(const std::string& path) {
  if (files_.count(path)) return true;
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
  for (ArmatureData& a : file.armatures) {
    Entry e;
    e.fps = file.fps;
    std::string name = a.name;
    e.data = std::make_shared<const ArmatureData>(std::move(a));
    armatures_[name] = e;
  }
  files_.insert(path);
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

void ArmatureRegistry::removeAll() {
  armatures_.clear();
  files_.clear();
  failedFiles_.clear();
}

}  // namespace engine
