// The field reader under each policy, on one small file per sort of fault: a refusing reader
// keeps the first fault with its place and reads defaults after it; a reader of defaults names
// every fault, reads the default (the nearer end for a number out of range) and keeps the file;
// a file that is not JSON is refused under both. Then the same faults as each caller words them.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/planeData.h"
#include "engine/base/JsonFields.h"
#include "session/Scenario.h"
#include "session/Session.h"
#include "support/TestSupport.h"

namespace {

using engine::JsonFault;
using engine::JsonFields;
using engine::JsonPolicy;

using Read = std::function<std::string(JsonFields&, const rapidjson::Value&)>;

std::string asText(int n) { return std::to_string(n); }

struct Outcome {
  bool refused;        // failed() after the read
  const char* value;   // what the read gave
  int faults;          // faults reported
};

struct PolicyCase {
  const char* name;
  const char* json;
  JsonPolicy::Integers integers;
  Read read;
  JsonFault::Kind kind;     // the first fault
  const char* message;      // the refusing reader's message, after "data f.json: "
  Outcome refuse;
  Outcome readDefault;
};

const PolicyCase kCases[] = {
    {"wrong type", R"({"n": "7"})", JsonPolicy::Integers::AnyWhole,
     [](JsonFields& f, const rapidjson::Value& d) { return asText(f.getInt(d, "n", "top", 3)); },
     JsonFault::Kind::WrongType, "top.n: expected an integer", {true, "3", 1}, {false, "3", 1}},
    {"missing member", R"({"m": 1})", JsonPolicy::Integers::AnyWhole,
     [](JsonFields& f, const rapidjson::Value& d) { return f.requireString(d, "name", ""); },
     JsonFault::Kind::Missing, "name: missing", {true, "", 1}, {false, "", 1}},
    {"out of range", R"({"n": 12})", JsonPolicy::Integers::AnyWhole,
     [](JsonFields& f, const rapidjson::Value& d) { return asText(f.getInt(d, "n", "", 3, 0, 10)); },
     JsonFault::Kind::OutOfRange, "n: out of range 0 to 10", {true, "3", 1}, {false, "10", 1}},
    {"below the range", R"({"n": -12})", JsonPolicy::Integers::AnyWhole,
     [](JsonFields& f, const rapidjson::Value& d) { return asText(f.getInt(d, "n", "", 3, 0, 10)); },
     JsonFault::Kind::OutOfRange, "n: out of range 0 to 10", {true, "3", 1}, {false, "0", 1}},
    {"whole number written with a fraction", R"({"n": 4.0})", JsonPolicy::Integers::AsWritten,
     [](JsonFields& f, const rapidjson::Value& d) { return asText(f.getInt(d, "n", "", 3)); },
     JsonFault::Kind::WrongType, "n: expected an integer", {true, "3", 1}, {false, "3", 1}},
    {"integer beyond 32 bits", R"({"n": 3000000000})", JsonPolicy::Integers::AsWritten,
     [](JsonFields& f, const rapidjson::Value& d) { return asText(f.getInt(d, "n", "", 3)); },
     JsonFault::Kind::WrongType, "n: expected an integer", {true, "3", 1}, {false, "3", 1}},
    // A refusing reader stops counting at the first fault; the other names both.
    {"two faults", R"({"a": true, "b": [1]})", JsonPolicy::Integers::AnyWhole,
     [](JsonFields& f, const rapidjson::Value& d) {
       const std::string a = f.getString(d, "a", "", "x");
       return a + asText(f.getInt(d, "b", "", 5));
     },
     JsonFault::Kind::WrongType, "a: expected a string", {true, "x5", 1}, {false, "x5", 2}},
    // After the first fault a refusing reader still reads what is right.
    {"fault then a good member", R"({"a": 1, "b": 9})", JsonPolicy::Integers::AnyWhole,
     [](JsonFields& f, const rapidjson::Value& d) {
       const std::string a = f.getString(d, "a", "", "x");
       return a + asText(f.getInt(d, "b", "", 5));
     },
     JsonFault::Kind::WrongType, "a: expected a string", {true, "x9", 1}, {false, "x9", 1}},
    {"unknown member", R"({"kind": 1, "knd": 2})", JsonPolicy::Integers::AnyWhole,
     [](JsonFields& f, const rapidjson::Value& d) {
       return std::string(f.onlyMembers(d, "", {"kind"}) ? "clean" : "unknown");
     },
     JsonFault::Kind::UnknownMember, "knd: unknown member", {true, "unknown", 1},
     {false, "unknown", 1}},
    {"list of the wrong type", R"({"items": {"a": 1}})", JsonPolicy::Integers::AnyWhole,
     [](JsonFields& f, const rapidjson::Value& d) {
       return std::string(f.getArray(d, "items", "", true) ? "list" : "none");
     },
     JsonFault::Kind::WrongType, "items: expected an array", {true, "none", 1}, {false, "none", 1}},
};

JsonFields reader(const PolicyCase& c, JsonPolicy::OnFault onFault,
                  std::vector<JsonFault>& reported) {
  JsonPolicy policy;
  policy.onFault = onFault;
  policy.integers = c.integers;
  policy.report = [&reported](const JsonFault& f) { reported.push_back(f); };
  return JsonFields("data", "f.json", policy);
}

void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.name; }

class PolicyTable : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(PolicyTable, EachPolicyReadsAndReportsAsItSays) {
  const PolicyCase& c = GetParam();
  for (auto onFault : {JsonPolicy::OnFault::Refuse, JsonPolicy::OnFault::ReadDefault}) {
    const bool refusing = onFault == JsonPolicy::OnFault::Refuse;
    const Outcome& want = refusing ? c.refuse : c.readDefault;
    SCOPED_TRACE(refusing ? "refuse" : "read the default");
    std::vector<JsonFault> reported;
    JsonFields f = reader(c, onFault, reported);
    rapidjson::Document doc;
    ASSERT_TRUE(f.parse(c.json, doc)) << f.message();
    EXPECT_EQ(c.read(f, doc), want.value);
    EXPECT_EQ(f.failed(), want.refused);
    EXPECT_EQ(static_cast<int>(f.faults()), want.faults);
    ASSERT_EQ(static_cast<int>(reported.size()), want.faults);
    EXPECT_EQ(reported[0].kind, c.kind);
    EXPECT_EQ(f.firstFault().kind, c.kind);
    EXPECT_EQ(f.message(), std::string("data f.json: ") + c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, PolicyTable, ::testing::ValuesIn(kCases),
                         testsupport::ParamName());

// A file that is not JSON, or whose top is not an object, is refused under every policy, with
// the offset for a broken one.
TEST(PolicyTable, AFileThatIsNotAnObjectIsRefusedUnderEveryPolicy) {
  struct Case {
    const char* text;
    JsonFault::Kind kind;
    const char* message;
  };
  const Case cases[] = {
      {R"({"n": 7, "list": [1, 2)", JsonFault::Kind::Syntax, "data f.json: offset 22: "},
      {"", JsonFault::Kind::Syntax, "data f.json: offset 0: "},
      {"[1, 2]", JsonFault::Kind::NotAnObject, "data f.json: top: not a JSON object"},
  };
  for (const Case& c : cases) {
    for (auto onFault : {JsonPolicy::OnFault::Refuse, JsonPolicy::OnFault::ReadDefault}) {
      JsonPolicy policy;
      policy.onFault = onFault;
      int reports = 0;
      policy.report = [&reports](const JsonFault&) { ++reports; };
      JsonFields f("data", "f.json", policy);
      rapidjson::Document doc;
      EXPECT_FALSE(f.parse(c.text, doc)) << c.text;
      EXPECT_TRUE(f.failed()) << c.text;
      EXPECT_EQ(reports, 1) << c.text;
      EXPECT_EQ(f.firstFault().kind, c.kind) << c.text;
      EXPECT_EQ(f.message().rfind(c.message, 0), 0u) << f.message();
    }
  }
}

// The same three faults (a wrong type, a missing member, a cut-off file) as the game's level
// reader, which reads the default and logs a line, and the scenario reader, which refuses.
class CallerWords : public ::testing::Test {
 protected:
  void SetUp() override {
    session::Setup setup;
    setup.contentDirs = {dir_.path()};
    setup.logSink = [this](const std::string& line) { log_ += line + "\n"; };
    ASSERT_TRUE(session::bringUp(setup));
  }
  void TearDown() override { session::tearDown(); }
  testsupport::TempDir dir_;
  std::string log_;
};

TEST_F(CallerWords, TheGameReadsTheDefaultAndNamesTheMember) {
  struct Case {
    const char* json;
    bool read;          // the file is used
    const char* line;   // the line logged
    int star1;          // read from the file's good member (or kept from the one before)
  };
  const Case cases[] = {
      {R"({"BallNumber": "9", "Star": {"star1": 100}})", true,
       "Level/Level_3.json: \"BallNumber\" is not a 32-bit integer, reading 0", 100},
      {R"({"LevelType": {"Type": 1, "Key": ["red"]}, "Star": {"star1": 200}})", true,
       "Level/Level_3.json: \"LevelType\" \"Key\" is not a text, reading an empty text", 200},
      {R"({"Star": {"star1": 300}, "bubble": [)", false,
       "Level/Level_3.json: not valid JSON (offset ", 200},
  };
  for (const Case& c : cases) {
    log_.clear();
    ASSERT_TRUE(testsupport::writeFile(dir_.file("Level/Level_3.json"), c.json));
    EXPECT_EQ(planeData::getInstance()->InitLveleData(3), c.read) << c.json;
    EXPECT_NE(log_.find(c.line), std::string::npos) << log_;
    EXPECT_EQ(planeData::getInstance()->star1, c.star1) << c.json;
  }
}

TEST_F(CallerWords, AScenarioIsRefusedWithThePlace) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"events": [{"type": "back", "frame": "3"}]})",
       "events[0]: \"frame\" must be a whole number from 0 to 10000000"},
      {R"({"events": [{"type": "down", "frame": 3, "x": 1}]})",
       "events[0]: \"y\" must be a finite number of design points"},
      {R"({"events": [{"frame": 3}]})", "events[0]: \"type\" must be one of down,"},
      {R"({"events": [)", "not valid JSON at offset 12: "},
  };
  for (const Case& c : cases) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(parseScenario(c.json, s, error)) << c.json;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
