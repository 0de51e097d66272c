// Every shipped level played by the autoplay bot, several matches per level in one run of the
// game: every match must end in the result dialog and lead back to the map, look up no missing
// content, and leave no more alive on the map than the first match did.
//
// The levels are counted in the content folder and dealt round-robin to a fixed number of groups,
// one CTest case each, so `ctest -j` spreads them and new level files need no new cases.
// BJ_SOAK_GAMES sets the matches per level (default 2); a longer soak:
//   BJ_SOAK_GAMES=10 ctest --test-dir build/asan -R Soak --timeout 0 -j 6
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "SoakRun.h"
#include "support/TestSupport.h"

namespace {

constexpr int kGroups = 20;
// A match of the shipped levels ends well within this (a minute and a half of play is ~5400).
constexpr int kSoakFrameLimit = 15000;
// Objects a later match may leave alive on the map beyond the first one's count.
constexpr long kLiveSlack = 16;
// Heap bytes a later match may leave in use beyond the first one's (allocator and caches that
// settle after the first match).
constexpr long kHeapSlack = 256 * 1024;

int shippedLevels() {
  int n = 0;
  while (std::ifstream(testsupport::contentDir() + "/Level/Level_" + std::to_string(n + 1) +
                       ".json")) {
    ++n;
  }
  return n;
}

// Two matches per level: the fewest that show growth.
int gamesPerLevel() {
  const char* text = std::getenv("BJ_SOAK_GAMES");
  int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 2;
}

void checkLevel(int level, int games) {
  SoakOptions options;
  options.contentDirs = {testsupport::contentDir()};
  options.level = level;
  options.games = games;
  options.seed = level * 1000;
  options.frameLimit = kSoakFrameLimit;
  std::vector<SoakMatch> matches = playSoakLevel(options);
  ASSERT_FALSE(matches.empty());
  for (size_t g = 0; g < matches.size(); ++g) {
    const SoakMatch& m = matches[g];
    std::printf("soak: level %d seed %ld: %s%s after %d frames, %d shots; on the map %ld objects, "
                "%zu heap bytes\n",
                level, options.seed + long(g), m.outcome.ended ? "ended" : "NOT ENDED",
                m.outcome.won ? " (won)" : "", m.frames, m.outcome.shots, m.liveObjects,
                m.heapBytes);
    SCOPED_TRACE("level " + std::to_string(level) + ", seed " +
                 std::to_string(options.seed + long(g)));
    EXPECT_TRUE(m.outcome.ended) << "no result dialog after " << m.frames << " frames";
    EXPECT_GT(m.outcome.shots, 0);
    EXPECT_TRUE(!m.passed || m.outcome.won) << "a passed level is reported as lost";
    EXPECT_TRUE(!m.outcome.ended || m.backAtMap) << "the result's menu button led nowhere";
    for (const engine::ContentMiss& miss : m.misses) {
      ADD_FAILURE() << "missing " << miss.kind << " \"" << miss.name << "\"";
    }
    // A picture read from disk during the match stalls the frame that first shows it.
    for (const std::string& picture : m.picturesReadInMatch) {
      ADD_FAILURE() << "picture read during the match: " << picture;
    }
    if (g > 0 && m.backAtMap) {
      EXPECT_LE(m.liveObjects, matches[0].liveObjects + kLiveSlack)
          << "objects left alive grow from match to match";
      EXPECT_LE(long(m.heapBytes), long(matches[0].heapBytes) + kHeapSlack)
          << "heap in use grows from match to match";
    }
  }
  ASSERT_EQ(int(matches.size()), games) << "the soak stopped early";
}

class SoakGroup : public ::testing::TestWithParam<int> {};

TEST_P(SoakGroup, EveryMatchEndsWithNothingMissingAndNothingGrowing) {
  const int levels = shippedLevels();
  ASSERT_GT(levels, 0);
  if (GetParam() >= levels) GTEST_SKIP() << "fewer levels than groups";
  for (int level = GetParam() + 1; level <= levels; level += kGroups) {
    SCOPED_TRACE("level " + std::to_string(level));
    checkLevel(level, gamesPerLevel());
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SoakGroup, ::testing::Range(0, kGroups));

}  // namespace
