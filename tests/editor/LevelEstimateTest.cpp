// The estimate: reading the bot's games, summing them up, the figures of the last report, and
// the worker threads with their processes (a stand-in program plays the games here).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "LevelEstimate.h"
#include "LevelFolder.h"
#include "support/TestSupport.h"

namespace {

using namespace leveledit;

// The parser must tell game lines from the other text a simulator may print: a plain line returns
// false, and only a JSON line fills the outcome.
TEST(Estimate, ReadsTheSimulatorsLinesAndSumsThemUp) {
  GameOutcome g;
  EXPECT_FALSE(parseGameLine("bubblejar-sim: level 3", g));
  ASSERT_TRUE(parseGameLine("{\"level\":3,\"seed\":7,\"ended\":true,\"won\":true,\"stars\":3,\"score\":9,"
                            "\"shotsLeft\":12,\"frames\":100,\"shots\":20}", g));
  EXPECT_EQ(g.seed, 7);
  EXPECT_TRUE(g.won);
  EXPECT_EQ(g.shotsLeft, 12);

  // Each entry gives seed, ended, won, stars and shotsLeft. The loss of seed 3 still counts as a
  // game, so the mean is (3 + 1 + 0 + 2) / 4 = 1.5 stars and the one three-star win is a share of
  // 1 / 4. The index of shotsLeftCounts is the number of shots left: one win with 0 and two with 4
  // give {1, 0, 0, 0, 2}.
  const std::vector<GameOutcome> games = {
      {1, true, true, 3, 4}, {2, true, true, 1, 0}, {3, true, false, 0, 0}, {4, true, true, 2, 4}};
  const EstimateFigures f = summarise(games);
  EXPECT_EQ(f.games, 4);
  EXPECT_EQ(f.wins, 3);
  EXPECT_DOUBLE_EQ(f.winRate, 0.75);
  EXPECT_DOUBLE_EQ(f.meanStars, 1.5);
  EXPECT_DOUBLE_EQ(f.threeStarShare, 0.25);
  EXPECT_EQ(f.shotsLeftCounts, (std::vector<int>{1, 0, 0, 0, 2})) << "a loss has no shots left to count";
}

TEST(Estimate, TheLastReportHoldsEveryShippedLevel) {
  std::string text;
  ASSERT_TRUE(readFile(testsupport::sourceDir() + "/docs/levels.md", text));
  const auto report = readLevelReport(text);
  const int levels = countLevels(testsupport::sourceDir() + "/content");
  ASSERT_GT(levels, 0);
  // Levels are numbered from 1 without gaps, so adding a level file without renewing the report
  // fails here with the number of the missing level.
  for (int n = 1; n <= levels; ++n) {
    ASSERT_TRUE(report.count(n)) << "level " << n;
    EXPECT_GT(report.at(n).games, 0);
    EXPECT_GE(report.at(n).winRate, 0.0);
    EXPECT_LE(report.at(n).winRate, 1.0);
    // Both figures are shares of all games, so three-star wins can't exceed wins. The 1e-9 leaves
    // room for rounding, as the report's share is worked out from two percentages.
    EXPECT_LE(report.at(n).threeStarShare, report.at(n).winRate + 1e-9);
  }
}

// Both models' columns carry the same names: the casual model's are read, and its three-star
// wins (a share of the wins) become a share of the games.
TEST(Estimate, TheReportIsReadFromTheCasualModelsColumns) {
  // The expert columns hold other values, such as 20 games against 50 for level 7, so a lookup by
  // name that lets a later column win would show up below.
  const std::string table =
      "| level | page | shots | casual: games | win rate | mean stars | 3 stars of wins | "
      "shots left | trap | expert: games | win rate | mean stars | 3 stars of wins | shots left | "
      "trap |\n"
      "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n"
      "| 7 | 2 | 23 | 50 | 80 % | 1.40 | 25 % | 7.5 | 0 % | 20 | 100 % | 2.10 | 60 % | 11.0 | 0 % |\n"
      "| 8 | 2 | 26 | 40 | 0 % | 0.00 | 0 % | 0.0 | 5 % | 20 | 90 % | 2.00 | 50 % | 9.0 | 0 % |\n"
      "| 9 | 2 | 17 | 50 | 90 % | 1.60 |\n"
      "\n"
      "| 10 | 2 | 20 | 50 | 90 % | 1.60 | 20 % | 7.0 | 0 % | 20 | 90 % | 2.00 | 50 % | 9.0 | 0 % |\n";
  const auto report = readLevelReport(table);
  ASSERT_EQ(report.size(), 2u) << "a short row and a row after the table are not read";
  const EstimateFigures& seven = report.at(7);
  EXPECT_EQ(seven.games, 50);
  // The table has no column for wins: 80 % of 50 games gives 40.
  EXPECT_EQ(seven.wins, 40);
  EXPECT_DOUBLE_EQ(seven.winRate, 0.8);
  EXPECT_DOUBLE_EQ(seven.meanStars, 1.4);
  // 25 % of the wins times a win rate of 0.8 gives 0.2 of the games.
  EXPECT_DOUBLE_EQ(seven.threeStarShare, 0.2);
  EXPECT_DOUBLE_EQ(seven.meanShotsLeft, 7.5);
  EXPECT_EQ(report.at(8).games, 40);
  EXPECT_EQ(report.at(8).wins, 0);
  EXPECT_DOUBLE_EQ(report.at(8).threeStarShare, 0.0);
}

// A stand-in for bubblejar-sim: prints one game line for its seed, or sleeps first.
std::string fakeSimulator(const testsupport::TempDir& dir, const std::string& before) {
  // The script takes the level from its second argument and the seed from its sixth, so a change
  // in how the estimate orders the program's arguments must be made here too. The text in before
  // is pasted in front of the seed line and has to end with a newline.
  const std::string path = dir.file("fake-sim.sh");
  testsupport::writeFile(path,
                         "#!/bin/sh\n" + before +
                             "seed=$6\n"
                             "echo \"{\\\"level\\\":$2,\\\"seed\\\":$seed,\\\"ended\\\":true,\\\"won\\\":true,"
                             "\\\"stars\\\":2,\\\"score\\\":1,\\\"shotsLeft\\\":$seed,\\\"frames\\\":1,\\\"shots\\\":1}\"\n");
  chmod(path.c_str(), 0755);
  return path;
}

// Nine games from seed 11 on three threads must give the seeds 11 to 19, with none played twice or
// left out.
TEST(Estimate, WorkerThreadsPlayEverySeedOnce) {
  testsupport::TempDir dir;
  EstimateRun::Plan plan;
  plan.simProgram = fakeSimulator(dir, "");
  plan.level = 4;
  plan.games = 9;
  plan.firstSeed = 11;
  plan.threads = 3;
  // The run is declared after the folder and so is destroyed before it, which keeps the script in
  // place as long as the run exists.
  EstimateRun run(plan);
  // Polls for at most 200 x 50 ms = 10 seconds, so a run that hangs fails the test instead of
  // blocking it.
  for (int i = 0; i < 200 && !run.finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(run.finished());
  std::vector<long> seeds;
  for (const GameOutcome& g : run.outcomes()) seeds.push_back(g.seed);
  // The threads finish in no fixed order, so only the sorted seeds can be compared.
  std::sort(seeds.begin(), seeds.end());
  EXPECT_EQ(seeds, (std::vector<long>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(run.failures(), 0);
}

TEST(Estimate, CancelEndsTheGamesThatRun) {
  testsupport::TempDir dir;
  EstimateRun::Plan plan;
  plan.simProgram = fakeSimulator(dir, "sleep 30\n");
  plan.games = 4;
  plan.threads = 2;
  EstimateRun run(plan);
  // Gives the workers time to start their processes, so that cancel meets games under way.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  run.cancel();
  for (int i = 0; i < 100 && !run.finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(run.finished());
  EXPECT_TRUE(run.outcomes().empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
