// A steady match frame allocates no memory: the field at rest, the launcher idle and a finger
// held above it (so the aim line tests its dots every frame). This program counts every
// operator new, so it is a suite of its own.
#include <gtest/gtest.h>

#include <memory>

#include "Classes/BubbleGameScene.h"
#include "Classes/DataSingletons.h"
#include "Classes/GameBubbleData.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/UpData.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "Classes/underDataLayer.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "support/CountedNew.h"
#include "support/TestSupport.h"

namespace {

// Brings up a full match without a window system, lets it settle with a finger held down, then
// counts the allocations of 300 further frames. The singletons and the screen have to be ready
// before the scene is built, and runningField then walks from the running scene to the playfield.
// That walk checks no pointer, so it may be called only while a match scene is running.
atlasMapLayer* runningField() {
  engine::Scene* s = engine::Director::instance().getRunningScene();
  auto* game = static_cast<BubbleGameScene*>(s->getChildByTag(BubbleGameScene::kTag));
  return game->hudLayer->playfield;
}

TEST(SteadyMatchFrameTest, AnAimedIdleMatchRunsFramesWithoutAllocating) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator is not counted";
#endif
  testsupport::TempDir dir;
  engine::setLogSink([](const std::string&) {});
  ASSERT_TRUE(engine::SettingsStore::instance().open(dir.file("settings.db")));
  engine::FileUtils::instance().setSearchPaths({testsupport::contentDir()});
  engine::Director& d = engine::Director::instance();
  d.reset();
  auto view = std::make_unique<engine::View>(engine::Size(720, 1280));
  view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
  d.setView(std::move(view));
  GlobalData::sharedGlobalData();
  GameBubbleData::SharedBubbleDate()->initData();
  UpData::SharedUpDate()->initData();
  underDataLayer::SharedDownDate()->initData();
  for (const std::string& f : GameBubbleData::armatureFilesToRegister())
    engine::ArmatureRegistry::instance().addArmatureFile(f);
  UserData::sharedUserData()->setCurrentLevel(12);  // gems, big bubbles, 18 rows
  d.runWithScene(BubbleGameScene::scene());
  atlasMapLayer* field = runningField();
  // Waits at most 900 frames, 15 seconds of game time, for the opening to finish. The cap turns a
  // field that never settles into a failed assertion instead of an endless loop.
  for (int i = 0; i < 900 && !(field->fieldReady && !field->getShiftLayer()->scrolling &&
                               !field->launcherBusy);
       ++i)
    d.tick(1.f / 60.f);
  ASSERT_TRUE(field->fieldReady);
  engine::Vec2 p = field->getReadyPos(1);
  // The touch is never released, so the launcher stays in its aiming state for the whole
  // measurement.
  d.queueTouchBegan(0, engine::Vec2(p.x + 60.f, p.y + 300.f));
  // Two seconds of warm-up let one-time allocations, such as the first growth of a container,
  // happen before the count starts.
  for (int i = 0; i < 120; ++i) d.tick(1.f / 60.f);

  long before = testsupport::engineThreadAllocations();
  for (int i = 0; i < 300; ++i) d.tick(1.f / 60.f);
  EXPECT_EQ(testsupport::engineThreadAllocations() - before, 0);

  // The scene goes first, while the registry and the data singletons it uses still exist.
  d.reset();
  engine::ArmatureRegistry::instance().removeAll();
  destroyDataSingletons(nullptr);
  engine::SettingsStore::instance().close();
  engine::AudioEngine::shutdown();
  engine::setLogSink(nullptr);
}

}  // namespace
