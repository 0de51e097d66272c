// Every reader of JSON, given a file nested a million brackets deep: the parser used to recurse
// once per bracket and ran out of stack (the release build at 10^6, the sanitizer build already
// at 10^5). Each reader must refuse the file with a line naming it, and stay usable.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "session/Scenario.h"
#include "Classes/SoundControl.h"
#include "Classes/UiConfig.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/base/JsonParse.h"
#include "engine/ui/LayoutReader.h"
#include "Classes/planeData.h"
#include "session/Session.h"
#include "support/TestSupport.h"

namespace {

constexpr size_t kBrackets = 1000000;

// {"<member>": [[[ ... ]]]}: well formed, only too deep.
std::string deepFile(const std::string& member) {
  return "{\"" + member + "\": " + std::string(kBrackets, '[') + std::string(kBrackets, ']') + "}";
}

struct Reader {
  const char* name;
  const char* file;    // content path the reader is given
  const char* member;  // where the deep array sits
  // Reads the file; true when the reader refused it. `error` is the reader's own message, for
  // readers that answer with one instead of a log line.
  std::function<bool(const std::string& path, const std::string& text, std::string& error)> read;
};

const Reader kReaders[] = {
    {"level file", "Level/Level_1.json", "bubble",
     [](const std::string&, const std::string&, std::string&) {
       return !planeData::getInstance()->InitLveleData(1);
     }},
    {"UI configuration", "UI/ui_cfg.json", "skillitems",
     [](const std::string& path, const std::string&, std::string&) {
       return !UiConfig::getInstance()->InitUiConfig(path);
     }},
    {"sound table", "sound/sound.json", "soundUrl",
     [](const std::string&, const std::string&, std::string&) {
       return !SoundControl::sharedSoundControl()->InitSoundParam();
     }},
    {"layout", "UI/Deep.ExportJson", "children",
     [](const std::string& path, const std::string&, std::string&) {
       return engine::LayoutReader::instance().widgetFromFile(path) == nullptr;
     }},
    {"armature", "Skill/Deep.ExportJson", "armatures",
     [](const std::string& path, const std::string&, std::string&) {
       return !engine::ArmatureRegistry::instance().addArmatureFile(path);
     }},
    {"scenario", "deep-scenario.json", "events",
     [](const std::string&, const std::string& text, std::string& error) {
       Scenario scenario;
       return !parseScenario(text, scenario, error);
     }},
};

class DeepNesting : public ::testing::TestWithParam<Reader> {
 protected:
  void SetUp() override {
    session::Setup setup;
    setup.contentDirs = {dir_.path()};
    setup.logSink = [this](const std::string& line) { log_ += line + "\n"; };
    ASSERT_TRUE(session::bringUp(setup));
  }
  void TearDown() override {
    session::tearDown();
    engine::LayoutReader::instance().purgeCache();
  }
  testsupport::TempDir dir_;
  std::string log_;
};

TEST_P(DeepNesting, ReaderRefusesTheFileAndNamesIt) {
  const Reader& r = GetParam();
  const std::string text = deepFile(r.member);
  ASSERT_TRUE(testsupport::writeFile(dir_.file(r.file), text));
  std::string error;
  EXPECT_TRUE(r.read(r.file, text, error)) << r.name << " took the file";
  const std::string said = error.empty() ? log_ : error;
  EXPECT_NE(said.find("nested more than"), std::string::npos) << said;
  if (error.empty()) {
    EXPECT_NE(log_.find(r.file), std::string::npos) << log_;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, DeepNesting, ::testing::ValuesIn(kReaders),
                         testsupport::ParamName());

// The bound itself: nesting up to it is read, one more is refused at the bracket that passes it.
TEST(JsonDepthLimit, NestingUpToTheLimitIsReadOneMoreIsRefused) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  rapidjson::Document doc;
  std::string error;
  EXPECT_TRUE(engine::parseJson(nested(engine::kMaxJsonDepth), doc,
                                engine::JsonSyntax::Standard, error)) << error;
  EXPECT_TRUE(doc.IsArray());
  EXPECT_FALSE(engine::parseJson(nested(engine::kMaxJsonDepth + 1), doc,
                                 engine::JsonSyntax::Standard, error));
  EXPECT_EQ(error, "offset " + std::to_string(engine::kMaxJsonDepth) + ": nested more than " +
                       std::to_string(engine::kMaxJsonDepth) + " deep");
  EXPECT_TRUE(doc.IsNull());
  // Relaxed syntax takes comments and trailing commas; standard does not.
  const std::string relaxed = "{\"a\": [1, 2,], /* note */ \"b\": {}}";
  EXPECT_TRUE(engine::parseJson(relaxed, doc, engine::JsonSyntax::Relaxed, error)) << error;
  EXPECT_FALSE(engine::parseJson(relaxed, doc, engine::JsonSyntax::Standard, error));
}

}  // namespace
