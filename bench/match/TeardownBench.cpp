// Leaving a match: the frame in which the director replaces the match scene and the old
// scene, with every bubble of the field, its world and its HUD, is torn down.
// Run from an optimised build: build/release/bench/match_bench --benchmark_filter=BM_LeaveMatch
#include <benchmark/benchmark.h>

#include <chrono>

#include "MatchFixture.h"
#include "support/FrameTiming.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using namespace bench;

namespace {

void BM_LeaveMatch(benchmark::State& state) {
  double total = 0.0;
  for (auto _ : state) {
    Match match(static_cast<int>(state.range(0)));
    match.enter(kQuiet);
    // Under valgrind --tool=callgrind --collect-atstart=no only the leaving is counted.
    CALLGRIND_TOGGLE_COLLECT;
    auto t0 = std::chrono::steady_clock::now();
    engine::Director::instance().replaceScene(engine::Scene::create());
    engine::Director::instance().tick(kTick);
    const double ms = microsSince(t0) / 1000.0;
    CALLGRIND_TOGGLE_COLLECT;
    state.SetIterationTime(ms / 1000.0);
    total += ms;
  }
  state.counters["leave_ms"] = total / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_LeaveMatch)->ArgName("level")->Arg(kSmallLevel)->Arg(kFullLevel)->Iterations(3)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
