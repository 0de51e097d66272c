// The whole match frame on real play, headless (null renderer): Director::tick, which runs the
// physics step, mirroring, scroll, rules pass, aim line, launcher, HUD refresh and the scene
// graph's draw walk. Three situations, each on a small level and on a 200-row level filled to
// the top (bench/fixtures):
//   quiet  - the field at rest, nobody touching;
//   shot   - shots fired one after another, the aim line drawn all the while;
//   finale - the finale of a won level: the whole field cut loose (in the first measured frame)
//            and falling.
// Every frame's Box2D step is read from the world's own profile, so the step and the rest of
// the frame ("game") come from the very same frame. BM_BareWorldStep steps the same world with
// nothing of the game around it. Each reports the median and the worst of its 1,000 frames, by
// the wall clock and (frame_cpu) by the thread's CPU time.
// Run from an optimised build: build/release/bench/match_bench
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/atlasMapLayer.h"
#include "MatchFixture.h"
#include "engine/core/Director.h"
#include "support/FrameTiming.h"

using namespace bench;

namespace {

/// Median and worst of a series, under `name`.
void report(benchmark::State& state, const std::string& name, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters[name + "_median_us"] = us[us.size() / 2];
  state.counters[name + "_worst_us"] = us.back();
}

void BM_MatchFrame(benchmark::State& state) {
  Match match(static_cast<int>(state.range(0)));
  auto situation = static_cast<Situation>(state.range(1));
  // The finale starts inside the first measured frame, as the HUD starts it inside a frame:
  // cutting the whole field loose is part of what the worst frame has to cover.
  if (situation != kFinale) match.enter(situation);
  bool finaleToStart = situation == kFinale;
  b2World* world = match.field()->getWorld();
  std::vector<double> frame, step, game, cpu;
  frame.reserve(1000);
  cpu.reserve(1000);
  step.reserve(1000);
  game.reserve(1000);
  int flying = 0;
  // BJ_PROFILE_FRAME=N counts only measured frame N under callgrind, to take one worst frame
  // apart; BJ_FRAME_LOG=1 prints every frame's CPU time with its number on stderr, to find it
  // (the frames repeat from run to run).
  const int onlyFrame = profiledFrame();
  const bool logFrames = std::getenv("BJ_FRAME_LOG") != nullptr;
  // Under valgrind --tool=callgrind --collect-atstart=no only the measured frames are counted.
  if (onlyFrame < 0) CALLGRIND_TOGGLE_COLLECT;
  for (auto _ : state) {
    if (situation == kShot) match.keepShooting();
    const int index = static_cast<int>(frame.size());
    if (index == onlyFrame) CALLGRIND_TOGGLE_COLLECT;
    const double cpu0 = threadCpuMicros();
    auto t0 = std::chrono::steady_clock::now();
    if (finaleToStart) match.startFinale();
    finaleToStart = false;
    engine::Director::instance().tick(kTick);
    double us = microsSince(t0);
    cpu.push_back(threadCpuMicros() - cpu0);
    if (index == onlyFrame) CALLGRIND_TOGGLE_COLLECT;
    if (logFrames) std::fprintf(stderr, "frame %d cpu %.0f us\n", index, cpu.back());
    double stepUs = world->GetProfile().step * 1000.0;
    frame.push_back(us);
    step.push_back(stepUs);
    game.push_back(us - stepUs);
    if (match.field()->moving) ++flying;
  }
  if (onlyFrame < 0) CALLGRIND_TOGGLE_COLLECT;
  state.counters["bodies"] = world->GetBodyCount();
  state.counters["moving_frames"] = flying;
  double stepMedian = median(step);
  state.counters["game_per_step"] = stepMedian > 0.0 ? median(game) / stepMedian : 0.0;
  report(state, "frame", frame);
  report(state, "frame_cpu", cpu);
  report(state, "step", step);
  report(state, "game", game);
}

void BM_BareWorldStep(benchmark::State& state) {
  Match match(static_cast<int>(state.range(0)));
  match.enter(static_cast<Situation>(state.range(1)));
  b2World* world = match.field()->getWorld();
  std::vector<double> us;
  us.reserve(1000);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    world->Step(kTick, 12, 1);
    us.push_back(microsSince(t0));
  }
  state.counters["bodies"] = world->GetBodyCount();
  report(state, "step", us);
}

/// The largest level played through: the opening, 3,000 frames of shots with the aim line,
/// then the finale; reports the peak resident memory of the process. Run it alone
/// (--benchmark_filter=BM_PeakMemory) so that no other benchmark raises the peak first.
void BM_PeakMemoryLargestLevel(benchmark::State& state) {
  for (auto _ : state) {
    Match match(kFullLevel);
    for (int i = 0; i < 3000; ++i) {
      match.keepShooting();
      engine::Director::instance().tick(kTick);
    }
    match.enter(kFinale);
    for (int i = 0; i < 1200; ++i) engine::Director::instance().tick(kTick);
    state.counters["shots"] = match.shots;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void situations(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "situation"});
  for (int situation : {kQuiet, kShot, kFinale})
    for (int level : {kSmallLevel, kFullLevel}) b->Args({level, situation});
  b->Iterations(1000)->Unit(benchmark::kMicrosecond);
}

}  // namespace

// situation: 0 quiet field, 1 shot in flight with the aim line, 2 finale of a won level.
BENCHMARK(BM_MatchFrame)->Apply(situations);
BENCHMARK(BM_BareWorldStep)->Apply(situations);
BENCHMARK(BM_PeakMemoryLargestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
