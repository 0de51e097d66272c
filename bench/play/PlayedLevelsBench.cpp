// Frames of real play: the autoplay bot plays one match of a shipped level in a headless run of
// the whole game (null renderer, pictures decoded, fresh profile), and every frame's CPU time is
// taken apart from the bot's own planning, which runs between the frames. The three situations
// of match_bench are steady states; real play adds the frames in which a group pops, a shot
// settles, rows come into reach, the catchers fill and the finale starts.
//
// Counters: "play" frames begin and end with the field ready, the goal still to reach, shots
// left and no guide or dialog up; "match" frames are every frame with the match on stage before
// and after (the opening scroll, the finale and the dialogs' own frames included). Worst frames
// are by the thread's CPU time, which stops while the shared machine runs something else.
// BJ_FRAME_LOG=1 prints every match frame's CPU time on stderr; BJ_PROFILE_FRAME=N counts only
// frame N under valgrind --tool=callgrind --collect-atstart=no.
// Run from an optimised build: build/release/bench/play_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "session/RunningMatch.h"
#include "support/FrameTiming.h"
#include "tools/sim/SimMatch.h"

namespace {

struct FrameTimes {
  std::vector<double> play, match;
  int worstPlayFrame = -1, worstMatchFrame = -1;
  double worstPlay = 0.0, worstMatch = 0.0;

  void add(int frame, double us, bool inPlay) {
    match.push_back(us);
    if (us > worstMatch) worstMatch = us, worstMatchFrame = frame;
    if (!inPlay) return;
    play.push_back(us);
    if (us > worstPlay) worstPlay = us, worstPlayFrame = frame;
  }
};

int over(const std::vector<double>& v, double limit) {
  return static_cast<int>(std::count_if(v.begin(), v.end(), [&](double us) { return us > limit; }));
}

void BM_PlayedLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  FrameTimes times;
  MatchOutcome outcome;
  for (auto _ : state) {
    times = FrameTimes();
    SimMatchOptions options;
    options.contentDirs = {BJ_CONTENT_DIR};
    options.level = level;
    options.seed = level * 1000;
    // State seen by the bot before frame n, and the CPU clock when it let frame n run.
    double frameStart = -1.0;
    const int profiled = bench::profiledFrame();
    const bool logFrames = std::getenv("BJ_FRAME_LOG") != nullptr;
    bool matchBefore = false, playBefore = false;
    options.beforeBot = [&](int frame) {
      const double now = bench::threadCpuMicros();
      const bool matchNow = runningHud() != nullptr;
      const bool playNow = matchInPlay();
      if (profiled >= 0 && frame == profiled + 1) CALLGRIND_TOGGLE_COLLECT;
      if (frameStart >= 0.0 && matchBefore && matchNow) {
        const bool play = playBefore && playNow;
        times.add(frame - 1, now - frameStart, play);
        if (logFrames)
          std::fprintf(stderr, "level %d frame %d cpu %.0f us%s\n", level, frame - 1,
                       now - frameStart, play ? " (play)" : "");
      }
      matchBefore = matchNow;
      playBefore = playNow;
    };
    options.afterBot = [&](int frame) {
      if (profiled >= 0 && frame == profiled) CALLGRIND_TOGGLE_COLLECT;
      frameStart = bench::threadCpuMicros();
    };
    outcome = playSimMatch(options);
  }
  state.counters["won"] = outcome.won ? 1 : 0;
  state.counters["shots"] = outcome.shots;
  state.counters["match_frames"] = static_cast<double>(times.match.size());
  state.counters["play_frames"] = static_cast<double>(times.play.size());
  state.counters["play_cpu_median_us"] = bench::median(times.play);
  state.counters["play_cpu_worst_us"] = times.worstPlay;
  state.counters["play_worst_frame"] = times.worstPlayFrame;
  state.counters["play_frames_over_1ms"] = over(times.play, 1000.0);
  state.counters["match_cpu_worst_us"] = times.worstMatch;
  state.counters["match_worst_frame"] = times.worstMatchFrame;
  state.counters["match_frames_over_1ms"] = over(times.match, 1000.0);
}

}  // namespace

// A sample across the ten map pages: the first level, every fifth, and the last.
BENCHMARK(BM_PlayedLevel)
    ->ArgName("level")
    ->Arg(1)->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Arg(25)->Arg(30)
    ->Arg(35)->Arg(40)->Arg(45)->Arg(50)->Arg(55)->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
