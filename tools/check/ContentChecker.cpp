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

namespace {

// While it lives, the engine's files come from `dir` alone and the game's loaders start
// empty; the loaders' own log lines would repeat what is reported, the last one is kept for
// the parsers' places.
class ContentFolderInUse {
 public:
  ContentFolderInUse(const std::string& dir, CheckContext& c)
      : savedPaths_(engine::FileUtils::instance().getSearchPaths()) {
    engine::FileUtils::instance().setSearchPaths({dir});
    resetLoaders();
    c.dir = dir;
    engine::setLogSink([&c](const std::string& line) { c.lastLog = line; });
  }
  ~ContentFolderInUse() {
    engine::setLogSink(nullptr);
    resetLoaders();
    engine::FileUtils::instance().setSearchPaths(savedPaths_);
  }
  ContentFolderInUse(const ContentFolderInUse&) = delete;
  ContentFolderInUse& operator=(const ContentFolderInUse&) = delete;

 private:
  std::vector<std::string> savedPaths_;
};

}  // namespace

std::vector<Problem> checkContent(const std::string& dir) {
  CheckContext c;
  {
    ContentFolderInUse folder(dir, c);
    checkCatalogues(c);
    checkLevels(c);
    checkConfiguration(c);
    checkSounds(c);
    checkArmatures(c);
    checkLayouts(c);
    checkShapes(c);
    checkFixedPictures(c);
  }
  return c.problems;
}

LevelRules::LevelRules(const std::string& dir) : catalogues_(std::make_unique<CheckContext>()) {
  {
    ContentFolderInUse folder(dir, *catalogues_);
    checkCatalogues(*catalogues_);
  }
  catalogueProblems_.swap(catalogues_->problems);
}

LevelRules::~LevelRules() = default;

std::vector<Problem> LevelRules::check(int level, const std::string& levelText) const {
  CheckContext c = *catalogues_;
  checkLevel(c, level, "Level/Level_" + std::to_string(level) + ".json", levelText);
  return c.problems;
}

}  // namespace contentcheck
