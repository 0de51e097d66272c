// The playfield as built for a level: side bars, walls, ceiling, tiles, an empty field.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <string>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleDown.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/atlasMapLayer.h"
#include "MatchFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/physics/Box2DAdapter.h"

namespace {

class PlayfieldTest : public fieldtest::MatchTest {
 protected:
  /// The x (metres) of the side wall farthest right; -1 without walls.
  static float rightWallX(b2World* world) {
    // Starting below zero lets callers tell "no walls yet" from a wall by the sign alone.
    float best = -1.f;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
      for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        engine::Node* marker = engine::fixtureNode(f);
        // Fixtures without a node or with another tag belong to bubbles, ceiling and the like. The
        // cast below is unchecked and relies on wall fixtures being edge shapes.
        if (!marker || marker->getTag() != atlasMapLayer::kWallTag) continue;
        auto* edge = static_cast<b2EdgeShape*>(f->GetShape());
        // One end of the edge is enough, as a side wall is vertical and both ends share their x.
        best = std::max(best, edge->m_vertex1.x);
      }
    }
    return best;
  }
};

TEST_F(PlayfieldTest, OnAWideScreenThePlayStripIsCentredAndTouchesAreShifted) {
  // The strip is 720 points wide, so (800 - 720) / 2 leaves 40 on either side.
  useScreen(engine::Size(800, 1280));  // exactly 1.6: side bars of 40 points
  startLevel(8);
  ASSERT_TRUE(waitIdle());
  EXPECT_FLOAT_EQ(field()->getPositionX(), 40.f);
  // The wall is measured in the field's own coordinates, so the bar of 40 points does not enter:
  // 720 / 32 = 22.5 m.
  EXPECT_FLOAT_EQ(rightWallX(field()->getWorld()), 720.f / 32.f);
  // A release 51 points above the shooting position, in window coordinates.
  int before = hud()->getLaveBubbleNum();
  // getReadyPos answers in field coordinates; adding the bar's 40 points makes it the window point
  // a finger would touch. The count falling by one shows that the release was taken as a shot.
  engine::Vec2 p(field()->getReadyPos(1).x + 40.f, field()->getReadyPos(1).y + 51.f);
  press(p);
  release(p);
  EXPECT_EQ(hud()->getLaveBubbleNum(), before - 1);
}

TEST_F(PlayfieldTest, OnATallScreenTheRightWallStandsAtTheVisibleWidth) {
  startLevel(8);
  ASSERT_TRUE(waitIdle());
  EXPECT_FLOAT_EQ(field()->getPositionX(), 0.f);
  EXPECT_FLOAT_EQ(rightWallX(field()->getWorld()),
                  engine::Director::instance().getVisibleSize().width / 32.f);
}

TEST_F(PlayfieldTest, TheWallsComeOnlyWhenTheOpeningScrollEnds) {
  startLevel(10);
  // One frame after the start no wall exists, so the helper returns its -1.
  EXPECT_LT(rightWallX(field()->getWorld()), 0.f);
  ASSERT_TRUE(waitForLauncher());
  EXPECT_GT(rightWallX(field()->getWorld()), 0.f);
}

TEST_F(PlayfieldTest, TheCeilingRisesWithALiftedField) {
  startLevel(10);
  ASSERT_TRUE(waitIdle());
  engine::Node* ceiling = field()->getChildByTag(atlasMapLayer::kCeilingTag);
  ASSERT_NE(ceiling, nullptr);
  float win = engine::Director::instance().getWinSize().height;
  // A lift of over 100 points makes the next check mean something: a ceiling that ignored the
  // scroll would miss by far more than the tolerance of 2.
  ASSERT_GT(field()->scrollOffset, 100.f);
  EXPECT_NEAR(ceiling->getPositionY(), win + 16.f + field()->scrollOffset, 2.f);
}

TEST_F(PlayfieldTest, TilesLieUnderTheFieldAndFollowIt) {
  startLevel(10);  // twelve star tiles
  ASSERT_TRUE(waitIdle());
  int tiles = 0;
  for (int row = 0; row < atlasMapLayer::kRows; ++row) {
    for (int col = 0; col < atlasMapLayer::kCols; ++col) {
      GameBubbleDown* tile = field()->tileGrid[row][col];
      if (!tile) continue;
      // The count keeps the loop from passing on an empty grid, where none of the checks inside
      // would run.
      ++tiles;
      EXPECT_EQ(tile->getZOrder(), atlasMapLayer::kTileZ);
      engine::Vec2 c = field()->getPosByRowAndCol(row, col);
      EXPECT_NEAR(tile->getPositionY(), c.y, 0.01f);
    }
  }
  EXPECT_EQ(tiles, 12);
  EXPECT_LT(atlasMapLayer::kTileZ, atlasMapLayer::kFieldLayerZ);
}

}  // namespace
