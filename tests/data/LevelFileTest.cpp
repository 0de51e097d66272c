/*
 * Feeds level JSON files to the shared planeData holder and checks what it keeps, what it drops or
 * clamps, and when a level is refused. Low level numbers come from the fixture content, while
 * tests that need a special text write Level_8 or Level_9 first and read it afterwards.
 * InitLveleData fills one held description, so an earlier read is still there when the next
 * starts, and several tests use that to tell a replaced list from a kept one. checkPlayable also
 * reads the file, and needs the bubble catalogue filled beforehand. Log lines count as results, so
 * clearLog marks where counting begins.
 */
#include <string>

#include "Classes/DataSingletons.h"
#include "Classes/GameBubbleData.h"
#include "Classes/UpData.h"
#include "Classes/planeData.h"
#include "Classes/underDataLayer.h"
#include "DataTestSupport.h"

namespace {

class LevelFileTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    useFixtureContent();
  }
  // Asks for the instance on each call instead of storing the pointer, because some tests destroy
  // the singletons between cases and a stored pointer would outlive its object.
  planeData* level() { return planeData::getInstance(); }
};

TEST_F(LevelFileTest, ANewHolderIsEmpty) {
  EXPECT_TRUE(level()->bubble.empty());
  EXPECT_TRUE(level()->ObjChance.empty());
  EXPECT_EQ(level()->BallNumber, 0);
  EXPECT_EQ(level()->Key, "");
  // A default-built cell holds "N" rather than an empty text in both members. For F that is the
  // same value a cell without an overlay gets from a file.
  LEVELDATA fresh;
  EXPECT_EQ(fresh.key, "N");
  EXPECT_EQ(fresh.F, "N");
}

TEST_F(LevelFileTest, ReadsEveryMemberInFileOrder) {
  ASSERT_TRUE(level()->InitLveleData(1));
  planeData* l = level();
  // The sizes are checked with ASSERT because the next lines index the lists: on a short list the
  // test stops here instead of reading past the end.
  ASSERT_EQ(l->ObjChance.size(), 2u);
  EXPECT_EQ(l->ObjChance[0].Key, "blue");
  EXPECT_EQ(l->ObjChance[0].P, 50);
  // found is a mark the launcher sets while it offers candidates, so a freshly read list has to
  // start with it false.
  EXPECT_FALSE(l->ObjChance[1].found);
  ASSERT_EQ(l->bubble.size(), 3u);
  EXPECT_EQ(l->bubble[0].key, "blue");
  EXPECT_EQ(l->bubble[0].T, 1);
  EXPECT_EQ(l->bubble[1].F, "cloud");
  EXPECT_EQ(l->bubble[1].y, 10);
  EXPECT_EQ(l->bubble[2].x, 1);
  EXPECT_EQ(l->bubble[2].y, 9);
  EXPECT_EQ(l->bubble[2].C, 4);
  ASSERT_EQ(l->sub.size(), 1u);
  EXPECT_EQ(l->sub[0].T, 2);
  ASSERT_EQ(l->tile.size(), 2u);
  EXPECT_EQ(l->tile[1].x, 198);
  EXPECT_EQ(l->tile[1].y, 10);
  EXPECT_EQ(l->star1, 1000);
  EXPECT_EQ(l->star2, 2000);
  EXPECT_EQ(l->star3, 3000);
  EXPECT_EQ(l->Type, 0);
  EXPECT_EQ(l->Number, 2);
  EXPECT_EQ(l->Key, "star");
  EXPECT_EQ(l->BallNumber, 25);
}

TEST_F(LevelFileTest, AbsentMembersReadZeroAndEmptyTheirLists) {
  // Level 1 goes in first so that there is something to replace. Without it, empty lists after
  // level 2 could simply be the holder's starting state.
  ASSERT_TRUE(level()->InitLveleData(1));
  ASSERT_TRUE(level()->InitLveleData(2));
  planeData* l = level();
  EXPECT_TRUE(l->tile.empty());  // level 1 had tiles
  EXPECT_TRUE(l->sub.empty());
  EXPECT_EQ(l->star1, 10);
  EXPECT_EQ(l->star2, 0);
  EXPECT_EQ(l->star3, 0);
  EXPECT_EQ(l->Type, 3);
  // Numbers are replaced like the lists: BallNumber was 25 after level 1, and a file without the
  // member brings it to 0 instead of leaving 25.
  EXPECT_EQ(l->BallNumber, 0);
  ASSERT_EQ(l->bubble.size(), 1u);
  EXPECT_EQ(l->bubble[0].key, "red");
}

TEST_F(LevelFileTest, AnAbsentOrMalformedFileLeavesTheLastLevel) {
  ASSERT_TRUE(level()->InitLveleData(1));
  // Both failures have to leave level 1 whole, because the second pass compares against the same 3
  // bubbles, 25 shots and 2 tiles. Clearing the log in each pass ties the single expected line to
  // the file just tried.
  for (int missingOrBroken : {77, 4}) {
    clearLog();
    EXPECT_FALSE(level()->InitLveleData(missingOrBroken));
    EXPECT_EQ(level()->bubble.size(), 3u);
    EXPECT_EQ(level()->BallNumber, 25);
    EXPECT_EQ(level()->tile.size(), 2u);
    const std::string file = "Level/Level_" + std::to_string(missingOrBroken) + ".json";
    EXPECT_EQ(countLogged(file), 1) << file;
  }
}

TEST_F(LevelFileTest, ARootThatIsNotAnObjectChangesNothing) {
  ASSERT_TRUE(level()->InitLveleData(1));
  // This text is well-formed JSON, so it is refused for the type of its root and not for its
  // syntax.
  writeContent("Level/Level_9.json", "[1, 2, 3]");
  EXPECT_FALSE(level()->InitLveleData(9));
  EXPECT_EQ(level()->BallNumber, 25);
  EXPECT_TRUE(logged("Level/Level_9.json"));
}

TEST_F(LevelFileTest, EntriesOffTheGridRepeatedOrMalformedAreDroppedWithALogLine) {
  ASSERT_TRUE(level()->InitLveleData(3));
  planeData* l = level();
  // Indexes are positions among the kept entries, not in the file. By the counts below, 9 bubbles
  // fall out (4 off the grid, 1 repeated, 4 malformed) and the 2 that remain close up, so
  // bubble[1] is the second survivor.
  ASSERT_EQ(l->bubble.size(), 2u);
  EXPECT_EQ(l->bubble[0].key, "blue");
  EXPECT_EQ(l->bubble[0].x, 0);
  EXPECT_EQ(l->bubble[1].key, "red");
  EXPECT_EQ(l->bubble[1].x, 4);
  EXPECT_EQ(l->bubble[1].F, "N");  // absent "F": no overlay
  EXPECT_EQ(l->bubble[1].T, 0);
  ASSERT_EQ(l->ObjChance.size(), 1u);
  EXPECT_EQ(l->ObjChance[0].Key, "blue");
  ASSERT_EQ(l->tile.size(), 1u);
  EXPECT_EQ(l->tile[0].x, 5);
  EXPECT_EQ(l->BallNumber, 9);
  EXPECT_EQ(countLogged("outside the grid"), 5);  // 4 bubbles, 1 tile
  EXPECT_EQ(countLogged("repeats the cell"), 2);  // 1 bubble, 1 tile
  EXPECT_EQ(countLogged("malformed"), 6);         // 4 bubbles, 2 candidates
}

TEST_F(LevelFileTest, NumbersMustBeIntegers) {
  // One wrong member does not fail the file; it reads as if absent. 12.5 has a fraction, "100" is
  // a text, and 3000000000 is above the int limit of 2147483647, so these three read 0. Key is a
  // number where a text is expected and reads empty, while Type beside it keeps its 1.
  writeContent("Level/Level_8.json",
               R"({"BallNumber": 12.5, "Star": {"star1": "100"}, "LevelType": {"Type": 1,
                   "Number": 3000000000, "Key": 5}})");
  ASSERT_TRUE(level()->InitLveleData(8));
  EXPECT_EQ(level()->BallNumber, 0);
  EXPECT_EQ(level()->star1, 0);
  EXPECT_EQ(level()->Type, 1);
  EXPECT_EQ(level()->Number, 0);
  EXPECT_EQ(level()->Key, "");
  EXPECT_TRUE(logged("\"BallNumber\""));
  EXPECT_TRUE(logged("\"LevelType\" \"Key\" is not a text"));
}

// Numbers far outside what a level means (a star threshold of INT_MIN overflowed the star
// progress; a budget of 2^31 - 1 shots made the finale count them all down) are clamped where
// they are read, with a line naming the file and the member.
TEST_F(LevelFileTest, NumbersOutsideTheirRangeAreClampedWithALine) {
  // field is a pointer to member, so one loop can check whichever number a case is about; read is
  // the value expected after clamping.
  struct Case { const char* member; const char* json; int planeData::*field; int read; };
  // The extreme values still fit an int, so they pass the integer check and reach the clamp:
  // -2147483648 reads 0, and 2147483647 reads the upper limit of its member.
  const Case cases[] = {
      {"\"star2\"", R"({"Star": {"star2": -2147483648}})", &planeData::star2, 0},
      {"\"star3\"", R"({"Star": {"star3": 2147483647}})", &planeData::star3,
       planeData::kMaxStarScore},
      {"\"BallNumber\"", R"({"BallNumber": 2147483647})", &planeData::BallNumber,
       planeData::kMaxShots},
      {"\"BallNumber\"", R"({"BallNumber": -4})", &planeData::BallNumber, 0},
      {"\"Number\"", R"({"LevelType": {"Type": 1, "Number": -1, "Key": "red"}})",
       &planeData::Number, 0},
  };
  for (const Case& c : cases) {
    clearLog();
    writeContent("Level/Level_8.json", c.json);
    ASSERT_TRUE(level()->InitLveleData(8)) << c.json;
    EXPECT_EQ(level()->*c.field, c.read) << c.json;
    // One line naming the file also shows that the members a case leaves out are not reported:
    // absent is allowed, out of range is not.
    EXPECT_EQ(countLogged("Level/Level_8.json"), 1) << c.json;
    EXPECT_TRUE(logged(c.member)) << c.json;
  }
}

TEST_F(LevelFileTest, GoalTypesChancesAndKeysThatMeanNothingAreNamed) {
  GameBubbleData::SharedBubbleDate()->initData();
  underDataLayer::SharedDownDate()->initData();
  UpData::SharedUpDate()->initData();
  // Cleared after the catalogues are filled, so that the loop over logLines below sees what
  // reading the level wrote and nothing from the catalogue loads.
  clearLog();
  writeContent("Level/Level_8.json", R"({"ObjChance": [{"Key": "blue", "P": -3}, {"Key": "mauve", "P": 1}],
      "bubble": [{"key": "teal", "x": 0, "y": 0, "T": 0, "I": 0, "C": 0, "F": "mist"}],
      "tile": [{"key": "moon", "x": 1, "y": 1, "T": 0}],
      "LevelType": {"Type": 7, "Number": 3, "Key": "blue"}, "BallNumber": 10})");
  // Unknown names, a negative chance and an unknown goal type are reported without refusing the
  // level: it still has 10 shots and the known candidate "blue", even though its chance of -3 is
  // clamped to 0.
  ASSERT_TRUE(level()->checkPlayable(8));
  EXPECT_EQ(level()->ObjChance[0].P, 0);
  for (const char* said : {"\"P\" is -3", "\"mauve\"", "\"teal\"", "\"mist\"", "\"moon\"",
                           "\"Type\" is 7"})
    EXPECT_TRUE(logged(said)) << said;
  for (const std::string& line : logLines)
    EXPECT_NE(line.find("Level/Level_8.json"), std::string::npos) << line;
}

// A level that could not end (no shots, nothing the launcher can build, no readable file) is
// refused before a match starts, with the file and the reason.
TEST_F(LevelFileTest, ALevelThatCannotBePlayedIsRefusedWithTheReason) {
  // A null reason marks a level that must be accepted. With catalogue false the bubble catalogue
  // stays unfilled, so even "blue" cannot be built.
  struct Case { const char* json; const char* reason; bool catalogue; };
  // A budget of -7 is refused with the same words as 0. The last case is the smallest playable
  // level: one shot and one known candidate.
  const Case cases[] = {
      {R"({"ObjChance": [{"Key": "blue", "P": 1}], "BallNumber": 0})", "no shots", true},
      {R"({"ObjChance": [{"Key": "blue", "P": 1}], "BallNumber": -7})", "no shots", true},
      {R"({"ObjChance": [], "BallNumber": 10})", "\"ObjChance\" names no bubble", true},
      {R"({"ObjChance": [{"Key": "blue", "P": 1}], "BallNumber": 10})", "holds no bubble", false},
      {"{\"BallNumber\": 1", "unreadable", true},
      {R"({"ObjChance": [{"Key": "blue", "P": 1}], "BallNumber": 1})", nullptr, true},
  };
  for (const Case& c : cases) {
    // The catalogue filled by an earlier pass must go. If it stayed, the case without a catalogue
    // would find "blue" and be accepted.
    destroyDataSingletons(nullptr);
    clearLog();
    if (c.catalogue) GameBubbleData::SharedBubbleDate()->initData();
    writeContent("Level/Level_8.json", c.json);
    EXPECT_EQ(level()->checkPlayable(8), c.reason == nullptr) << c.json;
    if (c.reason) {
      EXPECT_TRUE(logged("Level/Level_8.json: level 8 cannot be played")) << c.json;
      EXPECT_TRUE(logged(c.reason)) << c.json;
    }
  }
}

// A level is read again as the loading screen leaves and as its match is built: each read gives
// the file as it is then, whatever the held description went through since (the launcher marks
// the chances it offers), and says the file's faults again.
TEST_F(LevelFileTest, EveryReadGivesTheFileAsItIsAndSaysItsFaultsAgain) {
  const std::string clean =
      R"({"ObjChance": [{"Key": "blue", "P": 50}], "BallNumber": 25,
          "bubble": [{"key": "blue", "x": 0, "y": 0, "T": 0, "I": 0, "C": 0, "F": "N"}]})";
  const std::string changed =
      R"({"ObjChance": [{"Key": "blue", "P": 50}], "BallNumber": 30,
          "bubble": [{"key": "red", "x": 0, "y": 0, "T": 0, "I": 0, "C": 0, "F": "N"}]})";
  // The second bubble, at y 40, is off the grid and dropped, so this text still gives one blue
  // bubble. It costs one log line per read, which makes 2 over both reads.
  const std::string faulty =
      R"({"ObjChance": [{"Key": "blue", "P": 50}], "BallNumber": 25,
          "bubble": [{"key": "blue", "x": 0, "y": 0, "T": 0, "I": 0, "C": 0, "F": "N"},
                     {"key": "red", "x": 0, "y": 40, "T": 0, "I": 0, "C": 0, "F": "N"}]})";
  struct Case {
    const char* name;
    std::string first, second;  // the file at the first and at the second read
    int shots;                  // what the second read gives
    const char* key;
    int faultLines;             // lines of both reads together
  } cases[] = {
      {"the same text", clean, clean, 25, "blue", 0},
      {"another text", clean, changed, 30, "red", 0},
      {"a fault", faulty, faulty, 25, "blue", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    destroyDataSingletons(nullptr);
    clearLog();
    writeContent("Level/Level_8.json", c.first);
    ASSERT_TRUE(level()->InitLveleData(8));
    // These edits stand in for what a match does to the description: a used-up number, a marked
    // candidate, a changed name, and an extra tile in a list the file does not mention. The second
    // read has to undo all four.
    level()->BallNumber = 3;
    level()->ObjChance[0].found = true;
    level()->bubble[0].key = "gone";
    level()->tile.push_back(DOWNDATA());
    // With the same text written twice, a read that skipped unchanged files would leave 3 shots
    // and the key "gone", and the first case would fail. The log is not cleared here, so
    // faultLines covers both reads.
    writeContent("Level/Level_8.json", c.second);
    ASSERT_TRUE(level()->InitLveleData(8));
    EXPECT_EQ(level()->BallNumber, c.shots);
    EXPECT_FALSE(level()->ObjChance[0].found);
    ASSERT_EQ(level()->bubble.size(), 1u);
    EXPECT_EQ(level()->bubble[0].key, c.key);
    EXPECT_TRUE(level()->tile.empty());
    EXPECT_EQ(countLogged("outside the grid"), c.faultLines);
  }
}

// Uses plain TEST because the path is built by a static function and needs no holder or content.
// The number is not padded, which matches the names the other tests write.
TEST(LevelFilePath, IsThePlainDecimalLevelNumber) {
  EXPECT_EQ(planeData::levelFilePath(1), "Level/Level_1.json");
  EXPECT_EQ(planeData::levelFilePath(120), "Level/Level_120.json");
}

}  // namespace
