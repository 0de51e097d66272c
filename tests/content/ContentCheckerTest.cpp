// The content checker passes the shipped content and reports each sort of broken reference
// with its file and place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TestSupport.h"
#include "tools/check/ContentChecker.h"

namespace fs = std::filesystem;

namespace {

// Runs the content checker on the content folder, which must give no problem, and then on copies
// that are each broken in one way. Each row of the table names a file, an edit or deletion, and a
// text the report must contain. The parameterised test copies the folder, applies the row, runs
// the checker on the copy and searches the joined report. This helper returns a file's bytes
// unchanged, and an empty string if it cannot be opened.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts each problem on its own line, so one string serves both as the text to search and as the
// failure message. No problems give an empty string.
std::string allProblems(const std::vector<contentcheck::Problem>& problems) {
  std::string s;
  for (const auto& p : problems) s += contentcheck::describe(p) + "\n";
  return s;
}

TEST(ContentChecker, ThePlayableContentHasNoProblem) {
  // The list is kept so that a failure prints each problem found, not just that there were some.
  const auto problems = contentcheck::checkContent(testsupport::contentDir());
  EXPECT_TRUE(problems.empty()) << allProblems(problems);
}

// A row with a null `from` leaves `to` unused. Otherwise `from` has to occur in the file, and it
// needs enough context for its first occurrence to be the intended one.
struct Breakage {
  const char* what;
  const char* file;    // content file to change
  const char* from;    // first occurrence replaced by `to`; nullptr deletes the file
  const char* to;
  const char* expect;  // a line of the report holding this text
};

class BrokenContent : public ::testing::TestWithParam<Breakage> {};

// Works on a temporary copy, so the real content stays whole and no row sees the damage done by
// another.
TEST_P(BrokenContent, IsReportedWithFileAndPlace) {
  const Breakage& b = GetParam();
  testsupport::TempDir tmp;
  // The recursive option brings the subfolders along, so the relative paths in the table are valid
  // under the temporary folder too.
  fs::copy(testsupport::contentDir(), tmp.path(), fs::copy_options::recursive);
  const std::string path = tmp.file(b.file);
  if (b.from) {
    std::string text = readAll(path);
    const size_t at = text.find(b.from);
    // A row whose text has vanished from the content would break nothing, so it fails here with a
    // clear reason instead of at the report.
    ASSERT_NE(at, std::string::npos) << b.from << " not in " << b.file;
    // The two texts may differ in length; the rest of the file moves along.
    text.replace(at, std::string(b.from).size(), b.to);
    ASSERT_TRUE(testsupport::writeFile(path, text));
  } else {
    // Removing a file that does not exist returns false, so a mistyped path fails here.
    ASSERT_TRUE(fs::remove(path)) << path;
  }
  const std::string report = allProblems(contentcheck::checkContent(tmp.path()));
  // Other problems may stand beside the expected one, since a single edit can break several
  // references; only the presence of the text counts.
  EXPECT_NE(report.find(b.expect), std::string::npos) << b.what << ": wanted \"" << b.expect
                                                      << "\" in:\n" << report;
}

// Renamed keys leave the JSON well formed, so the checker gets as far as the reference itself. A
// leading newline in the CSV edits ties the match to the start of a row. Turning level 60 into 61
// in Point.csv causes two problems, a level without a button and a button without a level, and
// each has its own row. The first row puts zz in front of the existing bubble key, so its expected
// text stops before the rest of that key. Moving bubble 0 to x 250 leaves the grid, while x 150
// stays on it with nothing to hang from.
const Breakage kBreakages[] = {
    {"unknown bubble key", "Level/Level_1.json", "{\"key\": \"", "{\"key\": \"zz",
     "Level/Level_1.json: bubble[0]: unknown bubble key \"zz"},
    {"unknown overlay key", "Level/Level_15.json", "\"F\": \"cloud\"", "\"F\": \"fog\"",
     "unknown overlay key \"fog\""},
    {"unknown goal key", "Level/Level_4.json", "\"Key\": \"star\"", "\"Key\": \"moon\"",
     "Level/Level_4.json: LevelType.Key: unknown tile key \"moon\""},
    {"cell off the grid", "Level/Level_1.json", "\"x\": 0,", "\"x\": 250,",
     "Level/Level_1.json: bubble[0]: cell (250, 0) is off the grid"},
    {"repeated cell", "Level/Level_1.json", "\"y\": 1,", "\"y\": 0,",
     "Level/Level_1.json: bubble[1]: repeated cell (0, 0)"},
    {"bubble hanging from nothing", "Level/Level_1.json", "\"x\": 0,", "\"x\": 150,",
     "Level/Level_1.json: bubble at (150, 0): hangs from nothing"},
    {"more cats asked for than the field holds", "Level/Level_17.json", "\"Number\": 5",
     "\"Number\": 9", "Level/Level_17.json: LevelType.Number: asks for 9 \"cat\", the field holds 5"},
    {"more gems asked for than the field holds", "Level/Level_5.json", "\"Number\": 2",
     "\"Number\": 3", "Level/Level_5.json: LevelType.Number: asks for 3 gems, the field holds 2"},
    {"level without a map button", "CSV/Point.csv", "\n60,", "\n61,",
     "CSV/Point.csv: level 60 has no button on the map"},
    {"map button of no level", "CSV/Point.csv", "\n60,", "\n61,",
     "CSV/Point.csv: row 60: level 61 has no level file"},
    {"map page without a background", "UI/ui_cfg.json", "{\"page\": 10,", "{\"page\": 11,",
     "CSV/Point.csv: row 55: page 10 has no background in UI/ui_cfg.json scrollviewbg"},
    {"repeated catalogue key", "CSV/Bubble.csv", "\ny,", "\nr,", "CSV/Bubble.csv: row 9: repeated key \"r\""},
    {"invalid catalogue cell", "CSV/Bubble.csv", ",0,0,,normal", ",0,zero,,normal",
     "CSV/Bubble.csv: row 8 column 11: \"zero\" is not an integer"},
    {"missing picture", "Bubble/red/red.png", nullptr, nullptr,
     "Bubble/red/red.ExportJson: armature \"red\" bone \"ball\" display 0: missing picture \"Bubble/red/red.png\""},
    {"missing armature", "Bubble/red/red.ExportJson", nullptr, nullptr, "missing armature"},
    {"missing movement", "Bubble/red/red.ExportJson", "\"red_Round\"", "\"red_Spin\"",
     "Bubble/red/red.ExportJson: armature \"red\": missing movement \"red_Round\""},
    {"missing frame event", "UI/GoalPic/GoalStar/GoalStar.ExportJson", "\"to_fly\"", "\"to_go\"",
     "movement \"goalStar_add\": missing frame event \"to_fly\""},
    {"removal without its frame event", "Bubble/blue/blue.ExportJson", "\"events\"", "\"notes\"",
     "Bubble/blue/blue.ExportJson: armature \"blue\" movement \"blue_Remove\": a removal movement needs exactly one frame event"},
    {"missing widget", "UI/Game_UI.ExportJson", "\"main_score\"", "\"main_scor\"",
     "UI/Game_UI.ExportJson: root: missing widget \"main_score\""},
    {"widget of the wrong kind", "UI/Paused_UI.ExportJson", "\"kind\": \"slider\"", "\"kind\": \"image\"",
     "UI/Paused_UI.ExportJson: widget \"Slider_music\": is a image, the game needs a slider"},
    {"missing UI action", "UI/Win_UI.ExportJson", "\"name\": \"star\"", "\"name\": \"stars\"",
     "UI/Win_UI.ExportJson: actions: missing UI action \"star\""},
    {"missing shape", "box2d/jar_gold.plist", "<key>jar_gold</key>", "<key>jar_golden</key>",
     "box2d/jar_gold.plist: bodies: missing shape \"jar_gold\""},
    {"jar mouth that is not a polygon", "box2d/jar_green.plist", "<string>polygon</string>", "<string>circle</string>",
     "box2d/jar_green.plist"},
    {"missing sound", "sound/sound.json", "\"name\": \"bomb\"", "\"name\": \"boom\"",
     "sound/sound.json: soundUrl: missing sound \"bomb\""},
    {"removal sound on another path", "sound/sound.json", "\"sound/eliminate.mp3\"", "\"sound/pop.mp3\"",
     "\"eliminate\" must be \"sound/eliminate.mp3\""},
    {"missing sound file", "sound/bomb.mp3", nullptr, nullptr, "missing sound file sound/bomb.mp3"},
    {"unknown configuration member", "UI/ui_cfg.json", "\"debug\"", "\"debugging\"",
     "UI/ui_cfg.json: debugging: unknown member"},
    {"goal flyer without its movement", "UI/ui_cfg.json", "\"fly\": \"red_Fly\"", "\"fly\": \"red_Soar\"",
     "missing movement \"red_Soar\""},
    {"tutorial page without its widget", "UI/guidUi_1.json", "\"guid_pic_aim\"", "\"guid_pic_am\"",
     "UI/guidUi_1.json: root: missing widget \"guid_pic_aim\""},
    {"malformed layout", "UI/Rate_UI.ExportJson", "\"kind\": \"button\"", "\"kind\": \"buton\"",
     "UI/Rate_UI.ExportJson: is not a valid layout"},
};

// No name generator is given, so the cases are numbered by their place in the table; the `what`
// text in the failure message tells which row it was.
INSTANTIATE_TEST_SUITE_P(OneOfEachSort, BrokenContent, ::testing::ValuesIn(kBreakages));

}  // namespace
