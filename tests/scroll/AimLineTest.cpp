// The aim line while the finger is down: dots every 50 points from the shooting position,
// creeping along, ending below the top panel, mirrored once at a side wall, without a bounce
// for a fireball, and ending short of the first bubble in the way.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shootLineContainer.h"
#include "ScrollFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/services/Texture.h"
#include "engine/ui/WidgetLayer.h"

namespace {

using scrolltest::Cell;

class AimLineTest : public scrolltest::ScrollTest {
 protected:
  /// A small field in the top-left corner, out of the way of every line below; the launcher
  /// idle and the field at rest.
  void startClearField() {
    startField({{"r", 0, 0}, {"y", 0, 1}, {"b", 0, 2}});
    ASSERT_TRUE(waitForLauncher());
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(waitForRest());
  }
  engine::Vec2 ball() const { return field()->getReadyPos(1); }
  /// Lifts the finger level with the shooting position, far left of the launcher: no shot and
  /// no swap.
  void liftAside() { release(engine::Vec2(40.f, ball().y)); }
  /// A finger 380 points from the shooting position in the direction whose cosine is `c`: high
  /// enough that a flat aim at a wall passes above the booster slots, as a player's does.
  engine::Vec2 fingerAt(float c) const {
    float s = std::sqrt(1.f - c * c);
    return engine::Vec2(ball().x + 380.f * c, ball().y + 380.f * s);
  }
  /// Aims with the finger at `finger`, which must be on no control of the HUD.
  void aimAt(engine::Vec2 finger) {
    ASSERT_EQ(hud()->uiLayer->widgetForTouchAt(finger), nullptr)
        << "the finger would tap a control at " << finger.x << ", " << finger.y;
    press(finger);
  }
  std::vector<int> shownDots() const {
    std::vector<int> shown;
    const std::vector<engine::Sprite*>& dots = line()->getDots();
    for (int i = 0; i < static_cast<int>(dots.size()); ++i)
      if (dots[i]->isVisible()) shown.push_back(i);
    return shown;
  }
  static std::vector<int> upTo(int last) {
    std::vector<int> v;
    for (int i = 0; i <= last; ++i) v.push_back(i);
    return v;
  }
  /// Where dot `i` lies on the unfolded line, creep included.
  engine::Vec2 unfolded(int i, engine::Vec2 finger) const {
    engine::Vec2 b = ball();
    float a = std::atan2(finger.y - b.y, finger.x - b.x);
    float d = 50.f * i + line()->getCreep();
    return engine::Vec2(b.x + std::cos(a) * d, b.y + std::sin(a) * d);
  }
  float topLimit() const {
    return engine::Director::instance().getVisibleSize().height -
           hud()->getUpPannelSize().height - 35.f;
  }
};

TEST_F(AimLineTest, StraightUpTheDotsEndBelowTheTopPanel) {
  startClearField();
  press(engine::Vec2(ball().x, 900));
  ASSERT_TRUE(line()->getDrawing());
  int last = static_cast<int>(std::floor((topLimit() - ball().y) / 50.f));
  ASSERT_LT(last, 18) << "on a phone the top panel comes before the last dot";
  EXPECT_EQ(shownDots(), upTo(last));
  for (int i = 0; i <= last; ++i) {
    engine::Vec2 p = line()->getDots()[i]->getPosition();
    EXPECT_NEAR(p.x, ball().x, 1e-3f);
    EXPECT_NEAR(p.y, ball().y + 50.f * i + line()->getCreep(), 1e-3f) << "dot " << i;
  }
}

TEST_F(AimLineTest, StraightUpOnATallScreenShowsNineteenDots) {
  useScreen(engine::Size(1080, 2400));  // 720 x 1600 design points
  startClearField();
  press(engine::Vec2(ball().x, 1200));
  EXPECT_EQ(shownDots(), upTo(18));
}

TEST_F(AimLineTest, TheDotsCreepTwoPointsAFrameAndStartAgainAfterFifty) {
  startClearField();
  engine::Vec2 finger(ball().x, 900);
  press(finger);
  int creep = line()->getCreep();
  for (int frame = 0; frame < 30; ++frame) {
    drag(finger);
    int expected = creep + 2 > 50 ? 0 : creep + 2;
    ASSERT_EQ(line()->getCreep(), expected);
    EXPECT_NEAR(line()->getDots()[0]->getPositionY(), ball().y + expected, 1e-3f);
    EXPECT_EQ(line()->getLinePos(3).y, line()->getDots()[3]->getPositionY());
    creep = expected;
  }
}

struct BounceCase {
  const char* name;
  float cosine;     // direction of the finger from the shooting position
  int lastShown;    // the line's last dot
  float mirrorAt;   // the wall its last dot is mirrored at, or 0 when it is not
};

TEST_F(AimLineTest, TheLineIsMirroredOnceAtASideWallAndEndsBeyondIt) {
  startClearField();
  const BounceCase cases[] = {
      // Dot 8 starts 708 points across: drawn mirrored at 702; dot 9 (751) is past the wall.
      {"right wall", 0.87f, 8, 702.f},
      // Dot 8 starts at 12: drawn mirrored at 18; dot 9 (-31) is past the wall.
      {"left wall", -0.87f, 8, 18.f},
      // Dot 8 starts at 722, past the wall itself: the line ends with dot 7, unmirrored.
      {"past the band", 0.905f, 7, 0.f},
  };
  for (const BounceCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Vec2 finger = fingerAt(c.cosine);
    aimAt(finger);
    EXPECT_EQ(shownDots(), upTo(c.lastShown));
    for (int i = 0; i < c.lastShown; ++i) {
      EXPECT_NEAR(line()->getDots()[i]->getPositionX(), unfolded(i, finger).x, 1e-3f);
    }
    float x = line()->getDots()[c.lastShown]->getPositionX();
    float straight = unfolded(c.lastShown, finger).x;
    if (c.mirrorAt > 0.f) {
      EXPECT_NEAR(x, 2.f * c.mirrorAt - straight, 1e-3f);
    } else {
      EXPECT_NEAR(x, straight, 1e-3f);
    }
    liftAside();
  }
}

TEST_F(AimLineTest, AFireballsLineShowsNoBounceAndEndsADotBeforeTheBand) {
  startClearField();
  field()->shotBubble->changeToHuoQiu();
  const BounceCase cases[] = {
      {"would bounce", 0.87f, 7, 0.f},  // dot 8's mirrored place is not shown
      {"past the band", 0.905f, 6, 0.f},
      {"left side", -0.87f, 7, 0.f},
  };
  for (const BounceCase& c : cases) {
    SCOPED_TRACE(c.name);
    aimAt(fingerAt(c.cosine));
    EXPECT_EQ(shownDots(), upTo(c.lastShown));
    liftAside();
  }
}

TEST_F(AimLineTest, ABubbleAtTheShootingPositionLeavesNoDot) {
  startClearField();
  std::pair<float, float> cell = field()->GetByPosRowCol(ball().x, ball().y);
  GameBubble* b = hang("r", RowCol{static_cast<int>(cell.first), static_cast<int>(cell.second)});
  // It must not touch the launcher bubble, which would then settle next to it.
  b2Filter apart = b->GetBody()->GetFixtureList()->GetFilterData();
  apart.maskBits = static_cast<uint16>(~GameBubble::kCategoryBubble);
  b->GetBody()->GetFixtureList()->SetFilterData(apart);
  press(engine::Vec2(ball().x, 900));
  EXPECT_TRUE(line()->getDrawing());
  EXPECT_EQ(shownDots(), std::vector<int>{});
}

TEST_F(AimLineTest, TheDotBeforeTheFirstBlockedOneIsHiddenToo) {
  startClearField();
  // A bubble right on dot 6's place: dot 5 is 50 points off it, within the 51.5 of a bubble,
  // so dot 5 is the first blocked one and dot 4 goes with it.
  engine::Vec2 dot6(ball().x, ball().y + 300.f);
  std::pair<float, float> cell = field()->GetByPosRowCol(dot6.x, dot6.y);
  RowCol at{static_cast<int>(cell.first), static_cast<int>(cell.second)};
  engine::Vec2 centre = field()->getPosByRowAndCol(at.row, at.col);
  hang("r", at);
  engine::Vec2 dot4(ball().x, ball().y + 200.f), dot5(ball().x, ball().y + 250.f);
  ASSERT_GT(centre.distance(dot4), 51.5f + 3.f);
  int firstBlocked = centre.distance(dot5) < 51.5f ? 5 : 6;
  press(engine::Vec2(ball().x, 900));
  EXPECT_EQ(shownDots(), upTo(firstBlocked - 2));
}

TEST_F(AimLineTest, LiftingTheFingerWithoutAShotHidesEveryDot) {
  startClearField();
  press(engine::Vec2(ball().x, 900));
  ASSERT_FALSE(shownDots().empty());
  liftAside();
  EXPECT_FALSE(line()->getDrawing());
  EXPECT_EQ(shownDots(), std::vector<int>{});
  EXPECT_NE(field()->shotBubble, nullptr);
  EXPECT_FALSE(field()->shotBubble->getIsShootBubble());
}

TEST_F(AimLineTest, ANewShotRemakesTheDotsInItsColour) {
  startClearField();
  auto pictures = [this] {
    std::string all;
    for (engine::Sprite* dot : line()->getDots()) {
      const std::string& path = dot->getTexture() ? dot->getTexture()->path() : "";
      all += path.substr(path.rfind("Dots/") == std::string::npos ? 0 : path.rfind("Dots/")) + " ";
    }
    return all;
  };
  auto repeated = [](const std::string& s) {
    std::string all;
    for (int i = 0; i < shootLineContainer::kDotCount; ++i) all += s + " ";
    return all;
  };
  GameBubble* shot = field()->shotBubble;
  EXPECT_EQ(pictures(), repeated("Dots/" + shot->bubbleData.artName + ".png"));

  int children = field()->getChildrenCount();
  press(engine::Vec2(ball().x, 900));
  shot->changeToHuoQiu();
  line()->gaibianColor(shot);
  EXPECT_FALSE(line()->getDrawing()) << "a new colour switches the line off";
  EXPECT_EQ(pictures(), repeated("Dots/hong.png"));
  EXPECT_EQ(field()->getChildrenCount(), children) << "the old dots left the playfield";
  for (engine::Sprite* dot : line()->getDots()) {
    EXPECT_EQ(dot->getParent(), field());
    EXPECT_FALSE(dot->isVisible());
  }
}

}  // namespace
