/*
 * Turns the options into one Scenario, whether loaded from a path or made up for a plain recorded
 * game, and runs the game from it. The scenario's values are copied into the options before
 * DesktopSession is built from them. During the run, frame hooks put the stored values in place at
 * frame 0, let the recorder listen and let the runner fire events. Afterwards the recorder's
 * events and the runner's rewards are joined into the saved recording.
 */
#include "ScriptedRun.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Classes/AppDelegate.h"
#include "Classes/UserData.h"
#include "DesktopSession.h"
#include "MatchSnapshot.h"
#include "ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/SettingsStore.h"
#include "session/DesktopActivity.h"
#include "session/InputRecorder.h"
#include "session/Scenario.h"

namespace fs = std::filesystem;

namespace {

// A scenario with no seed plays with this one, so that it is repeatable all the same.
constexpr long kDefaultScenarioSeed = 1;

// The scenario's content files in a temporary folder searched before the shipped content.
class ContentOverlay {
 public:
  ~ContentOverlay() {
    if (dir_.empty()) return;
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool write(const Scenario& s, std::string& error) {
    if (s.files.empty()) return true;
    std::string pattern = (fs::temp_directory_path() / "bubblejar-overlay-XXXXXX").string();
    // mkdtemp replaces the six X's inside `pattern` itself. `dir_` is set only once that has
    // succeeded, so the destructor never removes a folder this object did not make.
    if (!mkdtemp(pattern.data())) {
      error = "cannot make a folder for the scenario's files";
      return false;
    }
    dir_ = pattern;
    for (const auto& file : s.files) {
      fs::path path = fs::path(dir_) / file.first;
      std::error_code ec;
      fs::create_directories(path.parent_path(), ec);
      // The error code above is not looked at: if the parent folder is missing, this stream fails
      // to open and the test below reports it by file name.
      std::ofstream out(path, std::ios::binary);
      out << file.second;
      if (!out) {
        error = "cannot write the scenario's file \"" + file.first + "\"";
        return false;
      }
    }
    return true;
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// Leaves `s` with a seed on every successful path, which runScripted relies on. When both a
// scenario and a replay are given, the scenario is the one loaded.
bool loadScript(const DesktopOptions& o, Scenario& s) {
  std::string error;
  const std::string& path = o.scenario.empty() ? o.replay : o.scenario;
  if (path.empty()) {
    // A plain game that is being recorded.
    s.frameSize = o.frameSize;
    s.hasSeed = true;
    // The clock is read once and kept in the scenario, so the seed that is played is also the one
    // that gets recorded.
    s.seed = o.hasSeed ? o.seed : long(std::time(nullptr));
    return true;
  }
  if (!loadScenario(path, s, error)) {
    std::fprintf(stderr, "bubblejar: %s\n", error.c_str());
    return false;
  }
  if (!s.hasSeed) {
    s.hasSeed = true;
    s.seed = kDefaultScenarioSeed;
  }
  return true;
}

}  // namespace

bool wantsScriptedRun(const DesktopOptions& o) {
  return !o.scenario.empty() || !o.replay.empty() || !o.record.empty();
}

int runScripted(DesktopOptions o) {
  Scenario s;
  if (!loadScript(o, s)) return 2;
  const bool scripted = !o.scenario.empty() || !o.replay.empty();

  std::unique_ptr<std::ofstream> report;
  if (!o.report.empty()) {
    report = std::make_unique<std::ofstream>(o.report, std::ios::binary | std::ios::trunc);
    if (!*report) {
      std::fprintf(stderr, "bubblejar: cannot write the report \"%s\"\n", o.report.c_str());
      return 2;
    }
  }
  // Declared before the session so that it is destroyed after it: the folder stays on disk for as
  // long as the session lives.
  ContentOverlay overlay;
  std::string error;
  if (!overlay.write(s, error)) {
    std::fprintf(stderr, "bubblejar: %s\n", error.c_str());
    return 2;
  }
  if (!overlay.dir().empty()) o.contentDirs.insert(o.contentDirs.begin(), overlay.dir());
  o.frameSize = s.frameSize;
  o.hasSeed = true;
  o.seed = s.seed;
  if (scripted) {
    // Only the window backend is replaced; any other choice in the options stands.
    if (o.backend == engine::Backend::Window) o.backend = engine::Backend::Null;
    o.profileDir = s.profileDir;
    // A scenario that names no profile folder starts from a fresh profile.
    o.freshProfile = s.profileDir.empty();
    o.activity.videoReady = s.videoReady;
    o.activity.giftAdAvailable = s.giftAd;
  } else {
    // Here the copy goes the other way, from options to scenario, so that the recording holds the
    // conditions the game was played under.
    s.videoReady = o.activity.videoReady;
    s.giftAd = o.activity.giftAdAvailable;
  }

  DesktopSession session(o);
  if (!scripted) s.store = currentStoreValues();  // the progress the recorded game started from

  DesktopActivity activity(o.activity, quitDesktopProgram);
  activity.install(engine::NativeRegistry::instance());
  ScenarioRunner runner(s, report.get());
  InputRecorder recorder;
  if (!o.record.empty()) recorder.start();
  int ran = 0;
  session::FrameHooks hooks;
  hooks.beforeEachFrame([&](int frame) {
    if (frame == 0) {
      // Over the profile as the start-up left it (first-run seeding included), before any
      // screen has read it.
      if (scripted) applyScenarioStore(s);
      if (s.level > 0) UserData::sharedUserData()->setCurrentLevel(s.level);
    }
    return true;
  });
  recorder.addTo(hooks);
  // A plain recorded game has no events to fire, so the runner gets no frame hook; its finish() is
  // still called after either kind of run.
  if (scripted) hooks.beforeEachFrame([&runner](int frame) { return runner.beforeFrame(frame); });
  hooks.afterRun([&](int frames) {
    ran = frames;
    runner.finish(frames);
  });
  AppDelegate game;
  int status = session.run(game, hooks, !o.record.empty());
  recorder.stop();

  if (!o.record.empty()) {
    Scenario recording = s;
    recording.events = recorder.events();
    // Rewards fired by the scenario come from the runner, not the recorder, and are added here so
    // that recording a replay keeps them.
    recorder.addRewards(runner.rewardFrames(), runner.rewardAmounts(), recording.events);
    // A recording that cannot be saved gives status 2, whatever the session returned.
    if (!saveRecording(o.record, recording, ran, error)) {
      std::fprintf(stderr, "bubblejar: %s\n", error.c_str());
      return 2;
    }
  }
  return status;
}
