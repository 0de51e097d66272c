// The luck and trap measures of a match, as both player models report them, on small fixture
// levels: one that a single pop wins by dropping the whole field, and one whose four red
// bubbles a blue pop drops away, short of a goal of six, while the launcher deals only blue.
#include <gtest/gtest.h>

#include <string>

#include "tools/sim/SimMatch.h"
#include "support/TestSupport.h"

namespace {

// Level 7 has no tutorial guide, and its button is where the map opens.
constexpr int kLevel = 7;

std::string cell(const char* key, int row, int col) {
  return std::string("{\"key\":\"") + key + "\",\"x\":" + std::to_string(row) +
         ",\"y\":" + std::to_string(col) + ",\"T\":0,\"I\":0,\"C\":0,\"F\":\"N\"}";
}

// A field of `top` on the first two cells of row 0 and the first cell of row 1, and four
// bubbles of `hanging` along row 1 that hang from them alone; with `yellowBlock`, four yellow
// bubbles at the right end of row 0 that hang from the ceiling on their own. The launcher
// deals `launcher` only; the goal is `goal` red bubbles.
std::string fixtureLevel(const char* top, const char* hanging, const char* launcher,
                         bool yellowBlock, int goal) {
  std::string bubbles = cell(top, 0, 0) + "," + cell(top, 0, 1) + "," + cell(top, 1, 0);
  for (int c = 1; c <= 4; ++c) bubbles += "," + cell(hanging, 1, c);
  for (int c = 7; yellowBlock && c <= 10; ++c) bubbles += "," + cell("y", 0, c);
  return std::string("{\"ObjChance\":[{\"Key\":\"") + launcher + "\",\"P\":100}],\"bubble\":[" +
         bubbles + "],\"sub\":[],\"tile\":[],\"Star\":{\"star1\":100,\"star2\":200,\"star3\":300},"
         "\"LevelType\":{\"Type\":1,\"Number\":" + std::to_string(goal) +
         ",\"Key\":\"r\"},\"BallNumber\":3}";
}

MatchOutcome play(const testsupport::TempDir& overlay, PlayerModel model) {
  SimMatchOptions sim;
  sim.contentDirs = {overlay.path(), testsupport::contentDir()};
  sim.level = kLevel;
  sim.seed = 1;
  sim.model = model;
  sim.boosters = false;
  sim.frameLimit = 6000;
  return playSimMatch(sim);
}

const PlayerModel kModels[] = {PlayerModel::Casual, PlayerModel::Expert};

TEST(MatchMeasures, AFirstShotThatDropsTheFieldIsAnEarlyCollapseAndTheWholeGoal) {
  testsupport::TempDir overlay;
  ASSERT_TRUE(testsupport::writeFile(overlay.path() + "/Level/Level_" + std::to_string(kLevel) +
                                         ".json",
                                     fixtureLevel("r", "b", "r", false, 3)));
  for (PlayerModel model : kModels) {
    SCOPED_TRACE(model == PlayerModel::Expert ? "expert" : "casual");
    const MatchOutcome m = play(overlay, model);
    ASSERT_TRUE(m.won);
    EXPECT_LE(m.shotsToGoal, 3);
    EXPECT_DOUBLE_EQ(m.bestShotShare, 1.0);
    EXPECT_TRUE(m.earlyCollapse);
    EXPECT_FALSE(m.goalColourTrap);
  }
}

// The casual model pops the blue group and drops the red away: a trap. The expert tries that
// move, sees the goal's colour gone, and leaves the blue that holds the red alone.
TEST(MatchMeasures, AGoalColourDroppedAwayIsATrapThatOnlyTheCasualModelFallsInto) {
  testsupport::TempDir overlay;
  ASSERT_TRUE(testsupport::writeFile(overlay.path() + "/Level/Level_" + std::to_string(kLevel) +
                                         ".json",
                                     fixtureLevel("b", "r", "b", true, 6)));
  const MatchOutcome casual = play(overlay, PlayerModel::Casual);
  EXPECT_FALSE(casual.won);
  EXPECT_TRUE(casual.goalColourTrap);
  const MatchOutcome expert = play(overlay, PlayerModel::Expert);
  EXPECT_FALSE(expert.won);
  EXPECT_FALSE(expert.goalColourTrap);
}

}  // namespace
