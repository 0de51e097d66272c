#include "ContentChecker.h"

#include "CheckContext.h"
#include "Classes/GameBubbleData.h"
#include "Classes/UiConfig.h"
#include "Classes/UpData.h"
#include "Classes/planeData.h"
#include "Classes/planeMapData.h"
#include "Classes/underDataLayer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace contentcheck {

namespace {

// The game's loaders are process-wide singletons that load once; each check starts afresh.
void resetLoaders() {
  GameBubbleData::destroyInstance();
  UpData::destroyInstance();
  underDataLayer::destroyInstance();
  planeMapData::destroyInstance();
  planeData::destroyInstance();
  UiConfig::destroyInstance();
}

}  // namespace

std::string describe(const Problem& p) {
  std::string s = p.file;
  if (!p.place.empty()) s += ": " + p.place;
  return s + ": " + p.message;
}

std::vector<Problem> checkContent(const std::string& dir) {
  engine::FileUtils& files = engine::FileUtils::instance();
  const std::vector<std::string> savedPaths = files.getSearchPaths();
  files.setSearchPaths({dir});
  resetLoaders();

  CheckContext c;
  c.dir = dir;
  // The loaders' own lines would repeat what is reported; the last one is kept for parsers.
  engine::setLogSink([&c](const std::string& line) { c.lastLog = line; });
  checkCatalogues(c);
  checkLevels(c);
  checkConfiguration(c);
  checkSounds(c);
  checkArmatures(c);
  checkLayouts(c);
  checkShapes(c);
  checkFixedPictures(c);

  engine::setLogSink(nullptr);
  resetLoaders();
  files.setSearchPaths(savedPaths);
  return c.problems;
}

}  // namespace contentcheck
