// What loses its hold on the top row falls; kinds that cannot fall go where they hang; the end
// of the shots waits until the field has settled.
#include <gtest/gtest.h>

#include "GameBubble.h"
#include "GameBubbleLayer.h"
#include "RulesFixture.h"
#include "ContactListener.h"
#include "ScroeMaoqiu.h"
#include "ShiftLogic.h"
#include "atlasMapLayer.h"
#include "bottomLayer.h"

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

TEST_F(RulesTest, TheFallenClusterIsCaughtByTheJarsWhichScoreIt) {
  play(804);
  GameBubble* hanging[] = {at(1, 3), at(2, 3), at(2, 2)};
  for (GameBubble* b : hanging) b->retain();
  const int before = hud()->score;
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  ASSERT_GE(tickUntil(
                [&] {
                  for (GameBubble* b : hanging)
                    if (b->getParent()) return false;
                  return true;
                },
                900),
            0);
  // Each jar gives at least 200; the pops and any pet bounce come on top.
  EXPECT_GE(hud()->score - before, 3 * 200);
  for (GameBubble* b : hanging) {
    EXPECT_EQ(b->GetBody(), nullptr);
    b->release();
  }
}

TEST_F(RulesTest, AtMostOnePetBounceScoresPerFrame) {
  play(804);
  GameBubble* first = at(1, 3);
  GameBubble* second = at(2, 3);
  first->retain();
  second->retain();
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  ASSERT_TRUE(first->getIsfall() && second->getIsfall());
  ASSERT_EQ(field()->getBottomLayer()->petCount(), 1);  // the match earned one
  ScroeMaoqiu* pet = nullptr;
  for (int slot = 0; slot < bottomLayer::kPetSlots && !pet; ++slot)
    pet = field()->getBottomLayer()->getMaoQiu(slot);
  b2Fixture* petFixture = pet->getBody()->GetFixtureList();
  // Two falling bubbles against pets in the same step, in either order of the fixtures.
  contacts()->petContacts.push_back(Contact{first->GetBody()->GetFixtureList(), petFixture});
  contacts()->petContacts.push_back(Contact{petFixture, second->GetBody()->GetFixtureList()});
  const int before = hud()->score;
  rules()->MaoQiuBalldispose();
  EXPECT_TRUE(contacts()->petContacts.empty());
  EXPECT_EQ(first->getNum(), 1);
  EXPECT_EQ(second->getNum(), 0);
  EXPECT_EQ(hud()->score - before, 10);  // a level-1 pet, first bounce, small combo
  first->release();
  second->release();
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
