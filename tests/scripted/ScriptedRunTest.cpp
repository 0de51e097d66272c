// The desktop program's scenario, record and replay options, run as a user runs them.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

using testsupport::TempDir;

// Goes through the shell: `program` is quoted here, but `args` is pasted in as it stands, so
// callers put their own single quotes around paths. Output is thrown away, which leaves the status
// as the only result. It is -1 when there is no normal exit, which matches neither the 0 nor the 2
// the tests expect.
int runProgram(const std::string& program, const std::string& args) {
  std::string command = "'" + program + "' " + args + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int bubblejar(const std::string& args) {
  return runProgram(BJ_PROGRAM, "--content '" + testsupport::contentDir() + "' " + args);
}

// A file that cannot be opened gives an empty vector, just as an empty file does, so callers check
// the size before using back() or an index.
std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

struct BadFile {
  const char* name;
  const char* bytes;  // nullptr: the file is not there
};

// Each file is named after its case in one shared folder, so the "missing" path is never created
// by another case.
TEST(ScriptedRun, BadScenarioFilesExitWithStatusTwo) {
  const BadFile cases[] = {
      {"missing", nullptr},
      {"binary", "\x01\x02\xff"},
      {"truncated", "{\"events\": [{\"type\": \"down\""},
      {"wrong member", "{\"events\": [], \"speed\": 3}"},
  };
  TempDir dir;
  for (const BadFile& c : cases) {
    std::string path = dir.file(std::string(c.name) + ".json");
    if (c.bytes) {
      ASSERT_TRUE(testsupport::writeFile(path, c.bytes));
    }
    // The quotes matter: "wrong member.json" has a space and would otherwise reach the program as
    // two arguments.
    EXPECT_EQ(bubblejar("--scenario '" + path + "' --report '" + dir.file("r") + "'"), 2)
        << c.name;
  }
}

TEST(ScriptedRun, ReportHasASnapshotPerEventAndAtTheEnd) {
  TempDir dir;
  ASSERT_TRUE(testsupport::writeFile(dir.file("s.json"), R"({
    "seed": 3, "store": {"USER_GOLD": {"encoded": 777}},
    "events": [{"type": "settle", "frame": 0, "limit": 600},
               {"type": "back", "after": 5},
               {"type": "snapshot", "after": 2}]})"));
  ASSERT_EQ(bubblejar("--scenario '" + dir.file("s.json") + "' --report '" + dir.file("r") + "'"),
            0);
  std::vector<std::string> report = lines(dir.file("r"));
  // Three events and the closing snapshot make four lines. This must stop the test on any other
  // count, since the loop indexes `expected` by report line.
  ASSERT_EQ(report.size(), 4u);
  const char* expected[] = {"settle", "back", "snapshot", "end"};
  for (size_t i = 0; i < report.size(); ++i) {
    rapidjson::Document d;
    d.Parse(report[i].c_str());
    // Checked first because RapidJSON's operator[] may only be used on an object.
    ASSERT_TRUE(d.IsObject()) << report[i];
    EXPECT_STREQ(d["event"].GetString(), expected[i]);
    ASSERT_TRUE(d["store"].IsObject());
    // The scenario's store value reached the game before it started.
    EXPECT_EQ(d["store"]["USER_GOLD"].GetInt(), 777);
    EXPECT_TRUE(d["screens"].IsArray());
  }
}

// Chains three runs: the bot writes a scenario, the program plays it while recording, then the
// recording alone is replayed. The last report lines of the second and third runs must match as
// text.
TEST(ScriptedRun, ReplayEndsExactlyAsTheRecordedGame) {
  TempDir dir;
  // A game the bot plays for a while: menus, then shots into the first level.
  ASSERT_EQ(runProgram(BJ_SIM_PROGRAM, "--content '" + testsupport::contentDir() +
                                           "' --level 1 --games 1 --seed 5 --frame-limit 700 "
                                           "--record-dir '" + dir.path() + "'"),
            0);
  // The name follows from the --level 1 and --seed 5 given above; change them together.
  std::string played = dir.file("level1-seed5.json");
  ASSERT_EQ(bubblejar("--scenario '" + played + "' --record '" + dir.file("rec.json") +
                      "' --report '" + dir.file("a") + "'"),
            0);
  ASSERT_EQ(bubblejar("--replay '" + dir.file("rec.json") + "' --report '" + dir.file("b") + "'"),
            0);
  std::vector<std::string> recorded = lines(dir.file("a")), replayed = lines(dir.file("b"));
  ASSERT_FALSE(recorded.empty());
  ASSERT_FALSE(replayed.empty());
  EXPECT_EQ(replayed.back(), recorded.back());

  rapidjson::Document end;
  end.Parse(replayed.back().c_str());
  ASSERT_TRUE(end.IsObject());
  ASSERT_TRUE(end["match"].IsObject()) << "the bot did not reach the match";
  rapidjson::Document level;
  std::ifstream levelFile(testsupport::contentDir() + "/Level/Level_1.json");
  // An unreadable level file yields an empty string, which fails to parse and is caught by the
  // next check.
  level.Parse(std::string(std::istreambuf_iterator<char>(levelFile), {}).c_str());
  ASSERT_TRUE(level.IsObject() && level["BallNumber"].IsInt());
  // Strictly less: with a BallNumber of 30, 29 shots left passes and 30 fails.
  EXPECT_LT(end["match"]["shotsLeft"].GetInt(), level["BallNumber"].GetInt())
      << "no shot was fired";
}

struct GoalScenario {
  const char* file;  // under tests/fixtures/scenarios/
  int goalType;
};

// Scripted touches (through the menus, then every shot) that reach the level's goal. The tile
// scenario carries its own level file.
const GoalScenario kGoalScenarios[] = {
    {"win-tiles-level7.json", 0},
    {"win-remove-kind-level1.json", 1},
    {"win-gems-level5.json", 2},
};

// `screens` must be an array, which the caller asserts. Entries that are not ints are passed over,
// as GetInt() may not be called on them.
bool hasScreen(const rapidjson::Value& screens, int tag) {
  for (const rapidjson::Value& s : screens.GetArray()) {
    if (s.IsInt() && s.GetInt() == tag) return true;
  }
  return false;
}

TEST(ScriptedRun, GoalScenariosWinThroughTheirTouches) {
  for (const GoalScenario& g : kGoalScenarios) {
    SCOPED_TRACE(g.file);
    // A new folder for each scenario, so a report left by the previous one cannot be read by
    // mistake.
    TempDir dir;
    std::string file = testsupport::sourceDir() + "/tests/fixtures/scenarios/" + g.file;
    ASSERT_EQ(bubblejar("--scenario '" + file + "' --report '" + dir.file("r") + "'"), 0);
    std::vector<std::string> report = lines(dir.file("r"));
    ASSERT_FALSE(report.empty());
    rapidjson::Document end;
    end.Parse(report.back().c_str());
    ASSERT_TRUE(end.IsObject() && end["match"].IsObject());
    const rapidjson::Value& match = end["match"];
    EXPECT_EQ(match["goal"]["type"].GetInt(), g.goalType);
    EXPECT_TRUE(match["won"].GetBool());
    // The count may pass the target, since a last shot can gain more than was still needed.
    EXPECT_GE(match["goal"]["gained"].GetInt(), match["goal"]["target"].GetInt());
    EXPECT_GT(match["stars"].GetInt(), 0);
    ASSERT_TRUE(end["screens"].IsArray());
    EXPECT_TRUE(hasScreen(end["screens"], 7777)) << "the result dialog is not up";
  }
}

}  // namespace
