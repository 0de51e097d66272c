// Scenario files the fuzz target found faults with, kept so that the faults stay mended.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "session/Scenario.h"
#include "support/TestSupport.h"

namespace {

bool hasControlBytes(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

struct NamedInput {
  const char* name;
  std::string text;
  const char* errorPart;  // how the error names the bad name
};

// The refusal quoted names from the file as they stood, so a name holding a line break or a
// terminal escape split the one-line error or reached the terminal raw.
TEST(ScenarioFindings, NamesFromTheFileAreQuotedOnOneLine) {
  const NamedInput cases[] = {
      {"event type with a line break",
       R"({"events": [{"type": "down\nup", "frame": 0}]})", "down\\nup"},
      {"member with a terminal escape", R"({"sp\u001b[2Jeed": 1, "events": []})",
       "sp\\x1b[2Jeed"},
      {"event member with a return", R"({"events": [{"type": "back", "frame": 0, "a\rb": 1}]})",
       "a\\rb"},
      {"store key with a line break", R"({"store": {"KEY\nX": null}, "events": []})",
       "KEY\\nX"},
      // Compared as a C string, this one passed for "seed" and was then ignored.
      {"member with a zero byte", R"({"seed\u0000x": 1, "events": []})", "seed\\x00x"},
      {"file path with a tab", R"({"files": {"../a\tb": "x"}, "events": []})", "../a\\tb"},
  };
  for (const NamedInput& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    std::string error;
    ASSERT_FALSE(parseScenario(c.text, s, error));
    EXPECT_FALSE(hasControlBytes(error)) << error;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

TEST(ScenarioFindings, FoundInputIsRefusedOnOneLine) {
  std::ifstream in(testsupport::sourceDir() +
                       "/tests/fixtures/reliability/scenario/event-type-with-newline.json",
                   std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ASSERT_FALSE(bytes.str().empty());
  Scenario s;
  std::string error;
  ASSERT_FALSE(parseScenario(bytes.str(), s, error));
  EXPECT_FALSE(hasControlBytes(error)) << error;
  EXPECT_NE(error.find("events[0]"), std::string::npos) << error;
}

// A very long name is cut, so the line stays readable.
TEST(ScenarioFindings, LongNamesAreCut) {
  Scenario s;
  std::string error;
  ASSERT_FALSE(parseScenario("{\"" + std::string(5000, 'x') + "\": 1, \"events\": []}", s, error));
  EXPECT_LT(error.size(), 300u) << error;
}

}  // namespace
