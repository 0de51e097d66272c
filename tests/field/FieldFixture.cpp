#include "FieldFixture.h"

#include <memory>

#include "Classes/DataSingletons.h"
#include "Classes/GameBubbleData.h"
#include "Classes/GlobalData.h"
#include "Classes/UpData.h"
#include "Classes/underDataLayer.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/physics/ShapeCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/TextureCache.h"

namespace fieldtest {

void FieldTest::SetUp() {
  destroyDataSingletons(nullptr);
  engine::Director::instance().reset();
  engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  engine::FileUtils::instance().setSearchPaths(
      {testsupport::matchLevelsDir(), testsupport::contentDir()});
  ASSERT_TRUE(engine::SettingsStore::instance().open(dir.file("store/settings.db")));
  engine::AudioEngine::shutdown();
  engine::clearContentMisses();
  useScreen(engine::Size(720, 1280));
  loadCatalogues();
  srand48(7);
}

void FieldTest::TearDown() {
  // Strict content: nothing these tests touch may ask for content that is not there.
  EXPECT_EQ(contentMisses(), "");
  engine::Director::instance().reset();
  engine::ReleasePool::instance().drain();
  engine::ShapeCache::instance().removeAllShapes();
  engine::ArmatureRegistry::instance().removeAll();
  destroyDataSingletons(nullptr);
  engine::SettingsStore::instance().close();
  engine::FileUtils::instance().setSearchPaths({});
  engine::AudioEngine::shutdown();
  engine::setLogSink(nullptr);
}

void FieldTest::useScreen(engine::Size frame) {
  auto view = std::make_unique<engine::View>(frame);
  bool tall = static_cast<double>(frame.height) / frame.width > 1.6;
  view->setDesignResolutionSize(720, 1280, tall ? engine::ResolutionPolicy::FixedWidth
                                                : engine::ResolutionPolicy::FixedHeight);
  engine::Director::instance().setView(std::move(view));
  GlobalData* g = GlobalData::sharedGlobalData();
  g->designWidth = 720.f;
  g->centerContent = !tall;
}

void FieldTest::loadCatalogues() {
  GameBubbleData::SharedBubbleDate()->initData();
  UpData::SharedUpDate()->initData();
  underDataLayer::SharedDownDate()->initData();
  GameBubbleData::registerArmatureFiles();
  // The loading screen hands every armature file of the catalogues to the armature player.
  for (const std::string& file : GameBubbleData::armatureFilesToRegister())
    engine::ArmatureRegistry::instance().addArmatureFile(file);
  for (const char* file : {"MaoQiu/maoqiu_hong/maoqiu_hong.ExportJson",
                           "MaoQiu/maoqiu_huang/maoqiu_huang.ExportJson",
                           "MaoQiu/maoqiu_lan/maoqiu_lan.ExportJson",
                           "Skill/fireball/fireball.ExportJson", "Skill/zhadan/zhadan.ExportJson",
                           "Skill/caiqiu/caiqiu.ExportJson", "Skill/tube/tube.ExportJson",
                           "Skill/tube1/tube1.ExportJson", "Skill/shandianEnd/shandianEnd.ExportJson",
                           "Skill/glowEnd/glowEnd.ExportJson", "lightball/lightball.ExportJson",
                           "coin/coin.ExportJson"})
    engine::ArmatureRegistry::instance().addArmatureFile(file);
}

void FieldTest::ticks(int n) {
  for (int i = 0; i < n; ++i) engine::Director::instance().tick(1.f / 60.f);
}

int FieldTest::countLogged(const std::string& part) const {
  int n = 0;
  for (const std::string& line : logLines) {
    if (line.find(part) != std::string::npos) ++n;
  }
  return n;
}

std::string FieldTest::contentMisses() const {
  std::string out;
  for (const engine::ContentMiss& m : engine::contentMisses()) out += m.kind + " " + m.name + "\n";
  return out;
}

}  // namespace fieldtest
