// The whole game through the desktop program, off-screen, as a player meets it: a fresh
// profile, the welcome screen, the map and a match started and played through touches, then
// the program started again on the same profile, which keeps what was stored.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "UserData.h"
#include "support/TestSupport.h"
#include "engine/services/SettingsStore.h"

#ifdef BJ_PROGRAM

namespace {

struct ProgramRun {
  int status = -1;
  std::string log;
};

class EndToEndTest : public ::testing::Test {
 protected:
  /// Runs the program on the test's profile with a script; returns its status and its log.
  ProgramRun play(const std::string& name, const std::string& script, int frames, bool autoplay) {
    std::string scriptFile = dir.file(name + ".txt");
    EXPECT_TRUE(testsupport::writeFile(scriptFile, script));
    std::string logFile = dir.file(name + ".log");
    std::string command = std::string(BJ_PROGRAM) + " --content " + testsupport::contentDir() +
                          " --profile " + dir.file("profile") + " --offscreen --window 360x640" +
                          " --seed 3 --frames " + std::to_string(frames) + " --script " +
                          scriptFile + (autoplay ? " --autoplay" : "") + " > " + logFile +
                          " 2>&1";
    ProgramRun run;
    run.status = std::system(command.c_str());
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    return run;
  }
  /// Reads the progress the program stored, with the game's own decoding.
  int stored(const std::string& key) {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    EXPECT_TRUE(store.open(dir.file("profile/settings.db")));
    int value = UserData::sharedUserData()->GetValueByKey(key, "0");
    store.close();
    return value;
  }
  void TearDown() override { UserData::destroyInstance(); }

  testsupport::TempDir dir;
};

// Design points on a 720 x 1280 screen: "play", then the first and second rows of the map.
constexpr const char* kToLevel1 = "60 tap 360 560\n110 tap 360 990\n";
constexpr const char* kLevel2ThenLevel1 = "60 tap 360 560\n110 tap 360 850\n150 tap 360 990\n";

TEST_F(EndToEndTest, AFreshProfileReachesLevelOneThroughTouchesAndARestartKeepsTheProfile) {
  ProgramRun first = play("first", kToLevel1, 900, true);
  ASSERT_EQ(first.status, 0) << first.log;
  EXPECT_NE(first.log.find("into_level level_id=1"), std::string::npos) << first.log;
  const int coins = stored("USER_GOLD");
  EXPECT_GT(coins, 0);  // the first run's starting coins
  EXPECT_EQ(stored("UNLOCK_LEVEL"), 1);

  // Started again on the same profile: nothing is seeded again, level 2 is still locked (its
  // row does not start a match) and level 1 starts.
  ProgramRun second = play("second", kLevel2ThenLevel1, 400, false);
  ASSERT_EQ(second.status, 0) << second.log;
  EXPECT_EQ(second.log.find("into_level level_id=2"), std::string::npos) << second.log;
  EXPECT_NE(second.log.find("into_level level_id=1"), std::string::npos) << second.log;
  EXPECT_EQ(stored("USER_GOLD"), coins);
  EXPECT_EQ(stored("UNLOCK_LEVEL"), 1);
}

}  // namespace

#endif
