// The editor's difficulty estimate: 30 seeded games of a 12-row level played by bubblejar-sim
// on the estimate's worker threads, while this thread runs the editor's frames (the field
// drawn off-screen by the engine, the estimate's progress and figures read every frame).
// Reports the estimate's wall time, the frames' wall times (median and worst) and the worst
// frame's CPU time on this thread (the wall time also counts time slices the shared machine
// gave to the games' processes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "FieldView.h"
#include "Classes/GameBubbleData.h"
#include "Classes/GlobalData.h"
#include "LevelEstimate.h"
#include "LevelFolder.h"
#include "Classes/UpData.h"
#include "Classes/majorScene.h"
#include "support/FrameTiming.h"
#include "Classes/underDataLayer.h"
#include "engine/backend/OffscreenRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kGames = 30;
constexpr int kRows = 12;

// The first shipped level whose field is kRows high.
int levelOfHeight(const std::string& dir, int rows, leveledit::EditState& out) {
  for (int n = 1; n <= leveledit::countLevels(dir); ++n) {
    int level = n;
    bool isNew = false;
    std::string error;
    leveledit::EditState s;
    if (leveledit::loadLevel(dir, level, s, isNew, error) && leveledit::rowsNeeded(s.level) == rows) {
      out = s;
      return n;
    }
  }
  return 0;
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

constexpr int kBaselineFrames = 300;

struct Frames {
  std::vector<double> wall, cpu;  // milliseconds
};

// The editor's frames at 60 a second: the field, the engine's tick, the estimate's progress
// and figures. Until the estimate has finished, or `count` frames without one.
Frames runFrames(leveledit::FieldView& field, const leveledit::Level& level,
                 const leveledit::EstimateRun* run, int count) {
  Frames f;
  engine::Director& d = engine::Director::instance();
  for (int i = 0; run ? !run->finished() : i < count; ++i) {
    const auto start = Clock::now();
    const double cpuStart = bench::threadCpuMicros();
    field.update(level);
    d.tick(1.f / 60.f);
    if (run) {
      benchmark::DoNotOptimize(leveledit::summarise(run->outcomes()));
      benchmark::DoNotOptimize(run->done());
    }
    f.wall.push_back(millis(Clock::now() - start));
    f.cpu.push_back((bench::threadCpuMicros() - cpuStart) / 1000.0);
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  }
  return f;
}

void BM_EstimateWhileEditing(benchmark::State& state) {
  const fs::path store = fs::temp_directory_path() / "bubblejar-editor-bench";
  fs::create_directories(store);
  session::Setup setup;
  setup.contentDirs = {BJ_CONTENT_DIR};
  setup.storePath = (store / "settings.db").string();
  setup.logSink = [](const std::string&) {};
  session::bringUp(setup);
  engine::Director& d = engine::Director::instance();
  auto renderer = engine::OffscreenRenderer::create(720, 1280, engine::Size(720, 1280));
  d.setRenderer(renderer.get());
  auto view = std::make_unique<engine::View>(engine::Size(720, 1280));
  view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
  d.setView(std::move(view));
  GlobalData::sharedGlobalData();
  majorScene::loadSharedData();

  leveledit::EditState edited;
  const int level = levelOfHeight(BJ_CONTENT_DIR, kRows, edited);
  if (level == 0) {
    state.SkipWithError("no shipped level is 12 rows high");
    return;
  }
  {
    leveledit::FieldView field;
    d.runWithScene(field.scene());
    // The first frames decode the field's pictures: that is the editor opening, not the
    // estimate.
    field.update(edited.level);
    for (int i = 0; i < 10; ++i) d.tick(1.f / 60.f);
    for (auto _ : state) {
      leveledit::EstimateRun::Plan plan;
      plan.simProgram = BJ_SIM_PROGRAM;
      plan.contentDirs = {BJ_CONTENT_DIR};
      plan.level = level;
      plan.games = kGames;
      // The same frames without an estimate first: the machine's own noise, for comparison.
      Frames idle = runFrames(field, edited.level, nullptr, kBaselineFrames);
      const auto start = Clock::now();
      leveledit::EstimateRun run(plan);
      Frames busy = runFrames(field, edited.level, &run, 0);
      state.counters["estimate_s"] = millis(Clock::now() - start) / 1000.0;
      state.counters["games_played"] = double(run.outcomes().size());
      state.counters["frame_median_ms"] = bench::median(busy.wall);
      state.counters["frame_worst_ms"] = worst(busy.wall);
      state.counters["frame_cpu_worst_ms"] = worst(busy.cpu);
      state.counters["idle_frame_median_ms"] = bench::median(idle.wall);
      state.counters["idle_frame_worst_ms"] = worst(idle.wall);
      state.counters["frames"] = double(busy.wall.size());
      state.counters["level"] = level;
    }
    d.reset();  // the scene goes before the field view that built it
  }
  session::tearDown();
}
BENCHMARK(BM_EstimateWhileEditing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
