// The aim line while a finger is held above the launcher: its length under the top panel, the
// dot mirrored at the wall, the fireball's line, and a line blocked at its first dot.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Classes/GameBubble.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shootLineContainer.h"
#include "MatchFixture.h"
#include "engine/core/Sprite.h"

namespace {

std::string emptyLevel() {
  return "{\"ObjChance\":[{\"Key\":\"r\",\"P\":1}],\"sub\":[],\"tile\":[],"
         "\"Star\":{\"star1\":1,\"star2\":2,\"star3\":3},"
         "\"LevelType\":{\"Type\":1,\"Number\":10,\"Key\":\"r\"},\"BallNumber\":30,\"bubble\":[]}";
}

class AimLineTest : public fieldtest::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    writeLevel(98, emptyLevel());
    startLevel(98);
    ASSERT_TRUE(waitIdle());
  }
  /// Holds the finger at `degrees` from the x axis, 300 points from the shooting position.
  void holdAt(float degrees) {
    engine::Vec2 b = field()->getReadyPos(1);
    float a = degrees * 3.14159265f / 180.f;
    press(engine::Vec2(b.x + std::cos(a) * 300.f, b.y + std::sin(a) * 300.f));
    ticks(1);
  }
  std::string shown() const {
    std::string s;
    for (engine::Sprite* d : field()->getShootLine()->getDots()) s += d->isVisible() ? "o" : ".";
    return s;
  }
};

TEST_F(AimLineTest, StraightUpTheLineEndsBelowTheTopPanel) {
  holdAt(90.f);
  ASSERT_TRUE(field()->getShootLine()->getDrawing());
  // Dots every 50 points from y 444; the panel limit 1280 - 150 - 35 = 1095 stops dot 14.
  EXPECT_EQ(shown(), "oooooooooooooo.......");
  release(field()->getReadyPos(1));
  ticks(1);
  EXPECT_EQ(shown(), ".....................");
}

TEST_F(AimLineTest, TheDotBetweenTheBandAndTheWallIsMirroredAndTheNextEndsTheLine) {
  holdAt(60.f);  // x = 360 + 25 i: dot 14 at 710 (mirrored), dot 15 at 735 (outside)
  EXPECT_EQ(shown(), "ooooooooooooooo......");
  float x14 = field()->getShootLine()->getDots()[14]->getPositionX();
  EXPECT_LT(x14, 702.f);
  EXPECT_GT(x14, 650.f);
}

TEST_F(AimLineTest, AFireballShowsNoBounce) {
  field()->shotBubble->changeToHuoQiu();
  holdAt(60.f);
  // The dot before the first one outside the strip is hidden as well.
  EXPECT_EQ(shown(), "oooooooooooooo.......");
}

TEST_F(AimLineTest, ABubbleAtTheShootingPositionLeavesNoDot) {
  // Hang a bubble in the cell nearest the shooting position, as the field builder does.
  engine::Vec2 at = field()->getReadyPos(1);
  auto rc = field()->GetByPosRowCol(at.x, at.y);
  LEVELDATA entry;
  entry.key = "r";
  entry.x = static_cast<int>(rc.first);
  entry.y = static_cast<int>(rc.second);
  GameBubble* b = GameBubble::create(entry, field());
  b->initBody(field()->getWorld(), field()->groundBody, RowCol{entry.x, entry.y}, true, 2);
  // It must not touch the launcher bubble, which would then settle next to it.
  b2Filter apart = b->GetBody()->GetFixtureList()->GetFilterData();
  apart.maskBits = static_cast<uint16>(~GameBubble::kCategoryBubble);
  b->GetBody()->GetFixtureList()->SetFilterData(apart);
  field()->fieldLayer->addChild(b, atlasMapLayer::kFieldBubbleZ);
  field()->bubbleGrid[entry.x][entry.y] = b;
  b->setRowColIndex(entry.x, entry.y);
  field()->fieldBubbles.push_back(b);
  ASSERT_LT(field()->getPosByRowAndCol(entry.x, entry.y).distance(at), 51.5f);

  holdAt(90.f);
  EXPECT_TRUE(field()->getShootLine()->getDrawing());
  EXPECT_EQ(shown(), ".....................");
}

TEST_F(AimLineTest, ADotNearTheLeftWallIsMirroredAtEighteen) {
  EXPECT_FLOAT_EQ(shootLineContainer::foldX(10.f), 26.f);
  EXPECT_FLOAT_EQ(shootLineContainer::foldX(710.f), 694.f);
  EXPECT_FLOAT_EQ(shootLineContainer::foldX(360.f), 360.f);
}

TEST_F(AimLineTest, ABadAngleSwitchesTheLineOff) {
  holdAt(10.f);  // |cos| above 0.97
  EXPECT_FALSE(field()->getShootLine()->getDrawing());
  EXPECT_EQ(shown(), ".....................");
}

}  // namespace
