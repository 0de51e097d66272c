// More goal and score cases: the wide screen, the gem goal, the tile flyer's wait, and combo
// counters spaced 3, 5, 10.

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/UiConfig.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/planeData.h"
#include "HudFixture.h"
#include "engine/anim/Armature.h"
#include "engine/core/Label.h"

namespace hudtest {
namespace {

// Finds what floats over the HUD by its z order and field bubbles by their kind, then drives goals
// by calling the HUD directly. Two calls matter: sureRemoveBubble moves sign_gain_goal at once,
// while showRemoveBubble sends off a flyer, raises _gain_goalnum and lets gain_goalnum follow when
// the flyer arrives.
class MoreGoalTest : public HudTest {
 protected:
  /// Goal flyers and score labels: the HUD's children at z 33.
  std::vector<engine::Node*> floating() const {
    std::vector<engine::Node*> out;
    for (engine::Node* n : hud()->getChildren())
      if (n->getZOrder() == GameBubbleLayer::kFloatingZ) out.push_back(n);
    return out;
  }
  GameBubble* bubbleOfKind(int kind) const {
    for (GameBubble* b : field()->fieldBubbles)
      if (b->bubbleData.kind == kind && b->getRowIndex() >= 0) return b;
    return nullptr;
  }
};

TEST_F(MoreGoalTest, OnAWideScreenLabelsAndFlyersMoveWithThePlayStrip) {
  useWideScreen();
  startLevel(4);
  ASSERT_TRUE(waitForLauncher());
  hud()->addScore(5, engine::Vec2(100, 500), nullptr);
  ASSERT_EQ(floating().size(), 1u);
  // The play strip starts 40 points in, so 100 becomes 140; y is not shifted.
  EXPECT_EQ(floating()[0]->getPosition(), engine::Vec2(140, 500));
  // The label shares its z order with the flyers, so it has to go before floating()[0] can mean
  // the flyer.
  floating()[0]->removeFromParent();

  GameBubble* blue = fieldBubble("blue");
  ASSERT_NE(blue, nullptr);
  const engine::Vec2 cell = field()->getPosByRowAndCol(blue->getRowIndex(), blue->getColumnIndex());
  hud()->showRemoveBubble(blue);
  ASSERT_EQ(floating().size(), 1u);
  EXPECT_EQ(floating()[0]->getPosition(), cell + engine::Vec2(40, 0));
  ticks(240);
  EXPECT_EQ(hud()->gain_goalnum, 1);
}

TEST_F(MoreGoalTest, GemGoalCountsRescuedGemsAndPlaysTheRescue) {
  startLevel(5);  // type 2, key "cat"
  ASSERT_TRUE(waitForLauncher());
  GameBubble* gem = bubbleOfKind(6);
  ASSERT_NE(gem, nullptr);
  gem->bubbleData.I = 0;
  hud()->sureRemoveBubble(gem);
  EXPECT_EQ(hud()->sign_gain_goal, 1);
  gem->bubbleData.I = 1;  // a gem that is not free yet does not count
  hud()->sureRemoveBubble(gem);
  EXPECT_EQ(hud()->sign_gain_goal, 1);
  // The gem that the call above refused to count still gets its rescue and its flyer: that check
  // belongs to sureRemoveBubble.
  hud()->showRemoveBubble(gem);
  EXPECT_EQ(soundCount("catsave"), 1);
  EXPECT_EQ(hud()->_gain_goalnum, 1);
  ticks(240);
  EXPECT_EQ(hud()->gain_goalnum, 1);
}

TEST_F(MoreGoalTest, StarTileFlyerWaitsASecondBeforeItFlies) {
  startLevel(3);  // tile goal: the flyer is the tile's art, "star"
  ASSERT_TRUE(waitForLauncher());
  ASSERT_EQ(hud()->goalArmName, "star");
  GameBubble* onTile = nullptr;
  // A tile's x is the grid row and its y the column. The loop must stop at the first bubble found,
  // or a later bare tile would overwrite it with nullptr.
  for (const DOWNDATA& t : planeData::getInstance()->tile)
    if ((onTile = field()->bubbleGrid[t.x][t.y])) break;
  ASSERT_NE(onTile, nullptr);
  hud()->showRemoveBubble(onTile);
  ASSERT_EQ(floating().size(), 1u);
  engine::Node* flyer = floating()[0];
  const engine::Vec2 start = flyer->getPosition();
  // 55 frames are about 0.92 seconds and 65 about 1.08, so the two checks enclose the one-second
  // wait.
  ticks(55);
  EXPECT_EQ(flyer->getPosition(), start);
  ticks(10);
  EXPECT_NE(flyer->getPosition(), start);
}

TEST_F(MoreGoalTest, CountersSpacedThreeFiveTen) {
  auto& params = UiConfig::getInstance()->ComboFontParam;
  ASSERT_EQ(params.size(), 3u);
  // Changed before startLevel so that the HUD is built with 3, 5 and 10.
  params[0].num = 3;
  startLevel(4);
  GameBubbleLayer* h = hud();
  auto shows = [h](size_t i) {
    return h->comboFonts[i].armature->getAnimation()->getCurrentMovementId() ==
           h->comboFonts[i].displayname;
  };
  // 2 is below the smallest counter, so none plays, and the first label keeps its own number.
  h->gameComb(2);
  EXPECT_FALSE(shows(0) || shows(1) || shows(2));
  EXPECT_EQ(h->comboFonts[0].label->getString(), "3");
  h->gameComb(3);
  EXPECT_TRUE(shows(0));
  EXPECT_EQ(h->comboFonts[0].label->getString(), "3");
  // 4 is past 3 and not above 5, so the second counter takes it; 12 is above them all and goes to
  // the last.
  h->gameComb(4);
  EXPECT_EQ(h->comboFonts[1].label->getString(), "4");
  h->gameComb(12);
  EXPECT_EQ(h->comboFonts[2].label->getString(), "12");
}

}  // namespace
}  // namespace hudtest
