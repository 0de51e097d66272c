// The launcher in a running match: the opening, when a release shoots, the aim-angle bound,
// when the two launcher bubbles may change places, and which kinds the next bubble takes.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <set>
#include <string>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "MatchFixture.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"

namespace {

// Level 8's lowest row starts inside the scroll band: nothing scrolls once the launcher is up.
constexpr int kSteadyLevel = 8;
// Level 10's field reaches below the band: it opens with a scroll.
constexpr int kDeepLevel = 10;

class LauncherTest : public fieldtest::MatchTest {
 protected:
  void startIdle(int level) {
    startLevel(level);
    ASSERT_TRUE(waitForLauncher());
    ASSERT_TRUE(waitIdle());
  }
  int shotsLeft() const { return hud()->getLaveBubbleNum(); }
  engine::Vec2 launcherCentre() const { return field()->launcherSprite->getPosition(); }
  /// Fires straight up and takes the shot away once it flies (the rules engine would settle
  /// it), then waits for the launcher to be idle again.
  void shootAndClear() {
    engine::Vec2 b = shotBodyPoint();
    engine::Vec2 target(b.x, field()->getReadyPos(1).y + 200.f);
    GameBubble* shot = field()->shotBubble;
    press(target);
    release(target);
    ASSERT_TRUE(shot->getIsShootBubble());
    shot->removeBubble2();
  }
};

TEST_F(LauncherTest, TheLauncherAppearsHalfASecondAfterTheOpeningScroll) {
  startLevel(kDeepLevel);
  shiftLayer* scroll = field()->getShiftLayer();
  int frames = 0;
  while (!scroll->introDone && frames < 900) {
    EXPECT_EQ(field()->shotBubble, nullptr);
    ticks(1);
    ++frames;
  }
  ASSERT_TRUE(scroll->introDone);
  EXPECT_GT(frames, 5) << "the deep level should need an opening scroll";
  EXPECT_FALSE(field()->fieldReady);
  int wait = 0;
  while (!field()->fieldReady && wait < 120) {
    ticks(1);
    ++wait;
  }
  EXPECT_GE(wait, 29);
  EXPECT_LE(wait, 31);
  EXPECT_NE(field()->shotBubble, nullptr);
  EXPECT_NE(field()->readyBubble[1], nullptr);
  EXPECT_EQ(contentMisses(), "");
}

TEST_F(LauncherTest, AReleaseMustRiseMoreThanFiftyPointsAboveTheShootingPosition) {
  startIdle(kSteadyLevel);
  int before = shotsLeft();
  float x = shotBodyPoint().x;
  float y0 = field()->getReadyPos(1).y;

  press(engine::Vec2(x, y0 + 50.f));
  release(engine::Vec2(x, y0 + 50.f));
  EXPECT_EQ(shotsLeft(), before);
  EXPECT_FALSE(field()->shotBubble->getIsShootBubble());

  GameBubble* shot = field()->shotBubble;
  press(engine::Vec2(x, y0 + 51.f));
  release(engine::Vec2(x, y0 + 51.f));
  EXPECT_EQ(shotsLeft(), before - 1);
  EXPECT_TRUE(shot->getIsShootBubble());
  EXPECT_TRUE(shot->getIsMoving());
  b2Vec2 v = shot->GetBody()->GetLinearVelocity();
  EXPECT_NEAR(v.Length(), 50.f, 0.01f);
  EXPECT_GT(v.y, 49.f);  // straight up, towards the finger
  EXPECT_EQ(contentMisses(), "");
}

TEST_F(LauncherTest, TheAimMustStayWithinTheAngleBound) {
  startIdle(kSteadyLevel);
  int before = shotsLeft();
  // A release 55 points above the bubble and far to the right (clear of the booster slots).
  auto releaseAtCos = [this](float c) {
    engine::Vec2 b = shotBodyPoint();
    float dy = 55.f;
    float dx = dy * c / std::sqrt(1.f - c * c);
    engine::Vec2 p(b.x + dx, b.y + dy);
    press(p);
    release(p);
  };
  releaseAtCos(0.971f);
  EXPECT_EQ(shotsLeft(), before);
  releaseAtCos(0.969f);
  EXPECT_EQ(shotsLeft(), before - 1);
}

TEST_F(LauncherTest, ASecondFingerIsNotClaimed) {
  startIdle(kSteadyLevel);
  int before = shotsLeft();
  engine::Vec2 p(shotBodyPoint().x, field()->getReadyPos(1).y + 200.f);
  engine::Touch second(1, p);
  EXPECT_FALSE(field()->onTouchBegan(&second));
  press(p, 1);
  release(p, 1);
  EXPECT_EQ(shotsLeft(), before);
}

TEST_F(LauncherTest, NoSwapDuringTheFirstHalfSecond) {
  startLevel(kSteadyLevel);
  ASSERT_TRUE(waitForLauncher());
  GameBubble* first = field()->readyBubble[0];
  GameBubble* second = field()->readyBubble[1];
  tap(launcherCentre());
  EXPECT_FALSE(field()->swapping);
  EXPECT_EQ(field()->readyBubble[0], first);

  ticks(40);
  tap(launcherCentre());
  EXPECT_TRUE(field()->swapping);
  ticks(30);
  EXPECT_FALSE(field()->swapping);
  EXPECT_EQ(field()->readyBubble[0], second);
  EXPECT_EQ(field()->readyBubble[1], first);
  EXPECT_EQ(field()->shotBubble, second);
  EXPECT_EQ(field()->waitingBubble, first);
  EXPECT_FALSE(field()->launcherBusy);
  // Each sits at its new place, on its springs.
  engine::Vec2 p1 = field()->getReadyPos(1);
  // The body stops where it last followed its display, one step short of the end.
  EXPECT_NEAR(shotBodyPoint().x, p1.x, 10.f);
  EXPECT_NEAR(shotBodyPoint().y, p1.y, 10.f);
  EXPECT_EQ(contentMisses(), "");
}

TEST_F(LauncherTest, NoSwapWithOneShotLeft) {
  startIdle(kSteadyLevel);
  hud()->ball_number = 2;
  shootAndClear();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(shotsLeft(), 1);
  EXPECT_EQ(field()->readyBubble[1], nullptr);
  EXPECT_EQ(field()->waitingBubble, nullptr);
  GameBubble* first = field()->readyBubble[0];
  ticks(40);
  tap(launcherCentre());
  EXPECT_FALSE(field()->swapping);
  EXPECT_EQ(field()->readyBubble[0], first);
}

TEST_F(LauncherTest, TheLastShotEmptiesTheLauncher) {
  startIdle(kSteadyLevel);
  hud()->ball_number = 2;
  shootAndClear();
  ASSERT_TRUE(waitIdle());
  shootAndClear();
  EXPECT_EQ(shotsLeft(), 0);
  EXPECT_EQ(field()->shotBubble, nullptr);
  EXPECT_EQ(field()->readyBubble[0], nullptr);
  ticks(60);
  EXPECT_EQ(field()->shotBubble, nullptr);
}

/// Rows 0-3 hold blue bubbles only, rows 4-11 red and yellow: the lowest eight occupied rows
/// have no blue one, though blue is a candidate.
std::string bluesOnlyHighUp() {
  std::string bubbles;
  for (int row = 0; row < 12; ++row) {
    for (int col = 0; col < 11 - row % 2; ++col) {
      std::string key = row < 4 ? "b" : ((row + col) % 2 ? "r" : "y");
      if (!bubbles.empty()) bubbles += ",";
      bubbles += "{\"key\":\"" + key + "\",\"x\":" + std::to_string(row) + ",\"y\":" +
                 std::to_string(col) + ",\"T\":0,\"I\":0,\"C\":0,\"F\":\"N\"}";
    }
  }
  return "{\"ObjChance\":[{\"Key\":\"b\",\"P\":90},{\"Key\":\"r\",\"P\":5},{\"Key\":\"y\","
         "\"P\":5}],\"sub\":[],\"tile\":[],\"Star\":{\"star1\":1,\"star2\":2,\"star3\":3},"
         "\"LevelType\":{\"Type\":1,\"Number\":10,\"Key\":\"r\"},\"BallNumber\":30,\"bubble\":[" +
         bubbles + "]}";
}

TEST_F(LauncherTest, TheNextBubbleTakesOnlyKindsOfTheLowestEightRows) {
  writeLevel(99, bluesOnlyHighUp());
  startIdle(99);
  std::set<std::string> offered;
  auto note = [&] {
    for (GameBubble* b : field()->readyBubble)
      if (b) offered.insert(b->bubbleData.key);
  };
  note();
  for (int i = 0; i < 10; ++i) {
    shootAndClear();
    ASSERT_TRUE(waitIdle());
    note();
  }
  EXPECT_EQ(offered, (std::set<std::string>{"r", "y"}));
  EXPECT_EQ(contentMisses(), "");
}

}  // namespace
