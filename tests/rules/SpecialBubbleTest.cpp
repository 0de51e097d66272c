// Special field bubbles and booster shots, each through a real shot.
#include <gtest/gtest.h>

#include "Classes/GameBubble.h"
#include "Classes/MoveLayerUtility.h"
#include "Classes/ShiftLogic.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "RulesFixture.h"

namespace {

using rulestest::RulesTest;

TEST_F(RulesTest, AnAirBubbleIsPoppedAndTheShotFliesOn) {
  play(809);
  GameBubble* air = at(2, 5);
  air->retain();
  GameBubble* shot = fireStraightUp();
  ASSERT_GE(tickUntil([&] { return air->getIsWaitRemove() || air->getIsRemoveBack(); }), 0);
  // Popped, out of the grid, and the shot is still flying, uncollided.
  EXPECT_EQ(at(2, 5), nullptr);
  EXPECT_NE(shot->getParent(), nullptr);
  EXPECT_FALSE(shot->getIsCollision());
  EXPECT_TRUE(shot->getIsShootBubble());
  EXPECT_GT(shot->GetBody()->GetLinearVelocity().y, 0.f);
  // It settles further up, in the cell the air bubble left.
  ASSERT_TRUE(waitGone(shot));
  ASSERT_NE(at(2, 5), nullptr);
  EXPECT_EQ(at(2, 5)->bubbleData.key, "r");
  air->release();
}

TEST_F(RulesTest, ALightningBubbleClearsItsRowBeforeTheShotIsMatched) {
  play(810);
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  // Row 2 is gone, the new bubble with it, so the two reds never joined the shot's group: a
  // miss. The yellow row above stays.
  for (int col = 0; col < atlasMapLayer::kCols; ++col) EXPECT_EQ(at(2, col), nullptr) << col;
  EXPECT_EQ(rules()->getComboCount(), 0);
  EXPECT_NE(at(1, 4), nullptr);
  EXPECT_NE(at(1, 5), nullptr);
  // The two reds, the new bubble and the lightning.
  const std::vector<std::pair<int, int>> gone{{2, 3}, {2, 4}, {2, 5}, {2, 6}};
  EXPECT_EQ(removals(), gone);
}

TEST_F(RulesTest, ABlackHoleSwallowsTwoShotsAndGoesWithTheThird) {
  play(811);
  GameBubble* hole = at(2, 5);
  hole->retain();
  const int before = bubblesOnGrid();
  for (int life : {2, 1}) {
    GameBubble* shot = fireStraightUp();
    ASSERT_TRUE(waitGone(shot));
    EXPECT_EQ(hole->getLefe(), life);
    EXPECT_EQ(at(2, 5), hole);
    EXPECT_EQ(bubblesOnGrid(), before);  // the shot never settled
    ASSERT_TRUE(waitIdle());
  }
  GameBubble* third = fireStraightUp();
  ASSERT_TRUE(waitGone(third));
  EXPECT_EQ(at(2, 5), nullptr);
  EXPECT_TRUE(hole->getIsWaitRemove() || hole->getIsRemoveBack());
  EXPECT_EQ(bubblesOnGrid(), before - 1);
  hole->release();
}

TEST_F(RulesTest, AGemHitByAnotherColourTakesItAndTheShotSettles) {
  play(813);
  GameBubble* gem = at(0, 3);
  const int before = bubblesOnGrid();
  GameBubble* shot = fireAt(centre(0, 3));
  ASSERT_TRUE(waitGone(shot));
  EXPECT_EQ(at(0, 3), gem);
  EXPECT_EQ(gem->bubbleData.C, 1);  // red, the shot's colour
  EXPECT_EQ(bubblesOnGrid(), before + 1);
  EXPECT_FALSE(gem->getIsWaitRemove());
}

TEST_F(RulesTest, AGemHitByItsOwnColourGoesWithItsNeighboursAndTheShot) {
  play(815);
  GameBubble* shot = fireAt(centre(0, 3));
  ASSERT_TRUE(waitGone(shot));
  EXPECT_EQ(at(0, 3), nullptr);
  EXPECT_EQ(at(0, 2), nullptr);
  EXPECT_EQ(at(0, 4), nullptr);
  EXPECT_NE(at(0, 5), nullptr);  // not a neighbour of the gem
  EXPECT_EQ(bubblesOnGrid(), 1);
}

TEST_F(RulesTest, ABombSparesTheGemAroundItsCell) {
  play(814);
  GameBubble* gem = at(0, 5);
  field()->shotBubble->changeToZhaDan();
  GameBubble* bomb = fireStraightUp();
  ASSERT_TRUE(waitGone(bomb, 300) || bomb->getIsRemoving());
  ticks(2);
  EXPECT_EQ(at(2, 4), nullptr);
  EXPECT_EQ(at(2, 6), nullptr);
  // The gem and its ring cells in the blast stand.
  EXPECT_EQ(at(0, 5), gem);
  EXPECT_NE(at(1, 4), nullptr);
  EXPECT_NE(at(1, 5), nullptr);
  EXPECT_FALSE(gem->getIsWaitRemove());
  EXPECT_EQ(gem->bubbleData.C, 2);
  EXPECT_TRUE(bomb->getIsRemoving());
  EXPECT_EQ(bomb->GetBody(), nullptr);
}

TEST_F(RulesTest, ARainbowClearsItsSortOnlyFromTenRowsAboveTheLowestDown) {
  play(818);
  ASSERT_EQ(field()->getShiftLayer()->mover->lowestRow, 14);
  field()->shotBubble->changeToCaiQiu();
  GameBubble* rainbow = fireStraightUp();
  ASSERT_GE(tickUntil([&] { return at(7, 5) == nullptr; }), 0);
  for (int row = 0; row < 4; ++row) EXPECT_NE(at(row, 0), nullptr) << row;
  for (int row = 4; row < 15; ++row) EXPECT_EQ(at(row, 0), nullptr) << row;
  for (int row = 0; row < 7; ++row) EXPECT_NE(at(row, 5), nullptr) << row;  // another sort
  EXPECT_TRUE(rainbow->getIsRemove());
}

TEST_F(RulesTest, AFireballBurnsThroughFiveBubblesAndAGemStopsIt) {
  play(816);
  std::vector<GameBubble*> column;
  for (int row = 2; row <= 6; ++row) {
    column.push_back(at(row, 5));
    column.back()->retain();
  }
  GameBubble* gem = at(0, 5);
  field()->shotBubble->changeToHuoQiu();
  GameBubble* fireball = fireStraightUp();
  ASSERT_GE(tickUntil([&] { return fireball->getIsRemoving(); }), 0);
  for (GameBubble* b : column) {
    EXPECT_TRUE(b->getIsWaitRemove() || b->getIsRemoveBack());
    b->release();
  }
  EXPECT_EQ(at(0, 5), gem);
  EXPECT_FALSE(gem->getIsWaitRemove());
  EXPECT_EQ(fireball->GetBody(), nullptr);
}

}  // namespace
