// Damaged content never crashes a loader (the sanitizer build checks every read) and never lets
// a level entry off the grid.

#include <cstdlib>
#include <string>

#include "Classes/HCSVFile.h"
#include "Classes/UiConfig.h"
#include "Classes/UserData.h"
#include "Classes/planeData.h"
#include "DataTestSupport.h"
#include "engine/services/FileUtils.h"

namespace {

class DamagedContentTest : public DataTest {
 protected:
  /// `text` with a few bytes overwritten, dropped or the tail cut, chosen by lrand48.
  static std::string damage(std::string text) {
    int edits = 1 + static_cast<int>(lrand48() % 4);
    // A cut at position 0 or a dropped last byte can empty the text, and the modulo below would
    // then divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = static_cast<size_t>(lrand48()) % text.size();
      switch (lrand48() % 3) {
        case 0: text[at] = static_cast<char>(lrand48() % 256); break;
        case 1: text.erase(at, 1); break;
        default: text.resize(at); break;
      }
    }
    return text;
  }
  static std::string fixture(const std::string& relative) {
    std::string bytes;
    engine::FileUtils::instance().getData(fixtureContent() + "/" + relative, bytes);
    return bytes;
  }
};

TEST_F(DamagedContentTest, DamagedLevelFilesKeepEveryEntryOnTheGrid) {
  // The fixed seed repeats the same sequence of damage on every run, so a failing round can be
  // reproduced.
  srand48(4);
  const std::string level = fixture("Level/Level_1.json");
  // An unreadable fixture would come back empty, and damage returns empty text unchanged, so every
  // round would pass without testing anything.
  ASSERT_FALSE(level.empty());
  for (int round = 0; round < 300; ++round) {
    writeContent("Level/Level_1.json", damage(level));
    planeData::getInstance()->InitLveleData(1);
    for (const LEVELDATA& b : planeData::getInstance()->bubble) {
      // Here x is the row and y the column. Odd rows are one cell shorter: row 2 allows y up to
      // kGridCols - 1, row 3 only up to kGridCols - 2.
      ASSERT_TRUE(b.x >= 0 && b.x < kGridRows && b.y >= 0 && b.y < kGridCols - b.x % 2);
    }
    for (const DOWNDATA& t : planeData::getInstance()->tile) {
      ASSERT_TRUE(t.x >= 0 && t.x < kGridRows && t.y >= 0 && t.y < kGridCols - t.x % 2);
    }
  }
}

TEST_F(DamagedContentTest, DamagedConfigurationAndTablesLoadWithoutFault) {
  srand48(9);
  const std::string config = fixture("UI/ui_cfg.json");
  const std::string csv = fixture("CSV/Bubble.csv");
  for (int round = 0; round < 200; ++round) {
    writeContent("UI/ui_cfg.json", damage(config));
    // Dropping the instance keeps one round's values out of the next.
    UiConfig::destroyInstance();
    UiConfig::getInstance()->InitUiConfig("UI/ui_cfg.json");
    writeContent("t.csv", damage(csv));
    HCSVFile table(",");
    table.openFile("t.csv");
    // The loop deliberately goes one row past the end, and damaged rows may lack column 13. The
    // results are ignored because only the reads themselves are under test.
    for (int r = 0; r <= table.getRowCount(); ++r) table.getData(r, 13);
  }
}

TEST(DamagedStoredText, AnyBytesDecode) {
  srand48(2);
  for (int round = 0; round < 2000; ++round) {
    std::string text(static_cast<size_t>(lrand48() % 40), '\0');
    for (char& c : text) c = static_cast<char>(lrand48() % 256);
    std::string decoded = UserData::parseStr(text);
    // Four characters yield at most three bytes, with one more allowed for rounding: 39 characters
    // give a bound of 29 + 1 = 30.
    EXPECT_LE(decoded.size(), text.size() * 3 / 4 + 1);
  }
}

}  // namespace
