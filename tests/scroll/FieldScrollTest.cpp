// The field's scroll: the band for the lowest bubble, the opening scroll that brings a deep
// field into it (without bodies, sped up by touches), the moves up and down that keep it there,
// the downward limit below the top panel, the hold during a removal wave, and the rows far
// above the lowest row that lose their bodies.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>

#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/MoveLayerUtility.h"
#include "Classes/ShiftLogic.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "ScrollFixture.h"
#include "engine/anim/Armature.h"
#include "engine/core/Director.h"

namespace {

using scrolltest::Cell;

// Real levels: level 8's lowest row starts inside the band, level 10 reaches below it.
constexpr int kSteadyLevel = 8;
constexpr int kDeepLevel = 10;
// One frame of a scroll at rest moves the field by 0.1 m.
constexpr float kStepPoints = 0.1f * 32.f;
// Displays follow their bodies, which lag a moving anchor on their springs: a field that has
// just stopped is measured this close to where the stop was decided.
constexpr float kWobble = 8.f;

class FieldScrollTest : public scrolltest::ScrollTest {
 protected:
  float topPanel() const { return hud()->getUpPannelSize().height; }
  /// The lowest field bubble's cell.
  RowCol lowestCell() const {
    for (int row = atlasMapLayer::kRows - 1; row >= 0; --row)
      for (int col = 0; col < atlasMapLayer::kCols; ++col)
        if (field()->bubbleGrid[row][col]) return RowCol{row, col};
    return RowCol{-1, -1};
  }
  /// The bubble of `row` (the first one from the left).
  GameBubble* inRow(int row) const {
    for (int col = 0; col < atlasMapLayer::kCols; ++col)
      if (GameBubble* b = field()->bubbleGrid[row][col]) return b;
    return nullptr;
  }
};

struct BandCase {
  float width, height;
  bool ads;
  int low, high;
};

TEST_F(FieldScrollTest, TheBandFollowsTheScreenShapeAndTheAds) {
  const BandCase cases[] = {
      {720, 1280, true, 674, 734},   // a phone, ads shown
      {720, 1280, false, 610, 670},  // ads removed: the band sits lower
      {800, 1280, true, 674, 734},   // wide phone with side bars: still taller than 1.4
      {960, 1280, true, 802, 862},   // 4:3, up to 1.4: the band sits higher
      {960, 1280, false, 738, 798},
      {1000, 1400, true, 880, 940},  // exactly 1.4 counts as the squat shape
  };
  for (const BandCase& c : cases) {
    int low = 0, high = 0;
    shiftLayer::bandFor(c.width, c.height, c.ads, low, high);
    EXPECT_EQ(low, c.low) << c.width << "x" << c.height << " ads " << c.ads;
    EXPECT_EQ(high, c.high) << c.width << "x" << c.height << " ads " << c.ads;
  }
}

TEST_F(FieldScrollTest, AMatchOnAPhoneTakesItsBandFromTheAdRemoval) {
  startLevel(kSteadyLevel);
  EXPECT_TRUE(game()->showAds);
  EXPECT_EQ(scroll()->lowLimit, 674);
  EXPECT_EQ(scroll()->highLimit, 734);

  UserData::sharedUserData()->setIsAdFree(true);
  startLevel(kSteadyLevel);
  EXPECT_FALSE(game()->showAds);
  EXPECT_EQ(scroll()->lowLimit, 610);
  EXPECT_EQ(scroll()->highLimit, 670);
}

TEST_F(FieldScrollTest, TheOpeningRaisesADeepFieldWithoutBodiesUntilItsBottomIsInTheBand) {
  startLevel(kDeepLevel);
  ASSERT_FALSE(scroll()->introDone);
  EXPECT_TRUE(scroll()->scrolling);
  EXPECT_FLOAT_EQ(scroll()->scrollSpeed, 0.3f);  // three times the resting speed
  EXPECT_EQ(staticBodies(), 0) << "no walls before the opening ends";

  float lastGround = groundY();
  int frames = 0;
  while (!scroll()->introDone && frames < 900) {
    for (GameBubble* b : field()->fieldBubbles) {
      ASSERT_EQ(b->GetBody(), nullptr) << "row " << b->getRowIndex();
      if (b->display) {
        ASSERT_TRUE(b->display->isVisible());
      }
    }
    EXPECT_EQ(field()->shotBubble, nullptr);
    ticks(1);
    ++frames;
    if (!scroll()->introDone) {
      EXPECT_NEAR(groundY() - lastGround, 0.3f, 1e-4f);
      // The field layer rides on the offset, so displays keep their place inside it.
      EXPECT_FLOAT_EQ(field()->fieldLayer->getPositionY(), field()->scrollOffset);
    }
    lastGround = groundY();
  }
  ASSERT_TRUE(scroll()->introDone);
  EXPECT_GT(frames, 10);
  EXPECT_GE(lowestY(), scroll()->lowLimit);
  EXPECT_FALSE(scroll()->scrolling);
  EXPECT_FLOAT_EQ(scroll()->scrollSpeed, 0.1f);
  // The walls and the five jars (mouth and rim each) come with the end of the opening.
  EXPECT_EQ(staticBodies(), 1 + 2 * 5) << "the walls and jars come with the end of the opening";
  for (GameBubble* b : field()->fieldBubbles) {
    if (b->display) {
      EXPECT_NE(b->GetBody(), nullptr) << "row " << b->getRowIndex();
    }
  }
  EXPECT_FALSE(field()->fieldReady);
  ticks(30);
  EXPECT_TRUE(field()->fieldReady);
  EXPECT_NE(field()->shotBubble, nullptr);
}

TEST_F(FieldScrollTest, ATouchDuringTheOpeningSpeedsItUpAndItsReleaseSlowsItDown) {
  startLevel(kDeepLevel);
  ASSERT_FALSE(scroll()->introDone);
  press(engine::Vec2(360, 900));
  EXPECT_NEAR(scroll()->scrollSpeed, 0.3f * 5.5f, 1e-5f);
  float before = groundY();
  ticks(1);
  ASSERT_FALSE(scroll()->introDone);
  EXPECT_NEAR(groundY() - before, 1.65f, 1e-4f);
  release(engine::Vec2(360, 900));
  EXPECT_FLOAT_EQ(scroll()->scrollSpeed, 0.1f);
  ASSERT_TRUE(waitForOpeningEnd());
  EXPECT_GE(lowestY(), scroll()->lowLimit);
}

TEST_F(FieldScrollTest, AFieldAlreadyInTheBandEndsItsOpeningInTheFirstFrame) {
  startLevel(kSteadyLevel);
  EXPECT_TRUE(scroll()->introDone);
  EXPECT_FALSE(scroll()->scrolling);
  EXPECT_FLOAT_EQ(field()->scrollOffset, 0.f);
  EXPECT_EQ(staticBodies(), 1 + 2 * 5);
}

TEST_F(FieldScrollTest, AShallowFieldComesDownOnlyToJustBelowTheTopPanel) {
  // Two rows: the band lies some 400 points further down than the field may come.
  startField({{"r", 0, 4}, {"y", 0, 5}, {"b", 1, 4}});
  ASSERT_TRUE(waitForOpeningEnd());
  ASSERT_TRUE(waitForRest());
  const float limit = -(topPanel() + 30.f);
  EXPECT_LE(field()->scrollOffset, limit);
  EXPECT_GT(field()->scrollOffset, limit - kStepPoints - 0.01f);
  EXPECT_GT(lowestY(), scroll()->highLimit) << "the limit stops it before the band";
  float rest = field()->scrollOffset;
  ticks(60);
  EXPECT_FLOAT_EQ(field()->scrollOffset, rest);
}

TEST_F(FieldScrollTest, AnEmptyFieldMeasuresNothingAndComesDownToTheLimit) {
  startField({});
  EXPECT_TRUE(scroll()->introDone);
  EXPECT_FLOAT_EQ(lowestY(), 9999.f);
  ASSERT_TRUE(waitForLauncher());
  ASSERT_TRUE(waitForRest());
  const float limit = -(topPanel() + 30.f);
  EXPECT_LE(field()->scrollOffset, limit);
  EXPECT_GT(field()->scrollOffset, limit - kStepPoints - 0.01f);
}

TEST_F(FieldScrollTest, ABubbleFixedBelowTheBandRaisesTheFieldBackIntoIt) {
  startLevel(kSteadyLevel);
  ASSERT_TRUE(waitIdle());
  RowCol low = lowestCell();
  hang("r", RowCol{low.row + 2, 4});
  ASSERT_LT(lowestY(), scroll()->lowLimit);
  float before = field()->scrollOffset;
  ticks(2);
  EXPECT_TRUE(scroll()->scrolling);
  EXPECT_TRUE(scroll()->movingUp);
  EXPECT_NEAR(field()->scrollOffset - before, kStepPoints, 0.01f);
  ASSERT_TRUE(waitForRest());
  EXPECT_FALSE(scroll()->movingUp);
  EXPECT_GE(lowestY(), scroll()->lowLimit);
  EXPECT_LE(lowestY(), scroll()->lowLimit + kStepPoints + kWobble);
  EXPECT_FLOAT_EQ(field()->fieldLayer->getPositionY(), field()->scrollOffset);
}

TEST_F(FieldScrollTest, ClearingTheLowestRowsBringsTheFieldDownToTheBand) {
  startLevel(kSteadyLevel);
  ASSERT_TRUE(waitIdle());
  RowCol low = lowestCell();
  for (int row = low.row; row > low.row - 3; --row)
    for (int col = 0; col < atlasMapLayer::kCols; ++col)
      if (field()->bubbleGrid[row][col]) takeAway(RowCol{row, col});
  ASSERT_GT(lowestY(), scroll()->highLimit);
  ticks(2);
  EXPECT_TRUE(scroll()->movingDown);
  ASSERT_TRUE(waitForRest());
  EXPECT_LE(lowestY(), scroll()->highLimit);
  EXPECT_GE(lowestY(), scroll()->highLimit - kStepPoints - kWobble);
  EXPECT_LT(field()->scrollOffset, 0.f);
}

TEST_F(FieldScrollTest, TheFieldHoldsStillDuringARemovalWave) {
  startLevel(kSteadyLevel);
  ASSERT_TRUE(waitIdle());
  GameBubble* waiting = inRow(0);
  ASSERT_NE(waiting->GetBody(), nullptr);
  waiting->setIsWaitRemove(true);
  hang("r", RowCol{lowestCell().row + 2, 4});
  float before = field()->scrollOffset;
  ticks(30);
  EXPECT_FALSE(scroll()->scrolling);
  EXPECT_FLOAT_EQ(field()->scrollOffset, before);

  waiting->setIsWaitRemove(false);
  ticks(3);
  EXPECT_GT(field()->scrollOffset, before);
}

TEST_F(FieldScrollTest, RowsMoreThanTwelveAboveTheLowestRowSleepWithoutBodies) {
  // One bubble in each of rows 0 to 43: the lowest row is 43.
  std::vector<Cell> column;
  for (int row = 0; row <= 43; ++row) column.push_back(Cell{"r", row, row % 10});
  startField(column);
  ASSERT_TRUE(waitForLauncher());
  ticks(2);
  EXPECT_EQ(scroll()->getLowestRow(), 43);

  GameBubble* row30 = inRow(30);
  GameBubble* row31 = inRow(31);
  EXPECT_EQ(row30->GetBody(), nullptr);
  EXPECT_TRUE(row30->getIsSleep());
  EXPECT_FALSE(row30->getIsShow());
  EXPECT_FALSE(row30->display->isVisible());
  EXPECT_NE(row31->GetBody(), nullptr);
  EXPECT_FALSE(row31->getIsSleep());
  EXPECT_TRUE(row31->display->isVisible());
  EXPECT_EQ(inRow(0)->GetBody(), nullptr);

  // Once row 43 is gone, row 30 is within twelve rows of the lowest and hangs again.
  takeAway(RowCol{43, 3});
  ticks(2);
  EXPECT_EQ(scroll()->getLowestRow(), 42);
  EXPECT_NE(row30->GetBody(), nullptr);
  EXPECT_FALSE(row30->getIsSleep());
  EXPECT_TRUE(row30->getIsShow());
  EXPECT_TRUE(row30->display->isVisible());
  EXPECT_EQ(inRow(29)->GetBody(), nullptr);
}

TEST_F(FieldScrollTest, AtTheFinaleTheRowsWithoutBodiesFallQuietly) {
  std::vector<Cell> column;
  for (int row = 0; row <= 43; ++row) column.push_back(Cell{"r", row, row % 10});
  startField(column);
  ASSERT_TRUE(waitForLauncher());
  ticks(2);
  GameBubble* far = inRow(20);  // no body: more than twelve rows above row 43
  GameBubble* near = inRow(40);
  ASSERT_EQ(far->GetBody(), nullptr);
  ASSERT_NE(near->GetBody(), nullptr);
  far->retain();
  near->retain();

  field()->getShiftLogic()->completiong();
  ticks(1);
  // Both fall; the one that can never be caught or seen stops its hidden idle movement and is
  // left out of the draw walk, the other keeps playing on its way down.
  EXPECT_TRUE(far->getIsfall());
  EXPECT_TRUE(near->getIsfall());
  EXPECT_FALSE(far->display->isVisible());
  EXPECT_FALSE(far->display->getAnimation()->isPlaying());
  EXPECT_FALSE(far->isVisible());
  EXPECT_TRUE(near->display->isVisible());
  EXPECT_TRUE(near->display->getAnimation()->isPlaying());

  // The empty field comes down; once the fallen row is below the top of the screen its node
  // stays hidden all the same, since its display is.
  ASSERT_TRUE(waitForRest());
  const float top = engine::Director::instance().getVisibleSize().height -
                    field()->fieldLayer->getPositionY();
  ASSERT_LT(far->getPositionY() + far->display->getPositionY(), top);
  EXPECT_FALSE(far->isVisible());
  far->release();
  near->release();
}

TEST_F(FieldScrollTest, ABigGemCountsItsRingOfCellsAsItsLowestRow) {
  // A gem drawn in (5, 3) covers its ring; the ring's lowest cells are in row 6.
  startField({{"r", 0, 0},         {"y", 0, 1},         {"gem", 4, 3, 1, 1}, {"gem", 4, 4, 1, 1},
              {"gem", 5, 2, 1, 1}, {"gem", 5, 3, 0, 1}, {"gem", 5, 4, 1, 1}, {"gem", 6, 3, 1, 1},
              {"gem", 6, 4, 1, 1}});
  ASSERT_TRUE(waitForOpeningEnd());
  float y = lowestY();
  EXPECT_EQ(scroll()->mover->lowestRow, 6);
  EXPECT_FLOAT_EQ(y, field()->getPosByRowAndCol(6, 3).y);
}

}  // namespace
