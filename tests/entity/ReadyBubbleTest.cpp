// The launcher's choice of the next bubble's kind, and the first empty row it starts from.
#include <set>
#include <string>

#include "Classes/planeData.h"
#include "EntityFixture.h"

namespace {

class ReadyBubbleTest : public EntityTest {
 protected:
  void offer(std::initializer_list<const char*> keys) {
    auto& list = planeData::getInstance()->ObjChance;
    list.clear();
    for (const char* k : keys) {
      ObjChance c;
      c.Key = k;
      c.P = 50;
      list.push_back(c);
    }
  }
  /// Keys of the launcher bubbles drawn over many draws.
  std::set<std::string> drawn(int draws = 200) {
    std::set<std::string> keys;
    for (int i = 0; i < draws; ++i) {
      GameBubble* b = GameBubble::createReadyBubble(field);
      EXPECT_EQ(b->getRowIndex(), -1);
      EXPECT_EQ(b->getColumnIndex(), -1);
      keys.insert(b->bubbleData.key);
    }
    return keys;
  }
};

TEST_F(ReadyBubbleTest, FirstEmptyRowIsCountedFromTheTop) {
  EXPECT_EQ(GameBubble::createReadyBubble(field)->getBoardRow(), 0);
  fieldBubble("r", RowCol{0, 0});
  fieldBubble("r", RowCol{1, 9});
  fieldBubble("r", RowCol{2, 10});
  EXPECT_EQ(GameBubble::createReadyBubble(field)->getBoardRow(), 3);
}

TEST_F(ReadyBubbleTest, OnlyKindsHangingInTheEightRowsAboveTheFirstEmptyRowAreOffered) {
  offer({"r", "y", "hole"});
  for (int row = 0; row < 12; ++row) fieldBubble("y", RowCol{row, 0});
  fieldBubble("r", RowCol{3, 4});  // nine rows above the first empty row (12): too high
  EXPECT_EQ(drawn(), (std::set<std::string>{"y"}));

  fieldBubble("hole", RowCol{4, 4});  // row 4 = 12 - 8: still inside the band
  EXPECT_EQ(drawn(), (std::set<std::string>{"y", "hole"}));
}

TEST_F(ReadyBubbleTest, WhenNoListedKindHangsLowEveryListedKindIsOffered) {
  offer({"r", "y"});
  EXPECT_EQ(drawn(), (std::set<std::string>{"r", "y"}));  // empty field
  for (int row = 0; row < 3; ++row) fieldBubble("hole", RowCol{row, 1});
  EXPECT_EQ(drawn(), (std::set<std::string>{"r", "y"}));
}

TEST_F(ReadyBubbleTest, LevelWithoutLauncherListStillMakesABubble) {
  offer({});
  GameBubble* b = GameBubble::createReadyBubble(field);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->bubbleData.key.empty());
}

}  // namespace
