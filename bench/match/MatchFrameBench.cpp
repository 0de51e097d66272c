// The match frame on real levels, headless (null renderer): the whole frame (physics step,
// mirroring, scroll, aim line, launcher) with a finger held above the launcher, beside the bare
// Box2D step of the same world. Each reports the median and the worst of its frames.
// Run from an optimised build: build/release/bench/match_bench
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "BubbleGameScene.h"
#include "DataSingletons.h"
#include "GameBubbleData.h"
#include "GameBubbleLayer.h"
#include "GlobalData.h"
#include "UpData.h"
#include "UserData.h"
#include "atlasMapLayer.h"
#include "shiftLayer.h"
#include "underDataLayer.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/NullRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

/// A match of `level` on a 720 x 1280 screen, its launcher up and the field at rest.
struct Match {
  explicit Match(int level) {
    engine::setLogSink([](const std::string&) {});
    store = fs::temp_directory_path() / "bubblejar-match-bench";
    fs::create_directories(store);
    engine::SettingsStore::instance().open((store / "settings.db").string());
    engine::FileUtils::instance().setSearchPaths({BJ_CONTENT_DIR});
    engine::Director& d = engine::Director::instance();
    d.reset();
    d.setRenderer(&renderer);
    auto view = std::make_unique<engine::View>(engine::Size(720, 1280));
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    d.setView(std::move(view));
    GlobalData::sharedGlobalData();
    GameBubbleData::SharedBubbleDate()->initData();
    UpData::SharedUpDate()->initData();
    underDataLayer::SharedDownDate()->initData();
    for (const std::string& f : GameBubbleData::armatureFilesToRegister())
      engine::ArmatureRegistry::instance().addArmatureFile(f);
    UserData::sharedUserData()->setCurrentLevel(level);
    d.runWithScene(BubbleGameScene::scene());
    for (int i = 0; i < 900 && !ready(); ++i) d.tick(1.f / 60.f);
  }
  ~Match() {
    engine::Director::instance().reset();
    engine::ArmatureRegistry::instance().removeAll();
    destroyDataSingletons(nullptr);
    engine::SettingsStore::instance().close();
    engine::AudioEngine::shutdown();
    engine::setLogSink(nullptr);
  }
  atlasMapLayer* field() const {
    engine::Scene* s = engine::Director::instance().getRunningScene();
    auto* game = static_cast<BubbleGameScene*>(s->getChildByTag(BubbleGameScene::kTag));
    return game->hudLayer->playfield;
  }
  bool ready() const {
    return field()->fieldReady && !field()->getShiftLayer()->scrolling && !field()->launcherBusy;
  }
  /// A finger held 300 points above the shooting position keeps the aim line busy.
  void holdFinger() {
    engine::Vec2 p = field()->getReadyPos(1);
    engine::Director::instance().queueTouchBegan(0, engine::Vec2(p.x + 60.f, p.y + 300.f));
  }

  engine::NullRenderer renderer;
  fs::path store;
};

void report(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["worst_us"] = us.back();
}

void BM_MatchFrame(benchmark::State& state) {
  Match match(static_cast<int>(state.range(0)));
  match.holdFinger();
  std::vector<double> us;
  us.reserve(1000);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine::Director::instance().tick(1.f / 60.f);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                     .count());
  }
  state.counters["bodies"] = match.field()->getWorld()->GetBodyCount();
  report(state, us);
}

void BM_BareWorldStep(benchmark::State& state) {
  Match match(static_cast<int>(state.range(0)));
  b2World* world = match.field()->getWorld();
  std::vector<double> us;
  us.reserve(1000);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    world->Step(1.f / 60.f, 12, 1);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                     .count());
  }
  state.counters["bodies"] = world->GetBodyCount();
  report(state, us);
}

}  // namespace

// Level 1 is the smallest field, level 12 the largest (189 bubbles, gems, 18 rows).
BENCHMARK(BM_MatchFrame)->Arg(1)->Arg(12)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWorldStep)->Arg(1)->Arg(12)->Iterations(1000)->Unit(benchmark::kMicrosecond);
