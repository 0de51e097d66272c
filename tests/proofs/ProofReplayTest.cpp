// Every shipped level has a proof: a match recorded by the expert bot that wins it with three
// stars (tests/fixtures/proofs/level_N.json). Each is replayed frame for frame on the shipped
// content; a change to the rules or the content that makes it lose, lose a star or score
// differently fails here, naming the level and the first frame that differs.
//
// A proof that no longer holds after a deliberate change is made again with
//   scripts/make_proofs.sh N
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/sim/Proof.h"
#include "support/TestSupport.h"

namespace {

std::string proofPath(int level) {
  return testsupport::sourceDir() + "/tests/fixtures/proofs/level_" + std::to_string(level) +
         ".json";
}

int shippedLevels() {
  int n = 0;
  while (std::ifstream(testsupport::contentDir() + "/Level/Level_" + std::to_string(n + 1) +
                       ".json")) {
    ++n;
  }
  return n;
}

bool loadProof(int level, Proof& proof, std::string& error) {
  std::ifstream in(proofPath(level), std::ios::binary);
  if (!in) {
    error = "no proof " + proofPath(level);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseProof(text.str(), proof, error);
}

class ProofReplay : public ::testing::TestWithParam<int> {};

TEST_P(ProofReplay, WinsWithThreeStarsFrameForFrame) {
  const int level = GetParam();
  if (level > shippedLevels()) GTEST_SKIP() << "no level " << level;
  Proof proof;
  std::string error;
  ASSERT_TRUE(loadProof(level, proof, error)) << "level " << level << ": " << error;
  ASSERT_EQ(proof.level, level);
  ASSERT_TRUE(proof.result.won && proof.result.stars == 3) << "level " << level
                                                          << ": the proof is no three-star win";
  std::vector<TracePoint> trace;
  ProofResult result;
  replayProof(proof, {testsupport::contentDir()}, trace, result);
  EXPECT_EQ(proofDifference(proof, trace, result), "");
}

// Sixty levels today; a level beyond the shipped ones skips, a level beyond this needs a
// larger range (and fails the count check below until then).
constexpr int kMostLevels = 60;

INSTANTIATE_TEST_SUITE_P(Shipped, ProofReplay, ::testing::Range(1, kMostLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "level_" + std::to_string(info.param);
                         });

TEST(ProofSet, EveryShippedLevelHasAReplayedProof) {
  const int levels = shippedLevels();
  EXPECT_LE(levels, kMostLevels) << "raise kMostLevels so that every level is replayed";
  for (int level = 1; level <= levels; ++level) {
    Proof proof;
    std::string error;
    EXPECT_TRUE(loadProof(level, proof, error)) << "level " << level << ": " << error;
  }
}

// What a replay that departs from its proof reports: the first differing frame, or the result.
TEST(ProofDifference, NamesTheLevelAndTheFirstFrameThatDiffers) {
  Proof proof;
  proof.level = 7;
  proof.result = ProofResult{true, 3, 5000};
  proof.trace = {TracePoint{10, 0, 20, 0, 90, 0}, TracePoint{200, 300, 19, 1, 87, 0},
                 TracePoint{900, 5000, 0, 8, 0, 3}};
  struct Case {
    const char* what;
    std::vector<TracePoint> trace;
    ProofResult result;
    const char* expected;  // "" = no difference
  };
  const Case cases[] = {
      {"the same", proof.trace, proof.result, ""},
      {"a pop that scores less",
       {proof.trace[0], TracePoint{200, 280, 19, 1, 87, 0}, proof.trace[2]},
       proof.result,
       "level 7: the replay departs from its proof at frame 200: the proof shows score 300"},
      {"the same change a frame earlier",
       {proof.trace[0], TracePoint{199, 300, 19, 1, 87, 0}, proof.trace[2]},
       proof.result,
       "level 7: the replay departs from its proof at frame 199"},
      {"a replay that stops short",
       {proof.trace[0], proof.trace[1]},
       proof.result,
       "level 7: the replay departs from its proof at frame 900: the proof goes on to"},
      {"a lost star at the end",
       proof.trace,
       ProofResult{true, 2, 5000},
       "level 7: the replay ends won with 2 stars and score 5000, its proof won with 3 stars"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string difference = proofDifference(proof, c.trace, c.result);
    if (*c.expected == 0) {
      EXPECT_EQ(difference, "");
    } else {
      EXPECT_EQ(difference.rfind(c.expected, 0), 0u) << difference;
    }
  }
}

TEST(ProofFile, ReadsBackWhatWasWritten) {
  Proof proof;
  std::string error;
  ASSERT_TRUE(loadProof(1, proof, error)) << error;
  Proof again;
  ASSERT_TRUE(parseProof(writeProof(proof), again, error)) << error;
  EXPECT_EQ(writeProof(again), writeProof(proof));
  EXPECT_EQ(again.scenario.events.size(), proof.scenario.events.size());
}

// A content change that costs the proof its third star is caught where the star was earned.
TEST(ProofReplayOnChangedContent, AHigherThirdStarIsCaughtAtTheFrameItWasEarned) {
  Proof proof;
  std::string error;
  ASSERT_TRUE(loadProof(1, proof, error)) << error;
  std::ifstream in(testsupport::contentDir() + "/Level/Level_1.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string level = text.str();
  const std::string key = "\"star3\": ";
  const size_t at = level.find(key);
  ASSERT_NE(at, std::string::npos);
  const size_t end = level.find_first_of(",}\n", at + key.size());
  level.replace(at + key.size(), end - at - key.size(), std::to_string(proof.result.score + 1));
  testsupport::TempDir overlay;
  ASSERT_TRUE(testsupport::writeFile(overlay.path() + "/Level/Level_1.json", level));

  std::vector<TracePoint> trace;
  ProofResult result;
  replayProof(proof, {overlay.path(), testsupport::contentDir()}, trace, result);
  int earned = -1;
  for (const TracePoint& p : proof.trace) {
    if (p.stars == 3) {
      earned = p.frame;
      break;
    }
  }
  ASSERT_GE(earned, 0);
  EXPECT_EQ(result.stars, 2);
  EXPECT_NE(proofDifference(proof, trace, result)
                .find("departs from its proof at frame " + std::to_string(earned) + ":"),
            std::string::npos)
      << proofDifference(proof, trace, result);
}

}  // namespace
