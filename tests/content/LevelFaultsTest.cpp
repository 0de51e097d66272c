// The checker on one small level file per sort of fault: it names every fault of the file with
// its place and goes on (two faults, two problems).

#include <gtest/gtest.h>

#include <string>

#include "tools/check/CheckContext.h"

namespace {

// Joins each problem's description, newline-ended, into one text, so a test can search for the
// message it expects whatever other problems stand beside it.
std::string problemsOf(const char* text) {
  contentcheck::CheckContext c;
  contentcheck::checkLevel(c, 1, "Level/Level_1.json", text);
  std::string s;
  for (const auto& p : c.problems) s += contentcheck::describe(p) + "\n";
  return s;
}

// A level that is right in all that these cases break.
std::string level(const std::string& bubble, const std::string& more = "") {
  // The bubble text lands inside the list as it is, so it may hold several objects parted by
  // commas. The extra text follows the BallNumber member directly and so has to bring its own
  // leading comma.
  return R"({"bubble": [)" + bubble + R"(], "tile": [], "sub": [], "ObjChance": [],
             "Star": {"star1": 1, "star2": 2, "star3": 3},
             "LevelType": {"Type": 1, "Number": 1, "Key": "red"}, "BallNumber": 5)" +
         more + "}";
}

const char* const kBubble = R"({"key": "red", "x": 0, "y": 0, "T": 0, "I": 0, "C": 0, "F": "N"})";

TEST(LevelFaults, EachFaultIsNamedWithItsPlace) {
  struct Case {
    const char* what;
    std::string text;
    const char* problem;
  };
  // The last two cases spell out the whole text, because level() puts a bubble list into whatever
  // it builds. The cut-off case keeps 40 characters, which end inside the first bubble, so no
  // bracket gets closed.
  const Case cases[] = {
      {"wrong type", level(R"({"key": "red", "x": "0", "y": 0, "T": 0, "I": 0, "C": 0, "F": "N"})"),
       "Level/Level_1.json: bubble[0].x: is not an integer"},
      {"missing member", level(R"({"key": "red", "x": 0, "y": 0, "T": 0, "I": 0, "C": 0})"),
       "Level/Level_1.json: bubble[0]: lacks \"F\""},
      {"cut-off file", level(kBubble).substr(0, 40), "Level/Level_1.json: is not a JSON object"},
      {"unknown member", level(kBubble, R"(, "Ballnumber": 5)"),
       "Level/Level_1.json: Ballnumber: unknown member"},
      {"list of the wrong type", R"({"bubble": 5, "tile": [], "sub": [], "ObjChance": []})",
       "Level/Level_1.json: root.bubble: is not a list"},
      {"missing list", R"({"tile": [], "sub": [], "ObjChance": []})",
       "Level/Level_1.json: root: lacks \"bubble\""},
  };
  for (const Case& c : cases) {
    const std::string report = problemsOf(c.text.c_str());
    EXPECT_NE(report.find(c.problem), std::string::npos) << c.what << ":\n" << report;
  }
}

TEST(LevelFaults, EveryFaultOfAFileIsNamed) {
  // The temporary string from level() lives until the full expression ends, so the pointer from
  // c_str() holds for the whole call.
  const std::string report =
      problemsOf(level(R"({"key": 1, "x": 0, "y": 0, "T": 0, "I": 0, "C": 0, "F": "N"},
                         {"key": "red", "x": 1, "y": 0, "T": 0, "I": 0, "C": 0, "F": false})")
                     .c_str());
  EXPECT_NE(report.find("bubble[0].key: is not a text"), std::string::npos) << report;
  // The second fault sits in another bubble and another member, so a checker that stopped at the
  // first one would fail here.
  EXPECT_NE(report.find("bubble[1].F: is not a text"), std::string::npos) << report;
}

}  // namespace
