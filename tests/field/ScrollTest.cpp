// The field's scroll: the band, the bodies of rows far above the lowest one, the downward
// limit of an empty field.
#include <gtest/gtest.h>

#include <string>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "MatchFixture.h"

namespace {

// A level with no bubbles and no tiles but with one colour, a goal, star limits and 30 shots, so
// that the match still has what it needs to start.
std::string emptyLevel() {
  return "{\"ObjChance\":[{\"Key\":\"r\",\"P\":1}],\"sub\":[],\"tile\":[],"
         "\"Star\":{\"star1\":1,\"star2\":2,\"star3\":3},"
         "\"LevelType\":{\"Type\":1,\"Number\":10,\"Key\":\"r\"},\"BallNumber\":30,\"bubble\":[]}";
}

class ScrollTest : public fieldtest::MatchTest {};

TEST_F(ScrollTest, TheBandFollowsTheScreenShapeAndTheAds) {
  // The band is 60 points high in these cases, and the ads raise it by 64: 610 becomes 674, 738
  // becomes 802. Widths of 720 and 800 at height 1280 share a band.
  struct Case { float w, h; bool ads; int low, high; } cases[] = {
      {720, 1280, true, 674, 734},  {720, 1280, false, 610, 670},
      {800, 1280, true, 674, 734},  {1280, 1280, true, 802, 862},
      {1280, 1280, false, 738, 798}, {1000, 1400, true, 880, 940},  // exactly 1.4: the low k
  };
  for (const Case& c : cases) {
    int low = 0, high = 0;
    shiftLayer::bandFor(c.w, c.h, c.ads, low, high);
    EXPECT_EQ(low, c.low) << c.w << "x" << c.h << " ads " << c.ads;
    EXPECT_EQ(high, c.high) << c.w << "x" << c.h << " ads " << c.ads;
  }
}

TEST_F(ScrollTest, AMatchWithAdsKeepsItsLowestBubbleInTheBand) {
  startLevel(10);
  ASSERT_TRUE(waitIdle());
  shiftLayer* scroll = field()->getShiftLayer();
  EXPECT_EQ(scroll->lowLimit, 674);
  EXPECT_EQ(scroll->highLimit, 734);
  EXPECT_GE(scroll->lowestY, 674.f);
  EXPECT_LE(scroll->lowestY, 734.f);
  EXPECT_GT(field()->scrollOffset, 0.f);  // the deep field was lifted
}

TEST_F(ScrollTest, AFieldThatStartsInTheBandEndsItsOpeningInTheFirstFrame) {
  startLevel(8);  // lowest row 10 sits at 684.8, inside [674, 734]
  // startLevel has run a single frame, so a true flag here means that the opening took no
  // scrolling at all.
  EXPECT_TRUE(field()->getShiftLayer()->introDone);
  EXPECT_FALSE(field()->getShiftLayer()->scrolling);
  EXPECT_EQ(field()->scrollOffset, 0.f);
}

TEST_F(ScrollTest, TouchesSpeedTheOpeningUpAndAReleaseSlowsItDown) {
  startLevel(10);
  shiftLayer* scroll = field()->getShiftLayer();
  // Level 10 reaches below the band, so its opening is still running after the first frame; the
  // speeds below would mean nothing otherwise.
  ASSERT_FALSE(scroll->introDone);
  EXPECT_FLOAT_EQ(scroll->scrollSpeed, 0.3f);  // the opening runs at three times 0.1
  engine::Vec2 p(360, 900);
  press(p);
  // A press multiplies the opening speed by 5.5, giving 1.65. The release falls back to the plain
  // 0.1, not to the 0.3 the opening began with.
  EXPECT_FLOAT_EQ(scroll->scrollSpeed, 0.3f * 5.5f);
  release(p);
  EXPECT_FLOAT_EQ(scroll->scrollSpeed, 0.1f);
}

TEST_F(ScrollTest, ARemovalWaveKeepsAFieldAtRestFromMoving) {
  startLevel(1);  // above the band: it would come down from the next frame on
  ASSERT_TRUE(field()->getShiftLayer()->introDone);
  ASSERT_FALSE(field()->getShiftLayer()->scrolling);
  GameBubble* waiting = field()->bubbleGrid[6][5];
  ASSERT_NE(waiting, nullptr);
  // One bubble waiting for removal is enough to hold the whole field still.
  waiting->setIsWaitRemove(true);
  ticks(10);
  EXPECT_EQ(field()->scrollOffset, 0.f);
  EXPECT_FALSE(field()->getShiftLayer()->scrolling);
  waiting->setIsWaitRemove(false);
  ticks(10);
  // A negative offset is a field that has come down; a lifted one has a positive offset.
  EXPECT_LT(field()->scrollOffset, 0.f);
}

TEST_F(ScrollTest, RowsMoreThanTwelveAboveTheLowestHaveNoBodies) {
  startLevel(10);  // lowest row 15
  ASSERT_TRUE(waitIdle());
  ticks(2);
  // Row 2 lies 13 rows above row 15 and sleeps without a body; row 3 below lies exactly 12 above
  // and keeps its body. The two loops differ in length because row 2 has 11 places and row 3 has
  // 10.
  for (int col = 0; col < 11; ++col) {
    if (GameBubble* b = field()->bubbleGrid[2][col]) {
      EXPECT_EQ(b->GetBody(), nullptr) << col;
      EXPECT_TRUE(b->getIsSleep());
      EXPECT_FALSE(b->getIsShow());
    }
  }
  for (int col = 0; col < 10; ++col) {
    if (GameBubble* b = field()->bubbleGrid[3][col]) {
      EXPECT_NE(b->GetBody(), nullptr) << col;
      EXPECT_FALSE(b->getIsSleep());
    }
  }
}

TEST_F(ScrollTest, AnEmptyFieldComesDownNoFurtherThanBelowTheTopPanel) {
  writeLevel(98, emptyLevel());
  startLevel(98);
  ASSERT_TRUE(waitIdle());
  float panel = hud()->getUpPannelSize().height;
  ASSERT_GT(panel, 0.f);
  // With no bubble to measure, lowestY stays at 9999, so the band cannot stop the descent and the
  // limit under the panel has to.
  EXPECT_EQ(field()->getShiftLayer()->lowestY, 9999.f);
  EXPECT_LE(field()->scrollOffset, -(panel + 30.f));
  // The field moves in whole steps and may pass the limit by up to one: 0.1 m is 3.2 points, and
  // 3.3 leaves room for rounding.
  EXPECT_GT(field()->scrollOffset, -(panel + 30.f) - 3.3f);  // one step of 0.1 m at most
  ticks(60);
  EXPECT_FALSE(field()->getShiftLayer()->scrolling);
  EXPECT_NE(field()->shotBubble, nullptr);  // the launcher still starts
}

}  // namespace
