// Scores, combos, stars and goals of a real match.

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/UiConfig.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/planeData.h"
#include "HudFixture.h"
#include "engine/anim/Armature.h"
#include "engine/core/Label.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/WidgetLayer.h"

namespace hudtest {
namespace {

// Feeds points, combos and removals into a running HUD and follows them to the labels, bars, stars
// and counters. A goal passes through three numbers: sign_gain_goal moves when the rules take a
// bubble, _gain_goalnum when its flyer leaves, and gain_goalnum when the flyer lands. The score
// field changes at once, while the widgets that show it and the stars are checked after a tick.
class ScoreAndGoalTest : public HudTest {
 protected:
  /// Floating labels the HUD shows (z 33, digit text).
  std::vector<engine::LabelAtlas*> floatingLabels() const {
    // Labels are collected into a list of their own, so a caller can remove them from the HUD
    // while looping over the result. The type check leaves out goal flyers, which share the z
    // order.
    std::vector<engine::LabelAtlas*> out;
    for (engine::Node* n : hud()->getChildren()) {
      auto* l = dynamic_cast<engine::LabelAtlas*>(n);
      if (l && n->getZOrder() == GameBubbleLayer::kFloatingZ) out.push_back(l);
    }
    return out;
  }
  int percent() {
    return hud()->uiLayer->getWidgetAs<engine::LoadingBar>("main_progress_bar")->getPercent();
  }
  // Writes the level over itself with round thresholds, so it has to run before startLevel.
  void useThresholds(int level) {
    LevelPatch p;
    p.star1 = 1000;
    p.star2 = 2000;
    p.star3 = 3000;
    writeLevel(level, level, p);
  }
};

TEST_F(ScoreAndGoalTest, RemovalPointsAreMultipliedByTheComboCatchesAreNot) {
  startLevel(4);
  GameBubbleLayer* h = hud();
  h->addScore(5, engine::Vec2(100, 500), nullptr);
  EXPECT_EQ(h->score, 5);
  h->gameComb(3);
  // With a combo of 3 the 5 points count as 15, giving 20. The catch of 200 is added as it is,
  // giving 220; multiplied it would have been 620.
  h->addScore(5, engine::Vec2(100, 500), nullptr);
  EXPECT_EQ(h->score, 20);
  h->addBigScore(200, engine::Vec2(300, 100));
  EXPECT_EQ(h->score, 220);
  ticks(1);
  EXPECT_EQ(h->uiLayer->getWidgetAs<engine::DigitLabel>("main_score")->getString(), "220");
}

TEST_F(ScoreAndGoalTest, ScoreLabelTakesTheFirstStyleNotBelowTheValueElseTheLast) {
  // Content "scoreparam": 10 (scale 1.0), 60 (1.1), 1000000 (1.25); big: 200, 500, 1000000.
  startLevel(4);
  struct Case { int points; bool big; float scale; };
  // The limits are inclusive: 10 and 60 keep their own entries, while 61 moves on to the last.
  // Catches use the big list, where 150 falls under 200 and 300 under 500.
  for (const Case& c : {Case{5, false, 1.f}, Case{10, false, 1.f}, Case{60, false, 1.1f},
                        Case{61, false, 1.25f}, Case{150, true, 1.f}, Case{300, true, 1.1f}}) {
    // Labels from the previous case are still floating, as no frame has passed, and would spoil
    // the count of one.
    for (engine::LabelAtlas* l : floatingLabels()) l->removeFromParent();
    if (c.big) hud()->addBigScore(c.points, engine::Vec2(200, 300));
    else hud()->addScore(c.points, engine::Vec2(200, 300), nullptr);
    auto labels = floatingLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), std::to_string(c.points));
    EXPECT_FLOAT_EQ(labels[0]->getScaleX(), c.scale) << c.points;
    EXPECT_EQ(labels[0]->getPosition(), engine::Vec2(200, 300));
  }
  // The label rises, fades and goes.
  ticks(90);
  EXPECT_TRUE(floatingLabels().empty());
}

TEST_F(ScoreAndGoalTest, EmptyStyleListShowsNoLabelButCounts) {
  startLevel(4);
  // Cleared after the start, which works because the list is read when points are added.
  UiConfig::getInstance()->scoreparam.clear();
  hud()->addScore(20, engine::Vec2(), nullptr);
  EXPECT_TRUE(floatingLabels().empty());
  EXPECT_EQ(hud()->score, 20);
}

TEST_F(ScoreAndGoalTest, ComboCountersChooseByCountAndTiersFollow) {
  // Content counters num 2, 5, 10; effects: "comboFX_pop" exactly 3, tiers 4, 7, 10.
  startLevel(4);
  GameBubbleLayer* h = hud();
  ASSERT_EQ(h->comboFonts.size(), 3u);
  ASSERT_EQ(h->comboArms.size(), 4u);
  auto counterShown = [h](size_t i) {
    return h->comboFonts[i].armature->getAnimation()->getCurrentMovementId() ==
           h->comboFonts[i].displayname;
  };
  // 1 is below the smallest counter, 2, so none of them plays.
  h->gameComb(1);
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(counterShown(i));

  h->gameComb(2);
  EXPECT_TRUE(counterShown(0));
  EXPECT_EQ(h->comboFonts[0].label->getString(), "2");

  h->gameComb(3);
  EXPECT_TRUE(counterShown(1));
  EXPECT_EQ(h->comboFonts[1].label->getString(), "3");
  EXPECT_EQ(h->comboArms[0].armature->getAnimation()->getCurrentMovementId(), "comboFX_pop_show");
  // 3 sets off the exact effect and the first tier as well, because the tier's 4 is the first
  // number not below it.
  EXPECT_TRUE(h->comboArms[1].isShowing);

  h->gameComb(4);
  EXPECT_EQ(h->comboFonts[1].label->getString(), "4");
  EXPECT_TRUE(h->comboArms[1].isShowing);

  // The jump from 4 to 12 skips the tier of 7: the first tier is switched off and the last one
  // comes on directly.
  h->gameComb(12);
  EXPECT_TRUE(counterShown(2));
  EXPECT_EQ(h->comboFonts[2].label->getString(), "12");
  EXPECT_FALSE(h->comboArms[1].isShowing);
  EXPECT_FALSE(h->comboArms[2].isShowing);
  EXPECT_TRUE(h->comboArms[3].isShowing);
  EXPECT_EQ(h->comboArms[3].armature->getAnimation()->getCurrentMovementId(), "combo_amazing_show");

  // A shot that clears nothing: every tier goes back to "add".
  h->gameComb(0);
  for (const COMBOARMWITHHIT& e : h->comboArms) {
    EXPECT_FALSE(e.isShowing);
    EXPECT_TRUE(e.isIdle);
    EXPECT_EQ(e.armature->getAnimation()->getCurrentMovementId(), "add");
  }
  EXPECT_EQ(h->comboCount, 0);
}

TEST_F(ScoreAndGoalTest, ExactlyFiveCombosPlaysItsSound) {
  startLevel(4);
  // The sound belongs to each call with exactly 5, so it plays again after the combo has been
  // broken by 0.
  for (int n : {4, 5, 6, 0, 5}) hud()->gameComb(n);
  EXPECT_EQ(soundCount("5combo"), 2);
}

TEST_F(ScoreAndGoalTest, ProgressBarFillsAThirdPerStar) {
  struct Case { int score; int percent; };
  // Each of the first two stars is worth 33 points of the bar and fractions are cut off: 500 gives
  // 16.5 and shows 16, 1500 gives 33 + 16.5 and shows 49. From the third star on the bar is full
  // at 100 instead of 99.
  for (const Case& c : {Case{0, 0}, Case{500, 16}, Case{1000, 33}, Case{1500, 49},
                        Case{2500, 82}, Case{3000, 100}, Case{9000, 100}})
    EXPECT_EQ(GameBubbleLayer::progressPercent(c.score, 1000, 2000, 3000), c.percent) << c.score;
  useThresholds(4);
  startLevel(4);
  hud()->score = 1500;
  ticks(1);
  EXPECT_EQ(percent(), 49);
}

TEST_F(ScoreAndGoalTest, ProgressKeepsSinglePrecisionQuotient) {
  // 1/3 x 100 in float is 33.333336, times 0.33 just above 11; all in double it would be just
  // under 11 and show 10.
  EXPECT_EQ(GameBubbleLayer::progressPercent(1, 3, 6, 9), 11);
  EXPECT_EQ(GameBubbleLayer::progressPercent(100, 300, 600, 900), 11);
}

TEST_F(ScoreAndGoalTest, AJumpPastTwoStarsStartsStarTwoThenStarOne) {
  useThresholds(4);
  startLevel(4);
  GameBubbleLayer* h = hud();
  EXPECT_FALSE(h->starArm1->isVisible());
  // A catch is used because no combo can change it, so the score is exactly 2500, between the
  // second and third thresholds.
  h->addBigScore(2500, engine::Vec2(300, 300));
  // One star starts per frame and the higher one goes first, so the first star has to wait for the
  // second tick.
  ticks(1);
  EXPECT_TRUE(h->starShown2);
  EXPECT_FALSE(h->starShown1);
  EXPECT_TRUE(h->starArm2->isVisible());
  ticks(1);
  EXPECT_TRUE(h->starShown1);
  EXPECT_FALSE(h->starShown3);
  EXPECT_EQ(soundCount("starbegin"), 2);
  EXPECT_EQ(h->findStarNum(), 2);
  // The star flies into its slot and lights up there.
  ticks(240);
  EXPECT_EQ(h->starArm2->getPosition(), engine::Vec2(0.f, -12.f));
  EXPECT_EQ(h->starArm2->getAnimation()->getCurrentMovementId(), "goalStar_get");
  EXPECT_EQ(soundCount("star_lighten"), 2);
}

TEST_F(ScoreAndGoalTest, GoalFlyersEndOnTheGoalPicture) {
  startLevel(4);
  engine::Widget* pic = hud()->uiLayer->getWidgetByName("main_goal_pic");
  // Works out the picture's anchor point in its own space and then in world space, as a reference
  // that does not rely on getTargetPosition. Half a point is left for rounding.
  engine::Vec2 centre = pic->convertToWorldSpace(
      engine::Vec2(pic->getContentSize().width * pic->getAnchorPoint().x,
                   pic->getContentSize().height * pic->getAnchorPoint().y));
  engine::Vec2 t = hud()->getTargetPosition();
  EXPECT_NEAR(t.x, centre.x, 0.5f);
  EXPECT_NEAR(t.y, centre.y, 0.5f);
}

TEST_F(ScoreAndGoalTest, BubbleGoalCountsWhenTheFlyerArrivesNotAtTheRemoval) {
  LevelPatch p;
  p.goalNumber = 3;
  writeLevel(4, 4, p);  // type 1, key "b"
  startLevel(4);
  ASSERT_TRUE(waitForLauncher());
  GameBubbleLayer* h = hud();
  ASSERT_EQ(h->goalArmName, "blue");
  for (int i = 0; i < 3; ++i) {
    // popBubble takes the bubble out of the field's list, so the same search finds a new one on
    // each pass.
    GameBubble* b = fieldBubble("blue");
    ASSERT_NE(b, nullptr);
    popBubble(b);
  }
  EXPECT_EQ(h->sign_gain_goal, 3);
  // The win is already certain from sign_gain_goal at 3 of 3, while the counter on screen still
  // stands at 0.
  EXPECT_TRUE(h->isGameWin());
  EXPECT_EQ(h->gain_goalnum, 0);
  ticks(20);  // removal animations: score, then the flyers leave
  EXPECT_EQ(h->_gain_goalnum, 3);
  EXPECT_EQ(h->gain_goalnum, 0);
  EXPECT_GT(h->score, 0);
  // With the flyers landed the visible counter reaches 3, and this is the point at which the match
  // ends.
  ticks(180);
  EXPECT_EQ(h->gain_goalnum, 3);
  EXPECT_EQ(soundCount("collect"), 3);
  EXPECT_TRUE(h->game_win);
  EXPECT_TRUE(h->gameEnding);
  EXPECT_TRUE(field()->levelDone);  // the rules engine's finale took over
}

TEST_F(ScoreAndGoalTest, OtherBubblesDoNotCountForABubbleGoal) {
  startLevel(4);
  ASSERT_TRUE(waitForLauncher());
  GameBubble* red = fieldBubble("red");
  ASSERT_NE(red, nullptr);
  // Both steps of a removal are run, since each moves a counter of its own and neither may react
  // to red when the goal is blue.
  hud()->sureRemoveBubble(red);
  hud()->showRemoveBubble(red);
  EXPECT_EQ(hud()->sign_gain_goal, 0);
  EXPECT_EQ(hud()->_gain_goalnum, 0);
}

TEST_F(ScoreAndGoalTest, TileGoalRecountsAndACoveredTileLowersTheCounter) {
  startLevel(3);  // type 0, 8 star tiles under the field
  ASSERT_TRUE(waitForLauncher());
  GameBubbleLayer* h = hud();
  atlasMapLayer* f = field();
  h->checkGameCollect();
  // Some tiles may be bare from the beginning, so the checks below are relative to this count.
  const int start = h->gain_goalnum;
  // The rules engine takes a bubble over a tile out of the grid.
  const DOWNDATA* covered = nullptr;
  for (const DOWNDATA& t : planeData::getInstance()->tile)
    if (f->bubbleGrid[t.x][t.y]) { covered = &t; break; }
  ASSERT_NE(covered, nullptr);
  GameBubble* b = f->bubbleGrid[covered->x][covered->y];
  h->sureRemoveBubble(b);
  EXPECT_EQ(h->sign_gain_goal, 1);
  // The recount goes by the grid, so the cell has to be empty before the next shot for the tile to
  // count as gained.
  f->bubbleGrid[covered->x][covered->y] = nullptr;
  h->reduceBubble(1);  // every shot recounts
  EXPECT_EQ(h->gain_goalnum, start + 1);
  // A shot settles on the tile again.
  h->popStarNumber();
  EXPECT_EQ(h->gain_goalnum, start);
  EXPECT_EQ(h->sign_gain_goal, 0);
  // With the bubble back in its cell, a full recount must agree with the single step down that
  // popStarNumber made.
  f->bubbleGrid[covered->x][covered->y] = b;
  h->checkGameCollect();
  EXPECT_EQ(h->gain_goalnum, start);
}

TEST_F(ScoreAndGoalTest, CounterNeverGoesBelowZero) {
  startLevel(3);
  // Both ways of lowering the counter are tried, and each has to stop at 0 for the flyer count as
  // well as for the visible one.
  hud()->popStarNumber();
  hud()->addGainGoalNumber(-3);
  EXPECT_EQ(hud()->gain_goalnum, 0);
  EXPECT_EQ(hud()->_gain_goalnum, 0);
}

TEST_F(ScoreAndGoalTest, GoalKeyWithoutCatalogueRowMakesNoFlyers) {
  LevelPatch p;
  p.goalKey = "nosuchkey";
  writeLevel(4, 4, p);
  startLevel(4);
  ASSERT_TRUE(waitForLauncher());
  EXPECT_EQ(hud()->goalArmName, "");
  // Blue is the bubble that counts under the level's real key, so the missing flyer comes from the
  // failed lookup and not from the colour.
  hud()->showRemoveBubble(fieldBubble("blue"));
  EXPECT_EQ(hud()->_gain_goalnum, 0);
}

}  // namespace
}  // namespace hudtest
