// A game session comes up and goes down in one call each way, runs its frame hooks in order,
// and writes a run's recording or says that it could not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GlobalData.h"
#include "Classes/UserData.h"
#include "Classes/majorScene.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/ShapeCache.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "session/FrameHooks.h"
#include "session/GameRun.h"
#include "session/Scenario.h"
#include "session/Session.h"
#include "support/TestSupport.h"

namespace {

constexpr const char* kActivity = "com/vantrelle/MainActivity";

/// What a run leaves behind that the next one must not see.
void expectNothingLeft() {
  EXPECT_EQ(engine::Director::instance().getRunningScene(), nullptr);
  // Asked through hasInstance, because a test below uses sharedGlobalData() itself to bring the
  // object into being.
  EXPECT_FALSE(GlobalData::hasInstance());
  EXPECT_FALSE(UserData::hasInstance());
  EXPECT_FALSE(engine::ArmatureRegistry::instance().hasArmature("coin"));
  EXPECT_EQ(engine::ShapeCache::instance().shapeCount(), 0);
  EXPECT_FALSE(engine::NativeRegistry::instance().hasStaticMethod(kActivity, "callShare", "()V"));
  // The relative name resolves only while the content folder is a search path, so this shows that
  // the paths were reset too.
  EXPECT_FALSE(engine::FileUtils::instance().isFileExist("CSV/Bubble.csv"));
}

// Puts state into the global services first and asserts much of it, so that its absence afterwards
// is the work of tearDown and not of a setup that never took hold.
TEST(SessionTest, TearDownLeavesNothingOfARunBehindAndMayBeRepeated) {
  testsupport::TempDir dir;
  session::Setup setup;
  setup.contentDirs = {testsupport::contentDir()};
  setup.storePath = dir.file("settings.db");
  setup.logSink = [](const std::string&) {};
  ASSERT_TRUE(session::bringUp(setup));
  ASSERT_TRUE(engine::FileUtils::instance().isFileExist("CSV/Bubble.csv"));
  majorScene::loadSharedData();
  ASSERT_TRUE(engine::ArmatureRegistry::instance().hasArmature("coin"));
  ASSERT_TRUE(engine::ShapeCache::instance().addShapesWithFile("box2d/bubble.plist"));
  // Same class, method and signature as expectNothingLeft asks for; a difference in any of them
  // would make that check pass for nothing.
  engine::NativeRegistry::instance().registerStaticMethod(
      kActivity, "callShare", "()V", [](const engine::NativeArgs&) { return engine::NativeValue(); });
  UserData::sharedUserData()->setCurrentLevel(3);
  engine::Director::instance().runWithScene(engine::Scene::create());
  engine::Director::instance().tick(1.f / 60.f);

  session::tearDown();
  expectNothingLeft();
  // No bringUp comes between the two calls, so this one meets a session that is already down.
  session::tearDown();
  expectNothingLeft();
}

TEST(SessionTest, BringUpStartsFromNothingWhateverTheLastRunLeft) {
  testsupport::TempDir dir;
  // The leftovers are made by hand, without a session: a search path, the shared data and a
  // GlobalData object.
  engine::FileUtils::instance().setSearchPaths({testsupport::contentDir()});
  majorScene::loadSharedData();
  GlobalData::sharedGlobalData();
  session::Setup setup;
  // contentDirs stays empty, so the content folder set by hand above must be gone after bringUp
  // for the file check to hold.
  setup.storePath = dir.file("settings.db");
  ASSERT_TRUE(session::bringUp(setup));
  // Checked before tearDown, so the clearing can only be bringUp's.
  expectNothingLeft();
  session::tearDown();
}

/// An application that only puts an empty scene on stage.
class EmptyApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director::instance().runWithScene(engine::Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

/// Runs the empty application headless with `hooks`; the number of frames it ran.
int headlessRun(const session::FrameHooks& hooks) {
  // Declared before the run, so it is destroyed after it and the profile folder outlasts
  // everything that uses it.
  testsupport::TempDir dir;
  session::RunSetup setup;
  setup.profileDir = dir.path();
  session::GameRun run(setup);
  engine::RunOptions options;
  options.backend = engine::Backend::Null;
  EmptyApp app;
  std::string error;
  EXPECT_EQ(run.run(app, options, hooks, error), engine::kRunOk) << error;
  // The count is taken before the locals are destroyed, while the run object still exists.
  return int(engine::Director::instance().getFrameCount());
}

TEST(FrameHooksTest, AHookThatEndsTheRunStopsTheLaterOnesInThatFrame) {
  std::vector<int> first, second;
  // Starts at -1 so that a hook that was never called differs from one called with 0 frames.
  int ran = -1;
  session::FrameHooks hooks;
  // Returning false ends the run. Frames count from 0, so frames 0, 1 and 2 pass and frame 3 is
  // refused. The lists are captured by reference, which holds because headlessRun returns before
  // they go out of scope.
  hooks.beforeEachFrame([&first](int frame) {
    first.push_back(frame);
    return frame < 3;
  });
  hooks.beforeEachFrame([&second](int frame) {
    second.push_back(frame);
    return true;
  });
  hooks.afterRun([&ran](int frames) { ran = frames; });
  headlessRun(hooks);
  EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 3}));
  // Frame 3 is missing here: the first hook had already ended the run when the second one's turn
  // came.
  EXPECT_EQ(second, (std::vector<int>{0, 1, 2}));
  // Frames 0 to 2 ran in full and the refused frame is not counted, which makes 3.
  EXPECT_EQ(ran, 3);
}

TEST(FrameHooksTest, AChainWithoutFrameHooksKeepsTheHeadlessFrameBudget) {
  session::FrameHooks none;
  EXPECT_EQ(headlessRun(none), 60);
  // An afterRun hook alone does not count as a frame hook, so the run still stops by itself at 60.
  session::FrameHooks afterOnly;
  int frames = 0;
  afterOnly.afterRun([&frames](int n) { frames = n; });
  EXPECT_EQ(headlessRun(afterOnly), 60);
  EXPECT_EQ(frames, 60);
}

// The recording holds a single touch at frame 12; the end is not among its events but is passed to
// saveRecording as frame 40. Reading the file back therefore gives two events, the touch and then
// an End at 40.
TEST(RecordingTest, IsWrittenWithItsEndAndReadsBackAsAScenario) {
  testsupport::TempDir dir;
  Scenario recording;
  recording.hasSeed = true;
  recording.seed = 9;
  ScenarioEvent down;
  down.type = ScenarioEventType::Down;
  down.frame = 12;
  down.point = engine::Vec2(360.f, 700.f);
  recording.events.push_back(down);
  std::string error;
  ASSERT_TRUE(session::bringUp({}));
  ASSERT_TRUE(saveRecording(dir.file("run.json"), recording, 40, error)) << error;

  Scenario back;
  ASSERT_TRUE(loadScenario(dir.file("run.json"), back, error)) << error;
  // ASSERT, because the lines below index both events.
  ASSERT_EQ(back.events.size(), 2u);
  EXPECT_EQ(back.events[0].frame, 12);
  EXPECT_EQ(back.events[1].type, ScenarioEventType::End);
  EXPECT_EQ(back.events[1].frame, 40);
  EXPECT_EQ(back.seed, 9);
  session::tearDown();
}

TEST(RecordingTest, ThatCannotBeWrittenSaysWhereAndFails) {
  testsupport::TempDir dir;
  // The folder is never created, so the file cannot be opened for writing.
  const std::string path = dir.file("no-such-folder/run.json");
  std::string error;
  EXPECT_FALSE(saveRecording(path, Scenario(), 10, error));
  // The message quotes the full path as it was passed in, so the caller can show it unchanged.
  EXPECT_EQ(error, "cannot write the recording \"" + path + "\"");
}

}  // namespace
