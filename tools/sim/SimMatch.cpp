#include "SimMatch.h"

#include <fstream>

#include "AppDelegate.h"
#include "DesktopActivity.h"
#include "DesktopOptions.h"
#include "DesktopSession.h"
#include "InputRecorder.h"
#include "Scenario.h"
#include "UserData.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/SettingsStore.h"

DesktopOptions headlessBotOptions(const std::vector<std::string>& contentDirs, long seed) {
  DesktopOptions o;
  o.backend = engine::Backend::Null;
  o.contentDirs = contentDirs;
  o.freshProfile = true;
  o.hasSeed = true;
  o.seed = seed;
  o.silent = true;
  o.activity.videoReady = false;
  o.activity.giftAdAvailable = false;
  return o;
}

MatchOutcome playSimMatch(const SimMatchOptions& sim) {
  const DesktopOptions o = headlessBotOptions(sim.contentDirs, sim.seed);

  AutoplayBot bot(sim.level, sim.frameLimit);
  {
    DesktopSession session(o);
    DesktopActivity activity(o.activity, DesktopActivity::quitProgram);
    activity.install(engine::NativeRegistry::instance());
    InputRecorder recorder;
    if (!sim.recordPath.empty()) recorder.start();
    int ran = 0;
    bool botDone = false;
    AppDelegate game;
    session.run(
        game,
        [&](int frame) {
          if (frame == 0) {
            // After the first-run seeding: the level's button on the map must be open.
            engine::SettingsStore::instance().setBoolForKey("HAVE_RATE", true);
            UserData::sharedUserData()->SetValueByKey("UNLOCK_LEVEL", std::to_string(sim.level));
          }
          recorder.setFrame(frame);
          if (sim.beforeBot) sim.beforeBot(frame);
          if (!botDone)
            botDone = !bot.beforeFrame(frame) || (sim.stopAtGoal && bot.outcome().won);
          const bool goOn =
              !botDone || (sim.afterEnd && frame < sim.frameLimit && sim.afterEnd(frame));
          if (sim.afterBot) sim.afterBot(frame);
          return goOn;
        },
        [&](int frames) { ran = frames; });
    recorder.stop();
    if (!sim.recordPath.empty()) {
      Scenario s;
      s.hasSeed = true;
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
      s.events = recorder.events();
      ScenarioEvent end;
      end.type = ScenarioEventType::End;
      end.frame = ran;
      s.events.push_back(end);
      std::ofstream(sim.recordPath, std::ios::binary | std::ios::trunc) << writeScenario(s)
                                                                        << '\n';
    }
  }
  return bot.outcome();
}
