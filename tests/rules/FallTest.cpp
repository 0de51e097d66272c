// What loses its hold on the top row falls; kinds that cannot fall go where they hang; the end
// of the shots waits until the field has settled.
#include <gtest/gtest.h>

#include "GameBubble.h"
#include "GameBubbleLayer.h"
#include "RulesFixture.h"
#include "ShiftLogic.h"
#include "atlasMapLayer.h"

namespace {

using rulestest::RulesTest;

TEST_F(RulesTest, CuttingTheLastRootsMakesTheHangingClusterFall) {
  play(804);
  GameBubble* hanging[] = {at(1, 3), at(2, 3), at(2, 2)};
  for (GameBubble* b : hanging) b->retain();
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  EXPECT_EQ(waitingRemovals().size(), 3u);  // the shot and the two reds of row 0
  EXPECT_EQ(bubblesOnGrid(), 0);
  EXPECT_TRUE(field()->fieldBubbles.empty());
  for (GameBubble* b : hanging) {
    EXPECT_TRUE(b->getIsfall());
    EXPECT_FALSE(b->getIsWaitRemove());
    ASSERT_NE(b->GetBody(), nullptr);
    EXPECT_EQ(b->GetBody()->GetFixtureList()->GetFilterData().categoryBits,
              GameBubble::kCategoryFalling);
  }
  // They drop under gravity.
  const float y = hanging[0]->GetBody()->GetPosition().y;
  ticks(20);
  EXPECT_LT(hanging[0]->GetBody()->GetPosition().y, y);
  for (GameBubble* b : hanging) b->release();
}

struct InPlaceCase {
  int level;
  const char* key;
};

class InPlaceTest : public RulesTest, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(InPlaceTest, ACutOffSpecialIsRemovedWhereItHangsWhileTheOrdinaryOnesFall) {
  play(GetParam().level);
  GameBubble* special = at(2, 2);
  GameBubble* ordinary = at(2, 3);
  ASSERT_NE(special, nullptr);
  ASSERT_EQ(special->bubbleData.key, GetParam().key);
  special->retain();
  ordinary->retain();
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  EXPECT_EQ(bubblesOnGrid(), 0);
  EXPECT_FALSE(special->getIsfall());
  EXPECT_TRUE(special->getIsWaitRemove() || special->getIsRemoveBack());
  EXPECT_TRUE(ordinary->getIsfall());
  special->release();
  ordinary->release();
}

INSTANTIATE_TEST_SUITE_P(Kinds, InPlaceTest,
                         ::testing::Values(InPlaceCase{805, "rock"}, InPlaceCase{806, "hole"},
                                           InPlaceCase{807, "air"}, InPlaceCase{808, "gem"}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(RulesTest, TheEndOfTheShotsWaitsForFallingBubblesAndRemovalAnimations) {
  play(804);  // one shot in the budget
  addCatcher();
  GameBubble* shot = fireStraightUp();
  ASSERT_EQ(hud()->getLaveBubbleNum(), 0);
  ASSERT_TRUE(waitGone(shot));
  // Until the last falling bubble is caught and the last removal has played, no end.
  int settledAt = -1;
  int endedAt = -1;
  for (int frame = 0; frame < 900 && endedAt < 0; ++frame) {
    ticks(1);
    bool removalRuns = false;
    for (engine::Node* child : field()->fieldLayer->getChildren())
      removalRuns = removalRuns || child->getTag() == GameBubble::kRemovingTag ||
                    (dynamic_cast<GameBubble*>(child) &&
                     static_cast<GameBubble*>(child)->getIsWaitRemove());
    const bool busy = anyBubbleBusy() || removalRuns;
    if (busy) settledAt = -1;
    else if (settledAt < 0) settledAt = frame;
    if (countLogged("GameOverUpdate11") > 0) {
      endedAt = frame;
      EXPECT_FALSE(busy);
    }
  }
  ASSERT_GE(endedAt, 0);
  ASSERT_GE(settledAt, 0);
  // The watch looks every 0.5 s: it ends within one look of the field settling.
  EXPECT_LE(endedAt - settledAt, 31);
  ticks(60);
  EXPECT_EQ(countLogged("GameOverUpdate11"), 1);
}

}  // namespace
