/*
 * Checks the JSON form of a scenario in both directions. A table of faulty texts must each be
 * refused with a one-line error that names the place, a full text must fill the fields of
 * Scenario, and a Scenario built in code must survive writeScenario followed by parseScenario. The
 * tests need no files on disk; the one that calls loadScenario relies on its path being absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/Scenario.h"
#include "support/TestSupport.h"

namespace {

struct BadCase {
  const char* name;
  const char* text;
  const char* errorPart;  // a piece the one-line error must hold
};

// Rows that test another top-level member still carry an empty "events" list, because leaving it
// out is refused too, as the "no events" row shows, and that error could hide the one meant.
const BadCase kBadScenarios[] = {
    {"empty", "", "not valid JSON"},
    {"truncated", "{\"events\": [{\"type\": \"down\", \"frame\": 3", "not valid JSON"},
    {"not an object", "[1, 2]", "must be a JSON object"},
    {"no events", "{}", "\"events\""},
    {"unknown member", "{\"sed\": 3, \"events\": []}", "unknown member \"sed\""},
    {"unknown event", "{\"events\": [{\"type\": \"jump\", \"frame\": 0}]}", "events[0]"},
    {"event without time", "{\"events\": [{\"type\": \"back\"}]}", "exactly one of"},
    {"event with both times", "{\"events\": [{\"type\": \"back\", \"frame\": 1, \"after\": 2}]}",
     "exactly one of"},
    {"negative frame", "{\"events\": [{\"type\": \"back\", \"frame\": -4}]}", "\"frame\""},
    {"touch without y", "{\"events\": [{\"type\": \"down\", \"frame\": 0, \"x\": 3}]}", "\"y\""},
    {"touch at text", "{\"events\": [{\"type\": \"up\", \"frame\": 0, \"x\": \"a\", \"y\": 1}]}",
     "\"x\""},
    {"frames going back",
     "{\"events\": [{\"type\": \"back\", \"frame\": 9}, {\"type\": \"back\", \"frame\": 4}]}",
     "events[1]"},
    {"touch id out of range",
     "{\"events\": [{\"type\": \"down\", \"frame\": 0, \"id\": 99, \"x\": 1, \"y\": 1}]}", "\"id\""},
    {"zero frame size", "{\"frameSize\": [0, 1280], \"events\": []}", "frameSize"},
    {"huge frame size", "{\"frameSize\": [720, 99999999], \"events\": []}", "frameSize"},
    {"fractional seed", "{\"seed\": 1.5, \"events\": []}", "seed"},
    {"file outside the overlay", "{\"files\": {\"../escape.json\": \"x\"}, \"events\": []}",
     "../escape.json"},
    {"absolute file", "{\"files\": {\"/etc/x\": \"x\"}, \"events\": []}", "/etc/x"},
    {"file naming a folder", "{\"files\": {\"Level/\": \"x\"}, \"events\": []}", "Level/"},
    {"store array", "{\"store\": {\"USER_GOLD\": [1]}, \"events\": []}", "USER_GOLD"},
    {"store empty key", "{\"store\": {\"\": 1}, \"events\": []}", "empty"},
    {"level zero", "{\"level\": 0, \"events\": []}", "\"level\""},
};

class BadScenario : public testing::TestWithParam<BadCase> {};

TEST_P(BadScenario, IsRefusedWithThePlaceNamed) {
  Scenario s;
  std::string error;
  EXPECT_FALSE(parseScenario(GetParam().text, s, error));
  EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
  // No line break is allowed at all, not even at the end, so a caller can put the error inside a
  // line of its own.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Makes one test of each row, so a failure points to a single text and the other rows still run.
INSTANTIATE_TEST_SUITE_P(Scenario, BadScenario, testing::ValuesIn(kBadScenarios),
                         testsupport::ParamName());

TEST(Scenario, ReadsEveryPart) {
  const char* text = R"({
    "frameSize": [800, 1280], "seed": 42, "level": 3, "profile": "/tmp/p",
    "files": {"Level/Level_3.json": {"bubble": []}, "UI/note.txt": "plain"},
    "store": {"USER_GOLD": {"encoded": 900}, "SOUND_ON": false, "CarIndex": 2,
              "SOUND_VOLUME_PERCENT": 12.5, "NAME": "x"},
    "events": [
      {"type": "settle", "frame": 0},
      {"type": "down", "after": 2, "id": 1, "x": 360.5, "y": 700},
      {"type": "reward", "after": 1, "amount": 5},
      {"type": "settle", "after": 0, "limit": 10},
      {"type": "end", "frame": 900}
    ]})";
  Scenario s;
  std::string error;
  ASSERT_TRUE(parseScenario(text, s, error)) << error;
  EXPECT_EQ(s.frameSize.width, 800.f);
  EXPECT_TRUE(s.hasSeed);
  EXPECT_EQ(s.seed, 42);
  EXPECT_EQ(s.level, 3);
  EXPECT_EQ(s.profileDir, "/tmp/p");
  ASSERT_EQ(s.files.size(), 2u);
  EXPECT_EQ(s.files[0].second, "{\"bubble\":[]}");  // JSON given as JSON is written compact
  EXPECT_EQ(s.files[1].second, "plain");
  // The store keeps the order of the text, which is not alphabetical, so the checks below can go
  // by index. The size is asserted first because a missing entry would make those indexes run past
  // the end.
  ASSERT_EQ(s.store.size(), 5u);
  // The shape of the JSON value picks the kind: an object with "encoded" gives Encoded, false
  // gives Bool, 2 gives Int, 12.5 gives Float and "x" gives String.
  EXPECT_EQ(s.store[0].kind, ScenarioStoreValue::Kind::Encoded);
  EXPECT_EQ(s.store[0].intValue, 900);
  EXPECT_EQ(s.store[1].kind, ScenarioStoreValue::Kind::Bool);
  EXPECT_EQ(s.store[2].kind, ScenarioStoreValue::Kind::Int);
  EXPECT_EQ(s.store[3].kind, ScenarioStoreValue::Kind::Float);
  EXPECT_EQ(s.store[4].kind, ScenarioStoreValue::Kind::String);
  ASSERT_EQ(s.events.size(), 5u);
  // This settle gives no "limit", so it gets the default; the one at index 3 gives 10 and keeps
  // it.
  EXPECT_EQ(s.events[0].limit, Scenario::kDefaultSettleLimit);
  // An event timed by "after" has no frame of its own, and -1 marks that; a frame in the text
  // cannot be negative.
  EXPECT_EQ(s.events[1].frame, -1);
  EXPECT_EQ(s.events[1].after, 2);
  EXPECT_EQ(s.events[1].id, 1);
  EXPECT_EQ(s.events[1].point.x, 360.5f);
  EXPECT_EQ(s.events[2].amount, 5);
  EXPECT_EQ(s.events[3].limit, 10);
  EXPECT_EQ(s.events[4].type, ScenarioEventType::End);
}

TEST(Scenario, WrittenFormReadsBackTheSame) {
  Scenario s;
  s.frameSize = engine::Size(1080, 1920);
  s.hasSeed = true;
  s.seed = -77;
  s.level = 4;
  // The content is itself JSON text with a backslash escape in it. It must come back with the
  // escape as written, not turned into the character it stands for.
  s.files = {{"Level/Level_4.json", "{\"a\":\"\\u00e9\"}"}};
  ScenarioStoreValue gold;
  gold.key = "USER_GOLD";
  gold.kind = ScenarioStoreValue::Kind::Encoded;
  gold.intValue = 12;
  s.store = {gold};
  for (int i = 0; i < 3; ++i) {
    ScenarioEvent e;
    // Two moves and then a reward, so both a point and an amount go through the writer.
    e.type = i == 2 ? ScenarioEventType::Reward : ScenarioEventType::Move;
    e.frame = 10 + i;
    // Values such as 100.1 and 1234.567 have no exact binary form, so a writer that printed too
    // few digits would bring back a different float.
    e.point = engine::Vec2(0.1f * float(i) + 100.f, 1234.567f);
    e.amount = 7;
    s.events.push_back(e);
  }
  Scenario back;
  std::string error;
  ASSERT_TRUE(parseScenario(writeScenario(s), back, error)) << error;
  // Comparing the written texts covers the fields that are not checked one by one below, as far as
  // the writer puts them out.
  EXPECT_EQ(writeScenario(back), writeScenario(s));
  ASSERT_EQ(back.events.size(), 3u);
  // Recorded touches must come back bit for bit, or a replay drifts.
  EXPECT_EQ(back.events[1].point.x, s.events[1].point.x);
  EXPECT_EQ(back.events[1].point.y, s.events[1].point.y);
  EXPECT_EQ(back.files[0].second, s.files[0].second);
}

TEST(Scenario, UnreadableFileIsNamed) {
  Scenario s;
  std::string error;
  EXPECT_FALSE(loadScenario("/nonexistent/scenario.json", s, error));
  // The error has to hold the path itself, so the user can tell which file failed.
  EXPECT_NE(error.find("/nonexistent/scenario.json"), std::string::npos);
}

}  // namespace
