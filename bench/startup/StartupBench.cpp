// Start-up costs, headless (null renderer; pictures are still decoded by the texture cache):
//   launch - from the application's launch call to the first frame of an interactive welcome
//            screen (the menu scene's loading screen has given way to it);
//   level  - from tapping a level on the map to the match's first frame, and on to its first
//            playable frame (opening scroll over, launcher up), taps speeding the opening.
// Each frame runs 1/60 s of game time; "work_ms" sums the CPU time of the launch call and of
// the frames on the way, while "frames" counts those frames: the screens' own timed delays
// (loading screens, the opening scroll) are time a player waits, not work the device does.
// Run from an optimised build: build/release/bench/startup_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Classes/AppDelegate.h"
#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/LoadLevelLayer.h"
#include "Classes/ScrollLevelLayer.h"
#include "Classes/UserData.h"
#include "Classes/Welcome.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/majorScene.h"
#include "Classes/shiftLayer.h"
#include "engine/backend/NullRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/services/TextureCache.h"
#include "session/Session.h"
#include "support/BenchSession.h"

namespace fs = std::filesystem;

namespace {

constexpr float kTick = 1.f / 60.f;
constexpr int kMaxFrames = 20000;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

/// A fresh process state: no data singletons, an empty texture cache, a new settings store (a
/// first launch), a 720 x 1280 view and no host activity behind the bridge.
struct Device {
  Device() {
    store = fs::temp_directory_path() / "bubblejar-startup-bench";
    fs::remove_all(store);
    bench::startBenchSession(store);
    engine::Director& d = engine::Director::instance();
    d.setRenderer(&renderer);
    d.setView(std::make_unique<engine::View>(engine::Size(720, 1280)));
  }
  ~Device() {
    session::tearDown();
    engine::TextureCache::instance().removeAllTextures();
  }
  engine::NullRenderer renderer;
  fs::path store;
};

template <class Layer>
Layer* runningLayer(int tag) {
  engine::Scene* s = engine::Director::instance().getRunningScene();
  return s ? dynamic_cast<Layer*>(s->getChildByTag(tag)) : nullptr;
}

bool welcomeInteractive() {
  majorScene* menu = runningLayer<majorScene>(majorScene::kTag);
  return menu && menu->isLoaded() && menu->getWelcome() && menu->getWelcome()->isRunning();
}

bool levelMapShown() {
  majorScene* menu = runningLayer<majorScene>(majorScene::kTag);
  return menu && menu->isLoaded() && menu->getLevelMap() && menu->getLevelMap()->isRunning();
}

atlasMapLayer* playfield() {
  BubbleGameScene* game = runningLayer<BubbleGameScene>(BubbleGameScene::kTag);
  return game && game->hudLayer ? game->hudLayer->playfield : nullptr;
}

bool matchPlayable() {
  atlasMapLayer* f = playfield();
  return f && f->fieldReady && !f->getShiftLayer()->scrolling && !f->launcherBusy;
}

/// The loading screen between the map and a match is on stage.
bool loadingScreenShown() {
  engine::Scene* s = engine::Director::instance().getRunningScene();
  if (!s) return false;
  for (engine::Node* child : s->getChildren())
    if (dynamic_cast<LoadLevelLayer*>(child)) return true;
  return false;
}

/// Ticks until `done`, adding each frame's CPU time to `workMs` (and, for the frames that
/// begin with the loading screen on stage, to `*loadingMs`); returns the frames run.
int tickUntil(const std::function<bool()>& done, double& workMs, bool tapping = false,
              double* loadingMs = nullptr) {
  int frames = 0;
  while (!done() && frames < kMaxFrames) {
    if (tapping && frames % 30 == 0) {
      engine::Director::instance().queueTouchBegan(0, engine::Vec2(360.f, 640.f));
      engine::Director::instance().queueTouchEnded(0, engine::Vec2(360.f, 640.f));
    }
    const bool loading = loadingMs && loadingScreenShown();
    auto t0 = Clock::now();
    engine::Director::instance().tick(kTick);
    const double ms = msSince(t0);
    workMs += ms;
    if (loading) *loadingMs += ms;
    ++frames;
  }
  return frames;
}

void BM_StartupLaunchToWelcome(benchmark::State& state) {
  double workMs = 0.0, firstMs = -1.0;
  int frames = 0;
  for (auto _ : state) {
    Device device;
    AppDelegate app;
    double ms = 0.0;
    auto t0 = Clock::now();
    app.applicationDidFinishLaunching();
    ms += msSince(t0);
    frames = tickUntil(welcomeInteractive, ms);
    state.SetIterationTime(ms / 1000.0);
    if (firstMs < 0.0) firstMs = ms;
    workMs += ms;
  }
  state.counters["work_ms"] = workMs / static_cast<double>(state.iterations());
  state.counters["first_work_ms"] = firstMs;
  state.counters["frames"] = frames;
}

/// From the tap on level `range(0)` of the map (opened at start-up in map mode).
void BM_StartupLevelTapToPlayable(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double toMatch = 0.0, toPlayable = 0.0, inLoading = 0.0;
  int matchFrames = 0, playableFrames = 0;
  for (auto _ : state) {
    Device device;
    AppDelegate app;
    app.applicationDidFinishLaunching();
    engine::Director::instance().replaceScene(majorScene::scene(majorScene::kModeLevelMap));
    double unused = 0.0;
    tickUntil(levelMapShown, unused);

    double ms = 0.0;
    auto t0 = Clock::now();
    UserData::sharedUserData()->setCurrentLevel(level);
    majorScene* menu = runningLayer<majorScene>(majorScene::kTag);
    if (menu && menu->getLevelMap()) menu->getLevelMap()->jumptoScene(nullptr);
    ms += msSince(t0);
    matchFrames = tickUntil([] { return playfield() != nullptr; }, ms, false, &inLoading);
    toMatch += ms;
    playableFrames = matchFrames + tickUntil(matchPlayable, ms, true);
    toPlayable += ms;
    state.SetIterationTime(ms / 1000.0);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["to_first_match_frame_work_ms"] = toMatch / n;
  state.counters["to_playable_work_ms"] = toPlayable / n;
  // Of the work to the first match frame, what the loading screen's frames did (it reads the
  // match's pictures while it waits).
  state.counters["loading_screen_work_ms"] = inLoading / n;
  state.counters["frames_to_match"] = matchFrames;
  state.counters["frames_to_playable"] = playableFrames;
}

}  // namespace

BENCHMARK(BM_StartupLaunchToWelcome)->UseManualTime()->Iterations(10)
    ->Unit(benchmark::kMillisecond);
// Level 12 is the largest real level; 9200 fills all 200 rows (bench/fixtures).
BENCHMARK(BM_StartupLevelTapToPlayable)->ArgName("level")->Arg(1)->Arg(12)->Arg(9200)
    ->UseManualTime()
    ->Iterations(5)->Unit(benchmark::kMillisecond);
