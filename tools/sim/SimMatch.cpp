#include "SimMatch.h"

#include <cstdio>

#include "Classes/AppDelegate.h"
#include "engine/platform/NativeRegistry.h"
#include "session/InputRecorder.h"
#include "session/Scenario.h"

HeadlessBotRun headlessBotRun(const std::vector<std::string>& contentDirs, long seed) {
  HeadlessBotRun run;
  run.setup.contentDirs = contentDirs;
  run.setup.freshProfile = true;
  run.setup.hasSeed = true;
  run.setup.seed = seed;
  run.options.backend = engine::Backend::Null;
  run.options.silent = true;
  run.activity.videoReady = false;
  run.activity.giftAdAvailable = false;
  return run;
}

namespace {

// What the bot's match starts from, applied after the first-run seeding and written into its
// recording: the rating is done (no prompt), and the level's button on the map is open.
Scenario botScenario(const SimMatchOptions& sim) {
  Scenario s;
  s.hasSeed = true;
  // Seed, video and gift settings repeat those in headlessBotRun; both must agree, or a replay
  // would start from other conditions than the match.
  s.seed = sim.seed;
  s.level = sim.level;
  s.videoReady = false;
  s.giftAd = false;
  ScenarioStoreValue rated;
  rated.key = "HAVE_RATE";
  rated.kind = ScenarioStoreValue::Kind::Bool;
  rated.boolValue = true;
  s.store.push_back(rated);
  ScenarioStoreValue unlock;
  unlock.key = "UNLOCK_LEVEL";
  unlock.kind = ScenarioStoreValue::Kind::Encoded;
  unlock.intValue = sim.level;
  s.store.push_back(unlock);
  return s;
}

}  // namespace

MatchOutcome playSimMatch(const SimMatchOptions& sim) {
  const HeadlessBotRun headless = headlessBotRun(sim.contentDirs, sim.seed);
  Scenario s = botScenario(sim);

  // Declared outside the block below, so its outcome can still be read after the run, activity and
  // game are destroyed.
  AutoplayBot bot(sim.level, sim.frameLimit, sim.model);
  if (!sim.boosters) bot.playWithoutBoosters();
  {
    session::GameRun run(headless.setup);
    DesktopActivity activity(headless.activity, nullptr);
    activity.install(engine::NativeRegistry::instance());
    InputRecorder recorder;
    const bool recording = !sim.recordPath.empty() || sim.recording;
    if (recording) recorder.start();
    int ran = 0;
    bool botDone = false;
    session::FrameHooks hooks;
    hooks.beforeEachFrame([&s](int frame) {
      if (frame == 0) applyScenarioStore(s);
      return true;
    });
    recorder.addTo(hooks);
    hooks.beforeEachFrame([&](int frame) {
      // Read before the bot's inputs, where a replay of the recording reads it too.
      if (sim.tracer) sim.tracer->observe(frame);
      if (sim.beforeBot) sim.beforeBot(frame);
      // The flag latches: once set, the short circuit keeps beforeFrame from being called again.
      if (!botDone) botDone = !bot.beforeFrame(frame) || (sim.stopAtGoal && bot.outcome().won);
      // With the bot done, the run lasts only while afterEnd is set, the frame is below the limit
      // and the callback returns true.
      const bool goOn =
          !botDone || (sim.afterEnd && frame < sim.frameLimit && sim.afterEnd(frame));
      if (sim.afterBot) sim.afterBot(frame);
      return goOn;
    });
    hooks.afterRun([&ran](int frames) { ran = frames; });
    AppDelegate game;
    std::string error;
    run.run(game, headless.options, hooks, error);
    recorder.stop();
    if (recording) {
      s.events = recorder.events();
      if (!sim.recordPath.empty() && !saveRecording(sim.recordPath, s, ran, error))
        std::fprintf(stderr, "bubblejar-sim: %s\n", error.c_str());
      if (sim.recording) {
        *sim.recording = s;
        // The copy gets an End event at the number of frames run; the saved file gets that number
        // as an argument instead.
        ScenarioEvent end;
        end.type = ScenarioEventType::End;
        end.frame = ran;
        sim.recording->events.push_back(end);
      }
    }
  }
  return bot.outcome();
}
