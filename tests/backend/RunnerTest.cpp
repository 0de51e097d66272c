// The desktop runner: frames, screenshots, and window input turned into touches and the back
// key (SDL's dummy video driver stands in for a display).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/backend/Runner.h"
#include "engine/backend/WindowRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/demo/DemoScene.h"
#include "engine/services/Clock.h"
#include "engine/services/Texture.h"
#include "engine/services/TextureCache.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// Records what reaches the scene.
class RecordingLayer : public Layer {
 public:
  static RecordingLayer* create() {
    auto* l = new RecordingLayer;
    l->autorelease();
    l->setTouchEnabled(true);
    l->setKeypadEnabled(true);
    return l;
  }
  bool onTouchBegan(Touch* t) override {
    events.push_back({'b', t->getId(), t->getLocation()});
    return true;
  }
  void onTouchMoved(Touch* t) override { events.push_back({'m', t->getId(), t->getLocation()}); }
  void onTouchEnded(Touch* t) override { events.push_back({'e', t->getId(), t->getLocation()}); }
  void keyBackClicked() override { ++backKeys; }

  struct Event {
    char kind;
    int id;
    Vec2 at;
  };
  std::vector<Event> events;
  int backKeys = 0;
};

class TestApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    ++launches;
    Director& d = Director::instance();
    Size frame = d.getView()->getFrameSize();
    bool tall = double(frame.height) / double(frame.width) > 1.6;
    d.getView()->setDesignResolutionSize(
        720, 1280, tall ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight);
    Scene* scene = Scene::create();
    layer = RecordingLayer::create();
    scene->addChild(layer.get());
    d.runWithScene(scene);
    if (onLaunch) onLaunch();
    return accept;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

  bool accept = true;
  int launches = 0;
  RefPtr<RecordingLayer> layer;  // kept: the runner ends the scene before the checks
  void (*onLaunch)() = nullptr;
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::instance().reset(); }
  void TearDown() override {
    Director::instance().reset();
    TextureCache::instance().removeAllTextures();
  }
};

TEST_F(RunnerTest, HeadlessRunsTheRequestedFramesAfterLaunching) {
  TestApp app;
  RunOptions o;
  o.backend = Backend::Null;
  o.frames = 7;
  std::string error;
  unsigned long before = Director::instance().getFrameCount();
  EXPECT_EQ(run(app, o, error), kRunOk) << error;
  EXPECT_EQ(app.launches, 1);
  EXPECT_EQ(Director::instance().getFrameCount() - before, 7u);
}

// Fixed frames outrun real time: the clock the game paces sounds by must follow the frames,
// and a clock a test installed stays in charge.
TEST_F(RunnerTest, FixedFramesDriveTheClockUnlessACallerDoes) {
  TestApp app;
  RunOptions o;
  o.backend = Backend::Null;
  std::vector<int64_t> seen;
  o.beforeFrame = [&seen](int frame) {
    seen.push_back(currentTimeMillis());
    return frame < 120;
  };
  std::string error;
  ASSERT_EQ(run(app, o, error), kRunOk) << error;
  ASSERT_EQ(seen.size(), 121u);
  EXPECT_EQ(seen[60] - seen[0], 1000);
  EXPECT_EQ(seen[120] - seen[0], 2000);
  EXPECT_FALSE(hasClockSource());

  setClockSource([] { return int64_t(42); });
  seen.clear();
  ASSERT_EQ(run(app, o, error), kRunOk) << error;
  EXPECT_EQ(seen.back(), 42);
  EXPECT_TRUE(hasClockSource());
  setClockSource(nullptr);
}

TEST_F(RunnerTest, OffscreenScreenshotHasTheFrameSize) {
  testsupport::TempDir dir;
  TestApp app;
  RunOptions o;
  o.backend = Backend::Offscreen;
  o.frameSize = Size(800, 1280);
  o.frames = 2;
  o.screenshot = dir.file("shot.png");
  std::string error;
  ASSERT_EQ(run(app, o, error), kRunOk) << error;
  Texture* shot = TextureCache::instance().addImage(o.screenshot);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->pixelWidth(), 800);
  EXPECT_EQ(shot->pixelHeight(), 1280);
}

TEST_F(RunnerTest, FailuresAreReportedNotHidden) {
  std::string error;
  TestApp declines;
  declines.accept = false;
  RunOptions o;
  o.backend = Backend::Null;
  EXPECT_EQ(run(declines, o, error), kRunFailed);

  TestApp app;
  o.screenshot = "/tmp/never.png";
  EXPECT_EQ(run(app, o, error), kRunFailed);
  EXPECT_NE(error.find("off-screen"), std::string::npos) << error;
}

TEST(FrameDelta, IsClampedToATenthOfASecond) {
  struct Case { double measured; float given; } cases[] = {
      {1.0 / 60, 1.f / 60}, {0.1, 0.1f}, {0.35, 0.1f}, {30.0, 0.1f}, {-0.01, 0.f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(clampFrameDelta(c.measured), c.given) << c.measured;
}

// The mouse is finger 0, its screen y turned into design y up; Escape and Backspace are the
// back key.
TEST_F(RunnerTest, WindowMouseAndKeysArriveAsTouchesAndBackKeys) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  TestApp app;
  app.onLaunch = [] {
    int w = 0, h = 0;
    SDL_Window* any = nullptr;
    for (Uint32 id = 1; id < 16 && !any; ++id) any = SDL_GetWindowFromID(id);
    SDL_GetWindowSize(any, &w, &h);
    auto button = [&](Uint32 type, int x, int y) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
    };
    auto motion = [&](int x, int y) {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.x = x;
      e.motion.y = y;
      SDL_PushEvent(&e);
    };
    auto key = [](SDL_Keycode k) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = k;
      SDL_PushEvent(&e);
    };
    motion(w / 2, h / 2);  // no button down: not a touch
    button(SDL_MOUSEBUTTONDOWN, w / 2, h / 4);
    motion(w / 2, h / 2);
    button(SDL_MOUSEBUTTONUP, w / 2, h / 2);
    key(SDLK_ESCAPE);
    key(SDLK_BACKSPACE);
    key(SDLK_a);
  };
  RunOptions o;
  o.backend = Backend::Window;
  o.frames = 3;
  o.silent = true;
  std::string error;
  ASSERT_EQ(run(app, o, error), kRunOk) << error;
  unsetenv("SDL_VIDEODRIVER");

  ASSERT_EQ(app.layer->events.size(), 3u);
  const auto& ev = app.layer->events;
  EXPECT_EQ(ev[0].kind, 'b');
  EXPECT_EQ(ev[1].kind, 'm');
  EXPECT_EQ(ev[2].kind, 'e');
  for (const auto& e : ev) EXPECT_EQ(e.id, 0);
  // A quarter down from the top of a 720x1280 screen is 960 points up; the middle is 640.
  EXPECT_NEAR(ev[0].at.x, 360, 4);
  EXPECT_NEAR(ev[0].at.y, 960, 4);
  EXPECT_NEAR(ev[2].at.y, 640, 4);
  EXPECT_EQ(app.layer->backKeys, 2);
}

}  // namespace

namespace {

// A window of another shape than the design keeps the design's aspect, centred between bars,
// and mouse positions are mapped back through the bars.
TEST(WindowRendererTest, DesignAreaIsLetterboxedAndInputMappedBack) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto window = WindowRenderer::create("test", Size(800, 400), Size(720, 1280), error);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(window) << error;
  int w = 0, h = 0;
  SDL_GetWindowSize(window->window(), &w, &h);
  ASSERT_EQ(w, 800);  // fits SDL's dummy 1024x768 desktop
  ASSERT_EQ(h, 400);
  SDL_FRect area = window->designArea();
  EXPECT_FLOAT_EQ(area.h, 400);
  EXPECT_FLOAT_EQ(area.w, 720.f * 400 / 1280);
  EXPECT_FLOAT_EQ(area.x, (800 - area.w) / 2);
  EXPECT_FLOAT_EQ(area.y, 0);
  // The window's centre is the frame's centre; the left edge of the design area is x = 0.
  Vec2 centre = window->windowToFrame(400, 200, Size(720, 1280));
  EXPECT_NEAR(centre.x, 360, 1);
  EXPECT_NEAR(centre.y, 640, 1);
  EXPECT_NEAR(window->windowToFrame(int(area.x), 0, Size(720, 1280)).x, 0, 2);
}

}  // namespace

namespace {

// The demo picks the policy the way the game does; exactly 1.6 keeps the height.
TEST(DemoApplicationTest, PolicyFollowsTheScreenShape) {
  struct Case { Size frame; Size win; } cases[] = {
      {{720, 1280}, {720, 1280}},  {{800, 1280}, {800, 1280}},  {{1080, 1920}, {720, 1280}},
      {{1080, 2400}, {720, 1600}}, {{1200, 1920}, {800, 1280}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame.width);
    Director::instance().reset();
    demo::DemoApplication app;
    RunOptions o;
    o.backend = Backend::Null;
    o.frameSize = c.frame;
    o.frames = 1;
    std::string error;
    ASSERT_EQ(run(app, o, error), kRunOk) << error;
    EXPECT_EQ(Director::instance().getWinSize(), c.win);
  }
  Director::instance().reset();
  TextureCache::instance().removeAllTextures();
}

}  // namespace
