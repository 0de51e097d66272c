// Clouds are blown off by a neighbouring settle; rocks break when an ordinary neighbour goes.
#include <gtest/gtest.h>

#include "Classes/GameBubble.h"
#include "Classes/ShiftLogic.h"
#include "Classes/atlasMapLayer.h"
#include "RulesFixture.h"

namespace {

using rulestest::RulesTest;

TEST_F(RulesTest, AShotSettlingBesideACloudBlowsItOffEvenWhenNothingMatches) {
  play(819);
  GameBubble* clouded = at(1, 4);
  ASSERT_TRUE(clouded->getIsFunction());
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  EXPECT_FALSE(clouded->getIsFunction());
  EXPECT_EQ(at(1, 4), clouded);
  EXPECT_FALSE(clouded->getIsWaitRemove());
  EXPECT_EQ(rules()->getComboCount(), 0);
}

TEST_F(RulesTest, ARockBreaksWhenAnOrdinaryNeighbourIsRemoved) {
  play(820);
  GameBubble* rock = at(2, 6);
  rock->retain();
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  // Still held up from elsewhere, it stands until a red beside it starts its removal.
  EXPECT_EQ(at(2, 6), rock);
  EXPECT_FALSE(rock->getIsWaitRemove());
  ticks(12);  // the settled shot beside it pops 0.07 s after it settled
  EXPECT_EQ(at(2, 6), nullptr);
  EXPECT_TRUE(rock->getIsWaitRemove() || rock->getIsRemoveBack());
  EXPECT_FALSE(rock->getIsfall());
  EXPECT_NE(at(1, 6), nullptr);
  rock->release();
}

TEST_F(RulesTest, ACutLooseLightningBubbleClearsItsRowAndWhatHungFromItFalls) {
  play(821);
  GameBubble* lightning = at(1, 3);
  GameBubble* below = at(2, 3);
  GameBubble* rowMate = at(1, 7);
  for (GameBubble* b : {lightning, below, rowMate}) b->retain();
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  EXPECT_FALSE(lightning->getIsfall());
  EXPECT_TRUE(lightning->getIsWaitRemove() || lightning->getIsRemoveBack());
  EXPECT_TRUE(rowMate->getIsWaitRemove() || rowMate->getIsRemoveBack());
  EXPECT_TRUE(below->getIsfall());
  EXPECT_NE(at(0, 7), nullptr);
  for (GameBubble* b : {lightning, below, rowMate}) b->release();
}

TEST_F(RulesTest, ACutLooseLightningBubbleWithoutABodyIsTakenOutInsteadOfFoundAgainForEver) {
  play(821);
  GameBubble* lightning = at(1, 3);
  lightning->retain();
  // Far above the view a bubble has no body; its blast then cannot remove it.
  lightning->concealBody();
  rules()->removeBubble(at(0, 4));
  rules()->removeBubble(at(0, 5));
  rules()->BubbleFall(rules()->checkFallBubble());
  EXPECT_EQ(at(1, 3), nullptr);
  EXPECT_TRUE(lightning->getIsWaitRemove());
  lightning->release();
}

}  // namespace
