// The expert model on a small fixture level cut from a match it lost: the end of a tile goal
// whose last shot has to pass where the shot before cut bubbles off.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "tools/sim/SimMatch.h"
#include "support/TestSupport.h"

namespace {

// Level 7 has no tutorial guide, and its button is where the map opens.
constexpr int kLevel = 7;

// The right-hand block of a level-7 match two shots before its end (rows top down, "."
// empty). The two tiles left lie under the yellow at row 1 and the blue at the end of row 2;
// that blue pair is walled in by the yellow group. The launcher deals yellow and blue.
const char* const kRows[] = {
    ". . . . . g . y y r r",  //
    ". . . . . . . y y b",    //
    ". . . . . . . . g y b",  //
    ". . . . . . . g y y",    //
    ". . . . . . . r . y y",
};

std::string fixtureLevel() {
  std::string bubbles;
  for (int row = 0; row < int(std::size(kRows)); ++row) {
    const std::string line = kRows[row];
    for (size_t i = 0, col = 0; i < line.size(); i += 2, ++col) {
      if (line[i] == '.') continue;
      if (!bubbles.empty()) bubbles += ",";
      bubbles += std::string("{\"key\":\"") + line[i] + "\",\"x\":" + std::to_string(row) +
                 ",\"y\":" + std::to_string(col) + ",\"T\":0,\"I\":0,\"C\":0,\"F\":\"N\"}";
    }
  }
  return "{\"ObjChance\":[{\"Key\":\"y\",\"P\":50},{\"Key\":\"b\",\"P\":50}],\"bubble\":[" +
         bubbles +
         "],\"sub\":[],\"tile\":[{\"key\":\"star\",\"x\":1,\"y\":8,\"T\":0},"
         "{\"key\":\"star\",\"x\":2,\"y\":10,\"T\":0}],"
         "\"Star\":{\"star1\":100,\"star2\":200,\"star3\":300},"
         "\"LevelType\":{\"Type\":0,\"Number\":2,\"Key\":\"star\"},\"BallNumber\":2}";
}

// Seed 6 deals yellow, then blue. The yellow pops its group, frees one tile and cuts the rest of
// the block off; the blue then reaches the pair and frees the other, but only once the cut-off
// bubbles have fallen past the launcher: fired at once, it met one of them and settled there.
TEST(ExpertPlay, TheLastShotWaitsForWhatTheShotBeforeCutOffToFallAway) {
  testsupport::TempDir overlay;
  ASSERT_TRUE(testsupport::writeFile(
      overlay.path() + "/Level/Level_" + std::to_string(kLevel) + ".json", fixtureLevel()));
  SimMatchOptions sim;
  sim.contentDirs = {overlay.path(), testsupport::contentDir()};
  sim.level = kLevel;
  sim.seed = 6;
  sim.model = PlayerModel::Expert;
  sim.boosters = false;
  sim.frameLimit = 6000;
  const MatchOutcome m = playSimMatch(sim);
  EXPECT_TRUE(m.won);
  EXPECT_EQ(m.shotsToGoal, 2);
}

}  // namespace
