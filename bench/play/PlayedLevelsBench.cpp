// Frames of real play: the autoplay bot plays one match of a shipped level in a headless run of
// the whole game (null renderer, pictures decoded, fresh profile), from the welcome screen
// through the map and the loading screen to the result, and back to the map through the
// result's menu button; every frame's CPU time is taken apart from the bot's own planning,
// which runs between the frames, and apart from the time the picture decoder's worker is given
// between two frames, as a device's display would (bench::giveWorkersAFrame). The three
// situations of match_bench are steady states; real play adds the frames in which a group
// pops, a shot settles, rows come into reach, the catchers fill and the finale starts.
//
// Counters: "play" frames begin and end with the field ready, the goal still to reach, shots
// left and no guide or dialog up; "match" frames are every frame with the match on stage before
// and after (the opening scroll, the finale and the dialogs' own frames included). "Leave" is
// the frame that takes the match off the stage; "menu" frames are all the others: welcome, map
// and the loading screens, and the frame that builds the match (the loading screen's last).
// Worst frames are by the thread's CPU time, which stops while the shared machine runs
// something else. BJ_FRAME_LOG=1 prints every frame's CPU time on stderr; BJ_PROFILE_FRAME=N
// counts only frame N under valgrind --tool=callgrind --collect-atstart=no, and
// BJ_PROFILE_FRAME=N-M each of frames N to M in a dump of its own (with
// --separate-threads=yes the engine thread's count is the file ending in -01, and
// BJ_WORKER_FRAME_MS=1000 gives the slowed worker its frame's worth between frames).
// Run from an optimised build: build/release/bench/play_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Classes/ResultGameLayer.h"
#include "Classes/majorScene.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "session/RunningMatch.h"
#include "support/FrameTiming.h"
#include "tools/sim/SimMatch.h"

namespace {

struct FrameTimes {
  std::vector<double> play, match, menu;
  int worstPlayFrame = -1, worstMatchFrame = -1, worstMenuFrame = -1, leaveFrame = -1;
  double worstPlay = 0.0, worstMatch = 0.0, worstMenu = 0.0, leave = 0.0;

  void addMatch(int frame, double us, bool inPlay) {
    match.push_back(us);
    if (us > worstMatch) worstMatch = us, worstMatchFrame = frame;
    if (!inPlay) return;
    play.push_back(us);
    if (us > worstPlay) worstPlay = us, worstPlayFrame = frame;
  }
  void addMenu(int frame, double us) {
    menu.push_back(us);
    if (us > worstMenu) worstMenu = us, worstMenuFrame = frame;
  }
};

int over(const std::vector<double>& v, double limit) {
  return static_cast<int>(std::count_if(v.begin(), v.end(), [&](double us) { return us > limit; }));
}

// After the result: tap its way back to the map once everything has come to rest, and watch
// the map for a second and a half.
class BackToMap {
 public:
  bool operator()(int frame) {
    if (frame - start_ > kGiveUpFrames && start_ >= 0) return false;
    if (start_ < 0) start_ = frame;
    if (releaseAt_ >= 0) {
      engine::Director::instance().queueTouchEnded(0, releasePoint_);
      releaseAt_ = -1;
      return true;
    }
    if (runningHud()) {
      const engine::Node* scene = engine::Director::instance().getRunningScene();
      const engine::Node* menu = scene ? engine::findVisibleByTag(scene, ResultGameLayer::kMenuTag)
                                       : nullptr;
      if (!tapped_ && menu && gameIsSettled() && frame - start_ > AutoplayBot::kMenuPause) {
        releasePoint_ = engine::worldCentre(menu);
        engine::Director::instance().queueTouchBegan(0, releasePoint_);
        releaseAt_ = frame + 1;
        tapped_ = true;
      }
      return true;
    }
    if (!tapped_) return false;  // the match left some other way
    if (mapSince_ < 0 && engine::Director::instance().getRunningScene() &&
        engine::Director::instance().getRunningScene()->getChildByTag(majorScene::kTag))
      mapSince_ = frame;
    return mapSince_ < 0 || frame - mapSince_ < kMapFrames;
  }

 private:
  static constexpr int kGiveUpFrames = 60 * 30;
  static constexpr int kMapFrames = 90;
  int start_ = -1;
  int releaseAt_ = -1;
  engine::Vec2 releasePoint_;
  bool tapped_ = false;
  int mapSince_ = -1;
};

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
    BackToMap backToMap;
    options.afterEnd = [&](int frame) { return backToMap(frame); };
    // State seen by the bot before frame n, and the CPU clock when it let frame n run.
    double frameStart = -1.0;
    const bench::ProfiledFrames profiled = bench::profiledFrames();
    const bool logFrames = std::getenv("BJ_FRAME_LOG") != nullptr;
    bool matchBefore = false, playBefore = false;
    options.beforeBot = [&](int frame) {
      const double now = bench::threadCpuMicros();
      const bool matchNow = runningHud() != nullptr;
      const bool playNow = matchInPlay();
      if (profiled.contains(frame - 1)) {
        CALLGRIND_TOGGLE_COLLECT;
        if (profiled.dumpEach()) {
          char label[32];
          std::snprintf(label, sizeof label, "frame %d", frame - 1);
          CALLGRIND_DUMP_STATS_AT(label);
        }
      }
      if (frameStart >= 0.0) {
        const double us = now - frameStart;
        const char* kind = "menu";
        if (matchBefore && matchNow) {
          const bool play = playBefore && playNow;
          times.addMatch(frame - 1, us, play);
          kind = play ? "play" : "match";
        } else if (matchBefore) {
          times.leave = us, times.leaveFrame = frame - 1;
          kind = "leave";
        } else {
          times.addMenu(frame - 1, us);
        }
        if (logFrames) std::fprintf(stderr, "level %d frame %d cpu %.0f us (%s)\n", level, frame - 1, us, kind);
      }
      matchBefore = matchNow;
      playBefore = playNow;
      bench::giveWorkersAFrame();
    };
    options.afterBot = [&](int frame) {
      if (profiled.contains(frame)) CALLGRIND_TOGGLE_COLLECT;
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
  state.counters["leave_cpu_us"] = times.leave;
  state.counters["leave_frame"] = times.leaveFrame;
  state.counters["menu_frames"] = static_cast<double>(times.menu.size());
  state.counters["menu_cpu_median_us"] = bench::median(times.menu);
  state.counters["menu_cpu_worst_us"] = times.worstMenu;
  state.counters["menu_worst_frame"] = times.worstMenuFrame;
  state.counters["menu_frames_over_1ms"] = over(times.menu, 1000.0);
}

}  // namespace

// Every shipped level.
BENCHMARK(BM_PlayedLevel)
    ->ArgName("level")
    ->DenseRange(1, 60)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
