// The application's start-up: the resolution policy by screen shape, the first-run volume
// settings, background and foreground, and the teardown.
#include <gtest/gtest.h>

#include <memory>

#include "Classes/AppDelegate.h"
#include "Classes/GlobalData.h"
#include "FieldFixture.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/physics/ShapeCache.h"
#include "engine/services/SettingsStore.h"

namespace {

class StartUpTest : public fieldtest::FieldTest {
 protected:
  /// A bare view of `frame` pixels, as the platform installs it before the launch.
  void bareScreen(engine::Size frame) {
    engine::Director::instance().setView(std::make_unique<engine::View>(frame));
    GlobalData* g = GlobalData::sharedGlobalData();
    // GlobalData outlives a single case, so the values a launch sets are cleared here; a launch
    // that failed to set them would otherwise pass on those of the case before.
    g->designWidth = 0.f;
    g->centerContent = false;
    g->resolutionPolicy = 0;
  }
  engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
};

TEST_F(StartUpTest, TheResolutionPolicyFollowsTheScreenShape) {
  // The shape is height over width: up to 1.6 the height is fixed at 1280, above it the width at
  // 720. The free side follows from the frame: 1288 * 720 / 800 = 1159.2, and 1536 * 1280 / 2048 =
  // 960.
  struct Case {
    float w, h;
    engine::ResolutionPolicy policy;
    int recorded;
    bool sideBars;
    engine::Size window;
  } cases[] = {
      {800, 1280, engine::ResolutionPolicy::FixedHeight, 3, true, {800, 1280}},    // exactly 1.6
      {800, 1288, engine::ResolutionPolicy::FixedWidth, 4, false, {720, 1159.2f}},  // 1.61
      {720, 1280, engine::ResolutionPolicy::FixedWidth, 4, false, {720, 1280}},
      {1536, 2048, engine::ResolutionPolicy::FixedHeight, 3, true, {960, 1280}},
  };
  for (const Case& c : cases) {
    bareScreen(engine::Size(c.w, c.h));
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director& d = engine::Director::instance();
    GlobalData* g = GlobalData::sharedGlobalData();
    EXPECT_EQ(d.getView()->getPolicy(), c.policy) << c.w << "x" << c.h;
    EXPECT_EQ(g->resolutionPolicy, c.recorded) << c.w << "x" << c.h;
    EXPECT_EQ(g->centerContent, c.sideBars) << c.w << "x" << c.h;
    // Just the screens with side bars are held to a recorded design width, that of the play strip.
    if (c.sideBars) {
      EXPECT_EQ(g->designWidth, 720.f);
    }
    EXPECT_NEAR(d.getWinSize().width, c.window.width, 0.1f) << c.w << "x" << c.h;
    EXPECT_NEAR(d.getWinSize().height, c.window.height, 0.1f) << c.w << "x" << c.h;
    EXPECT_NE(d.getRunningScene(), nullptr);
    // The scene goes while the application is still alive, because the application's destructor at
    // the end of the loop body empties the shared data objects.
    d.reset();
  }
}

TEST_F(StartUpTest, VolumesAreSeededOnTheFirstLaunchOnly) {
  {
    bareScreen(engine::Size(720, 1280));
    AppDelegate app;
    app.applicationDidFinishLaunching();
  }
  // The first launch leaves this flag in the store, and the second launch below finds it there.
  EXPECT_TRUE(store().getBoolForKey("FIRST_TIME_VALUE"));
  EXPECT_EQ(store().getFloatForKey("SOUND_VOLUME_PERCENT"), 50.f);
  EXPECT_EQ(store().getFloatForKey("MUSIC_VOLUME_PERCENT"), 50.f);

  // Two values that differ from 50 and from each other, so that seeding again or mixing up the two
  // keys would show.
  store().setFloatForKey("SOUND_VOLUME_PERCENT", 20.f);
  store().setFloatForKey("MUSIC_VOLUME_PERCENT", 70.f);
  engine::Director::instance().reset();
  bareScreen(engine::Size(720, 1280));
  // The first application was destroyed with its block; this one launches on the same store, as a
  // second run of the program would.
  AppDelegate again;
  again.applicationDidFinishLaunching();
  EXPECT_EQ(store().getFloatForKey("SOUND_VOLUME_PERCENT"), 20.f);
  EXPECT_EQ(store().getFloatForKey("MUSIC_VOLUME_PERCENT"), 70.f);
}

TEST_F(StartUpTest, BackgroundStopsTheAnimationAndForegroundRestartsIt) {
  bareScreen(engine::Size(720, 1280));
  AppDelegate app;
  app.applicationDidFinishLaunching();
  app.applicationDidEnterBackground();
  // The flag is checked after both calls, so that the true at the end comes from the return to the
  // foreground and not from the launch.
  EXPECT_FALSE(engine::Director::instance().isAnimating());
  app.applicationWillEnterForeground();
  EXPECT_TRUE(engine::Director::instance().isAnimating());
}

TEST_F(StartUpTest, DestroyingTheApplicationEmptiesTheDataObjects) {
  bareScreen(engine::Size(720, 1280));
  {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    engine::Director::instance().tick(1.f / 60.f);
    // Dropping the scene first leaves nothing on the stage that could use the data objects when
    // the application's destructor empties them.
    engine::Director::instance().reset();
    // The first scene is the menu; a match would have loaded the shapes.
    ASSERT_TRUE(engine::ShapeCache::instance().addShapesWithFile("box2d/bubble.plist"));
    // The cache must hold something before the destructor runs, or the zero at the end would prove
    // nothing.
    EXPECT_GT(engine::ShapeCache::instance().shapeCount(), 0);
  }
  EXPECT_FALSE(GlobalData::hasInstance());
  EXPECT_EQ(engine::ShapeCache::instance().shapeCount(), 0);
}

}  // namespace
