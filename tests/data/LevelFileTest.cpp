#include <string>

#include "Classes/planeData.h"
#include "DataTestSupport.h"

namespace {

class LevelFileTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    useFixtureContent();
  }
  planeData* level() { return planeData::getInstance(); }
};

TEST_F(LevelFileTest, ANewHolderIsEmpty) {
  EXPECT_TRUE(level()->bubble.empty());
  EXPECT_TRUE(level()->ObjChance.empty());
  EXPECT_EQ(level()->BallNumber, 0);
  EXPECT_EQ(level()->Key, "");
  LEVELDATA fresh;
  EXPECT_EQ(fresh.key, "N");
  EXPECT_EQ(fresh.F, "N");
}

TEST_F(LevelFileTest, ReadsEveryMemberInFileOrder) {
  ASSERT_TRUE(level()->InitLveleData(1));
  planeData* l = level();
  ASSERT_EQ(l->ObjChance.size(), 2u);
  EXPECT_EQ(l->ObjChance[0].Key, "blue");
  EXPECT_EQ(l->ObjChance[0].P, 50);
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
  ASSERT_TRUE(level()->InitLveleData(1));
  ASSERT_TRUE(level()->InitLveleData(2));
  planeData* l = level();
  EXPECT_TRUE(l->tile.empty());  // level 1 had tiles
  EXPECT_TRUE(l->sub.empty());
  EXPECT_EQ(l->star1, 10);
  EXPECT_EQ(l->star2, 0);
  EXPECT_EQ(l->star3, 0);
  EXPECT_EQ(l->Type, 3);
  EXPECT_EQ(l->BallNumber, 0);
  ASSERT_EQ(l->bubble.size(), 1u);
  EXPECT_EQ(l->bubble[0].key, "red");
}

TEST_F(LevelFileTest, AnAbsentOrMalformedFileLeavesTheLastLevel) {
  ASSERT_TRUE(level()->InitLveleData(1));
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
  writeContent("Level/Level_9.json", "[1, 2, 3]");
  EXPECT_FALSE(level()->InitLveleData(9));
  EXPECT_EQ(level()->BallNumber, 25);
  EXPECT_TRUE(logged("Level/Level_9.json"));
}

TEST_F(LevelFileTest, EntriesOffTheGridRepeatedOrMalformedAreDroppedWithALogLine) {
  ASSERT_TRUE(level()->InitLveleData(3));
  planeData* l = level();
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

TEST(LevelFilePath, IsThePlainDecimalLevelNumber) {
  EXPECT_EQ(planeData::levelFilePath(1), "Level/Level_1.json");
  EXPECT_EQ(planeData::levelFilePath(120), "Level/Level_120.json");
}

}  // namespace
