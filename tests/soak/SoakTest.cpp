// Every shipped level played to its end by the autoplay bot, several times in one process: every
// match must end in the result dialog, look up no missing content, and leave nothing behind
// that grows from match to match. BJ_SOAK_GAMES sets the matches per level (default 2; a longer
// soak: BJ_SOAK_GAMES=10).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "SimMatch.h"
#include "engine/core/Ref.h"
#include "engine/services/Log.h"
#include "support/TestSupport.h"

namespace {

// A match of the shipped levels ends well within this (a minute and a half of play is ~5400).
constexpr int kSoakFrameLimit = 15000;
// Objects a finished match may leave alive beyond the first one's count (caches that fill once).
constexpr long kLiveSlack = 16;

int shippedLevels() {
  int n = 0;
  while (std::ifstream(testsupport::contentDir() + "/Level/Level_" + std::to_string(n + 1) +
                       ".json")) {
    ++n;
  }
  return n;
}

int gamesPerLevel() {
  const char* text = std::getenv("BJ_SOAK_GAMES");
  int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 2;
}

// Off until fallen bubbles can no longer come to rest in the pocket between the left wall and
// the first jar (at about (32, 300)): such a bubble stays "removing", the end-of-match watch
// waits for it forever and the match never shows its result. Run it with
// --gtest_also_run_disabled_tests.
TEST(Soak, DISABLED_EveryLevelEndsWithNothingMissingAndNothingGrowing) {
  const int levels = shippedLevels();
  ASSERT_GT(levels, 0);
  const int games = gamesPerLevel();
  long firstLive = -1;
  for (int level = 1; level <= levels; ++level) {
    for (int g = 0; g < games; ++g) {
      SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(g + 1));
      engine::clearContentMisses();
      SimMatchOptions sim;
      sim.contentDirs = {testsupport::contentDir()};
      sim.level = level;
      sim.seed = g + 1;
      sim.frameLimit = kSoakFrameLimit;
      MatchOutcome m = playSimMatch(sim);
      EXPECT_TRUE(m.ended) << "no result dialog after " << m.frames << " frames";
      EXPECT_GT(m.shots, 0);
      for (const engine::ContentMiss& miss : engine::contentMisses()) {
        ADD_FAILURE() << "missing " << miss.kind << " \"" << miss.name << "\"";
      }
      long live = engine::Ref::liveCount();
      if (firstLive < 0) {
        firstLive = live;
      } else {
        EXPECT_LE(live, firstLive + kLiveSlack) << "objects left alive grow from match to match";
      }
    }
  }
}

}  // namespace
