// Loading and saving in the real format: shipped files come back byte for byte, and a level
// the editor saves loads in the game and satisfies the checker's rules.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>

#include "ContentJson.h"
#include "EditorTestSupport.h"
#include "LevelFolder.h"
#include "Classes/planeData.h"
#include "support/TestSupport.h"
#include "engine/services/FileUtils.h"

namespace {

using namespace leveledit;
namespace fs = std::filesystem;

// Uses EXPECT because gtest's ASSERT macros return without a value and so can't stand in a
// function that returns one. After a failed read the test goes on, with the path in the message.
std::string read(const std::string& path) {
  std::string text;
  EXPECT_TRUE(readFile(path, text)) << path;
  return text;
}

// The texts are compared as strings, so key order, spacing and number notation all count. A writer
// that only kept the values would make every save a needless change to the file.
TEST(LevelFiles, EveryShippedLevelRoundTripsByteForByte) {
  const std::string dir = testsupport::contentDir();
  const int count = countLevels(dir);
  ASSERT_GT(count, 0);
  for (int n = 1; n <= count; ++n) {
    const std::string text = read(dir + "/Level/Level_" + std::to_string(n) + ".json");
    Level level;
    std::string error;
    ASSERT_TRUE(parseLevel(text, level, error)) << n << ": " << error;
    EXPECT_EQ(writeLevel(level), text) << "level " << n;
  }
}

TEST(LevelFiles, TheUiConfigurationRoundTripsByteForByte) {
  const std::string text = read(testsupport::contentDir() + "/UI/ui_cfg.json");
  rapidjson::Document doc;
  doc.Parse(text.c_str());
  ASSERT_FALSE(doc.HasParseError());
  EXPECT_EQ(formatContentJson(doc), text);
}

// A whole double keeps its ".0" while an integer gets none, and 4294967296 is 2^32, too big for a
// 32-bit integer. 2.5e15 is still written out in full, but 1e16 takes an exponent with a sign. The
// long number comes back with 17 digits, enough to read the same double again.
TEST(LevelFiles, NumbersAreWrittenAsTheGeneratorWritesThem) {
  const struct {
    const char* json;
    const char* written;
  } cases[] = {{"0.8", "0.8"},         {"1.0", "1.0"},         {"100000.0", "100000.0"},
               {"0.0001", "0.0001"},   {"1.5e-07", "1.5e-07"}, {"1e16", "1e+16"},
               {"-0.5", "-0.5"},       {"2500000000000000.0", "2500000000000000.0"},
               {"123456789012345678.0", "1.2345678901234568e+17"},
               {"-7", "-7"},           {"4294967296", "4294967296"}};
  for (const auto& c : cases) {
    rapidjson::Document doc;
    doc.Parse(c.json);
    EXPECT_EQ(formatNumber(doc), c.written) << c.json;
  }
}

// A scratch content folder with the files a save touches, copied from the build's content.
class ContentCopy : public ::testing::Test {
 protected:
  // Runs before each test, and gtest builds a new fixture object for each one, so what one test
  // saves never reaches the next or the build's own content.
  void SetUp() override {
    const std::string from = testsupport::contentDir();
    for (const char* rel : {"UI/ui_cfg.json", "CSV/Point.csv", "CSV/Bubble.csv", "CSV/BubbleUp.csv",
                            "CSV/BubbleDown.csv"}) {
      // copy_file does not create folders, so the parent has to exist first.
      fs::create_directories(fs::path(dir.file(rel)).parent_path());
      fs::copy_file(from + "/" + rel, dir.file(rel));
    }
    count = countLevels(from);
    fs::create_directories(dir.file("Level"));
    for (int n = 1; n <= count; ++n) {
      const std::string rel = "Level/Level_" + std::to_string(n) + ".json";
      fs::copy_file(from + "/" + rel, dir.file(rel));
    }
  }
  testsupport::TempDir dir;
  int count = 0;
};

TEST_F(ContentCopy, SavingAShippedLevelUnchangedRewritesNoFile) {
  for (int level : {1, 3}) {  // level 1 has tutorial pages, level 3 none
    const std::string cfg = read(dir.file("UI/ui_cfg.json"));
    const std::string points = read(dir.file("CSV/Point.csv"));
    const std::string file = read(dir.file("Level/Level_" + std::to_string(level) + ".json"));
    // A variable of its own, because loadLevel takes the number by reference and may change it, as
    // it does for a new level.
    int n = level;
    EditState s;
    // Starts with the wrong answer, so the check below passes only if loadLevel sets it.
    bool isNew = true;
    std::string error;
    ASSERT_TRUE(loadLevel(dir.path(), n, s, isNew, error)) << error;
    EXPECT_FALSE(isNew);
    ASSERT_TRUE(saveLevel(dir.path(), n, s, error)) << error;
    EXPECT_EQ(read(dir.file("Level/Level_" + std::to_string(level) + ".json")), file);
    EXPECT_EQ(read(dir.file("UI/ui_cfg.json")), cfg);
    EXPECT_EQ(read(dir.file("CSV/Point.csv")), points);
  }
}

TEST_F(ContentCopy, ANewLevelGetsTheNextNumberAMapButtonTheCountAndItsPages) {
  // Asks for a number past the end on purpose: loadLevel must bring count + 7 back to count + 1.
  int n = count + 7;
  EditState s;
  bool isNew = false;
  std::string error;
  ASSERT_TRUE(loadLevel(dir.path(), n, s, isNew, error)) << error;
  EXPECT_TRUE(isNew);
  EXPECT_EQ(n, count + 1) << "levels are numbered without gaps";
  s.level.bubbles.clear();
  // Fills row 0 with eleven bubbles, "b" in the even columns and "r" in the odd ones. Columns 1,
  // 3, 5, 7 and 9 make five "r", the same number as the goal set below.
  for (int c = 0; c < 11; ++c) {
    LEVELDATA b;
    b.key = c % 2 ? "r" : "b";
    b.x = 0;
    b.y = c;
    s.level.bubbles.push_back(b);
  }
  s.level.goalType = 1;
  s.level.goalKey = "r";
  s.level.goalNumber = 5;
  s.guide = {GUIDITEM{"guid_pic_aim", 30, "A new page"}};
  ASSERT_TRUE(saveLevel(dir.path(), n, s, error)) << error;
  EXPECT_EQ(countLevels(dir.path()), count + 1);

  // The game reads it back as saved.
  engine::FileUtils& files = engine::FileUtils::instance();
  // The search paths belong to a shared instance. They are narrowed to the scratch folder so that
  // the game can't find a shipped file instead, and put back afterwards for later tests.
  const auto saved = files.getSearchPaths();
  files.setSearchPaths({dir.path()});
  planeData* held = planeData::getInstance();
  ASSERT_TRUE(held->InitLveleData(n));
  EXPECT_EQ(held->bubble.size(), 11u);
  EXPECT_EQ(held->Number, 5);
  files.setSearchPaths(saved);
  // The instance holds the scratch level, so it is destroyed to keep that data out of later tests.
  planeData::destroyInstance();

  // The checker's level rules find nothing wrong.
  contentcheck::LevelRules rules(dir.path());
  ASSERT_TRUE(rules.ready());
  for (const auto& p : rules.check(n, read(dir.file("Level/Level_" + std::to_string(n) + ".json"))))
    ADD_FAILURE() << contentcheck::describe(p);

  // The map and the configuration know it.
  const std::string points = read(dir.file("CSV/Point.csv"));
  // The newline and the comma pin down the whole id: a bare search for 21 would also match 121 or
  // a coordinate.
  EXPECT_NE(points.find("\n" + std::to_string(n) + ","), std::string::npos);
  rapidjson::Document cfg;
  const std::string cfgText = read(dir.file("UI/ui_cfg.json"));
  cfg.Parse(cfgText.c_str());
  EXPECT_EQ(cfg["levelCount"].GetInt(), n);
  const auto pages = guidePagesOf(cfgText, n);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].noticestr, "A new page");

  // Taking the pages away again removes the level's entry.
  s.guide.clear();
  // An existing level is saved again here, with an empty guide, which must delete the entry
  // written above.
  ASSERT_TRUE(saveLevel(dir.path(), n, s, error)) << error;
  EXPECT_TRUE(guidePagesOf(read(dir.file("UI/ui_cfg.json")), n).empty());
}

// The two rows go from x 180 to 540 and from y 1100 down to 930, so the next button returns to x
// 180, another 170 lower at 760.
TEST(LevelFiles, ANewButtonContinuesTheZigzagOnTheLastPageTheMapHas) {
  const std::string csv = "id,x,y,mark,page\n1,180,1100,0,1\n2,540,930,0,1\n";
  EXPECT_EQ(withMapButton(csv, 3, 1), csv + "3,180,760,0,1\n");
  // Level 7 gets the same place as level 3 did on this table, so a jump in the numbers leaves no
  // hole in the path.
  EXPECT_EQ(withMapButton(csv, 7, 1), csv + "7,180,760,0,1\n") << "page 2 has no background";
  EXPECT_EQ(withMapButton(csv, 2, 1), csv) << "a level with a button keeps it";
}

}  // namespace
