// A shot that meets the field settles in one cell; the group it completes is removed as a wave.
#include <gtest/gtest.h>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/ShiftLogic.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/bottomLayer.h"
#include "RulesFixture.h"

namespace {

using rulestest::RulesTest;
using Cell = std::pair<int, int>;

TEST_F(RulesTest, AShotTouchingTwoBubblesInOneStepSettlesOnce) {
  play(801);
  GameBubble* shot = field()->shotBubble;
  rulestest::ContactSpy spy(field()->getWorld(), contacts(), shot->GetBody());
  fireStraightUp();
  int touching = 0;
  ASSERT_GE(tickUntil([&] {
              touching = spy.takeBubbleContacts();
              return touching > 0;
            }),
            0);
  // Both bubbles were met in the same step, and the shot went at once.
  EXPECT_EQ(touching, 2);
  EXPECT_EQ(shot->getParent(), nullptr);
  ASSERT_NE(at(2, 5), nullptr);
  EXPECT_EQ(at(2, 5)->bubbleData.key, "r");
  EXPECT_EQ(bubblesOnGrid(), 4);
  EXPECT_EQ(field()->fieldBubbles.size(), 4u);
  ticks(30);
  EXPECT_EQ(bubblesOnGrid(), 4);
}

TEST_F(RulesTest, APairRemovesNothingAndResetsTheCombo) {
  play(802);
  // First a match on the left: the combo counts one.
  GameBubble* first = fireAt(centre(2, 0));
  ASSERT_TRUE(waitGone(first));
  EXPECT_EQ(rules()->getComboCount(), 1);
  EXPECT_EQ(takePlayed("noeliminate"), 0);
  EXPECT_EQ(field()->getBottomLayer()->petCount(), 1);  // a match earns a pet
  EXPECT_EQ(at(0, 0), nullptr);
  ASSERT_TRUE(waitIdle());

  // Then a red next to the single red in the middle: a pair, the miss sound once.
  takePlayed("noeliminate");
  GameBubble* second = fireStraightUp();
  ASSERT_TRUE(waitGone(second));
  EXPECT_EQ(rules()->getComboCount(), 0);
  EXPECT_EQ(takePlayed("noeliminate"), 1);
  EXPECT_EQ(field()->getBottomLayer()->petCount(), 0);  // and a miss takes it away
  ASSERT_NE(at(2, 5), nullptr);
  ASSERT_NE(at(1, 4), nullptr);
  EXPECT_FALSE(at(2, 5)->getIsWaitRemove());
  EXPECT_FALSE(at(1, 4)->getIsWaitRemove());
  EXPECT_TRUE(waitingRemovals().empty());
}

TEST_F(RulesTest, AGroupOfThreePopsOneByOneOutwardFromTheShot) {
  play(803);
  const int before = hud()->score;
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  // The shot's own cell first, then in the order of the neighbour rule.
  std::map<Cell, int> expected{{{2, 5}, 1}, {{1, 5}, 2}, {{1, 4}, 3}};
  EXPECT_EQ(waitingRemovals(), expected);
  EXPECT_EQ(at(2, 5), nullptr);
  EXPECT_EQ(at(1, 5), nullptr);
  EXPECT_EQ(at(1, 4), nullptr);
  EXPECT_EQ(rules()->getComboCount(), 1);

  // 0.07 s apart: after 5 frames the first has started its removal, the third has not.
  ticks(5);
  std::map<Cell, int> waiting = waitingRemovals();
  EXPECT_EQ(waiting.count({2, 5}), 0u);
  EXPECT_EQ(waiting.count({1, 4}), 1u);
  ticks(9);
  EXPECT_TRUE(waitingRemovals().empty());
  EXPECT_EQ(hud()->score - before, 3 * 5);  // each pop scores itself, combo 1
}

struct CeilingCase {
  const char* name;
  void (GameBubble::*booster)();
};

class CeilingTest : public RulesTest, public ::testing::WithParamInterface<CeilingCase> {};

TEST_P(CeilingTest, ARainbowOrBombAtTheCeilingPlaysItsRemovalInItsCellOutsideTheGrid) {
  play(817);
  GameBubble* shot = field()->shotBubble;
  (shot->*GetParam().booster)();
  const int combo = rules()->getComboCount();
  fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  EXPECT_EQ(bubblesOnGrid(), 0);
  EXPECT_TRUE(field()->fieldBubbles.empty());
  EXPECT_EQ(rules()->getComboCount(), combo);  // neither a match nor a miss
  // A stand-in plays the removal in the top cell.
  GameBubble* shown = nullptr;
  for (engine::Node* child : field()->fieldLayer->getChildren())
    if (auto* b = dynamic_cast<GameBubble*>(child)) shown = b;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getRowIndex(), 0);
  EXPECT_EQ(shown->GetBody(), nullptr);
  EXPECT_TRUE(shown->getIsRemoving() || shown->getIsRemove());
}

INSTANTIATE_TEST_SUITE_P(Boosters, CeilingTest,
                         ::testing::Values(CeilingCase{"bomb", &GameBubble::changeToZhaDan},
                                           CeilingCase{"rainbow", &GameBubble::changeToCaiQiu}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RulesTest, AnOrdinaryShotAtTheCeilingSettlesInTheTopRow) {
  play(817);
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  EXPECT_EQ(bubblesOnGrid(), 1);
  ASSERT_NE(at(0, 5), nullptr);
  EXPECT_EQ(at(0, 5)->bubbleData.key, "r");
  EXPECT_EQ(rules()->getComboCount(), 0);
}

}  // namespace
