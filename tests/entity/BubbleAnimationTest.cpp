// Animations of the entity: launcher movements, the black hole's hits, gem colours, clouds and
// the conversion into booster specials.
#include "EntityFixture.h"
#include "engine/anim/Armature.h"
#include "engine/physics/Box2DAdapter.h"

namespace {

using BubbleAnimationTest = EntityTest;

// The three lives allow two hits: 3 to 2 and 2 to 1, each with its own hit movement and a new
// static one after it. The count never reaches 0 here; a false return is what tells the caller
// that the hole is spent.
TEST_F(BubbleAnimationTest, BlackHoleLosesTwoLivesThenReportsItselfSpent) {
  GameBubble* hole = fieldBubble("hole", RowCol{0, 2});
  EXPECT_EQ(hole->getLefe(), 3);

  EXPECT_TRUE(hole->reduceLife());
  EXPECT_EQ(hole->getLefe(), 2);
  EXPECT_EQ(movementOf(hole), "heidong_Hit");
  frames(12);  // "heidong_Hit" lasts 10 frames
  EXPECT_EQ(movementOf(hole), "heidong_Static01");

  EXPECT_TRUE(hole->reduceLife());
  EXPECT_EQ(hole->getLefe(), 1);
  EXPECT_EQ(movementOf(hole), "heidong_Hit01");
  frames(12);
  EXPECT_EQ(movementOf(hole), "heidong_Static02");

  // Hits on the last life change neither the count nor the movement, however often they come, so
  // the result can be asked for again without harm.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(hole->reduceLife());
    EXPECT_EQ(hole->getLefe(), 1);
    EXPECT_EQ(movementOf(hole), "heidong_Static02");
  }
}

// A named movement gets the prefix of the bubble's colour, so "Add" on an "r" bubble plays
// "red_Add". When it ends the static movement follows without another call.
TEST_F(BubbleAnimationTest, PlayArmatureReturnsToStaticAfterItsMovement) {
  GameBubble* b = launcherBubble("r", 2);
  b->playArmature("Add");
  EXPECT_EQ(movementOf(b), "red_Add");
  frames(14);  // "red_Add" lasts 12 frames
  EXPECT_EQ(movementOf(b), "red_Static");
  b->playRound();
  EXPECT_EQ(movementOf(b), "red_Round");
}

TEST_F(BubbleAnimationTest, ShotAnimationBlocksRoundAndNamedMovements) {
  GameBubble* b = launcherBubble("r", 1);
  b->playArmature("Add");
  b->playMoving();  // shot before "Add" ended: its end must not bring back the static movement
  EXPECT_TRUE(b->getIsHuoQiuMoving());
  EXPECT_TRUE(b->getIsMoving());
  EXPECT_EQ(movementOf(b), "red_Moving");
  // Longer than the 12 frames of "red_Add", so an end still pending from that movement would have
  // shown by now.
  frames(20);
  EXPECT_EQ(movementOf(b), "red_Moving");
  // Once the shot animation runs, both calls are ignored, and the bubble in flight keeps its
  // moving look.
  b->playRound();
  b->playArmature("Static");
  EXPECT_EQ(movementOf(b), "red_Moving");
}

TEST_F(BubbleAnimationTest, GemTakesANewColourWithANewDisplayKeepingBodyAndCloud) {
  LEVELDATA entry;
  entry.key = "gem";
  entry.x = 3;
  entry.y = 3;
  entry.C = 1;
  entry.F = "cloud";
  GameBubble* gem = fieldBubble(entry);
  // Held from before the change, to show that the same cloud moves over to the new display instead
  // of a second one being made.
  engine::Armature* cloud = gem->cloud;
  ASSERT_NE(cloud, nullptr);
  gem->changeBaoshiColor(2);
  EXPECT_EQ(gem->bubbleData.C, 2);
  ASSERT_NE(gem->display, nullptr);
  EXPECT_EQ(gem->display->getArmatureName(), "gem2");
  EXPECT_EQ(gem->display->getAnchorPoint(), engine::Vec2(0.5f, 0.4f));  // the gem shape's
  EXPECT_EQ(gem->display->getTag(), GameBubble::kDisplayTag);
  EXPECT_EQ(gem->display->getParent(), gem);
  // A count of one proves that the old display was taken out and not just covered by the new one.
  EXPECT_EQ(gem->getChildrenCount(), 1);
  // The body has to point at the new display, or physics code that asks for its node would get the
  // one that was replaced.
  EXPECT_EQ(engine::bodyNode(gem->GetBody()), gem->display);
  EXPECT_EQ(gem->cloud, cloud);
  EXPECT_EQ(cloud->getParent(), gem->display);
  gem->removeYunduo();  // the cloud is still reachable after the change
  EXPECT_EQ(cloud->getAnimation()->getCurrentMovementId(), "yunduo_Remove");
}

TEST_F(BubbleAnimationTest, CloudIsAChildOfTheDisplayAndBlowsAwayOnce) {
  LEVELDATA entry;
  entry.key = "r";
  entry.x = 0;
  entry.y = 0;
  entry.F = "cloud";
  GameBubble* b = fieldBubble(entry);
  EXPECT_TRUE(b->getIsFunction());
  ASSERT_NE(b->cloud, nullptr);
  EXPECT_EQ(b->cloud->getTag(), GameBubble::kCloudTag);
  EXPECT_EQ(b->cloud->getParent(), b->display);
  EXPECT_EQ(b->cloud->getZOrder(), 6000);
  b->removeYunduo();
  // The flag drops as soon as the removal starts, while the cloud's movement is still playing.
  EXPECT_FALSE(b->getIsFunction());
  EXPECT_EQ(b->cloud->getAnimation()->getCurrentMovementId(), "yunduo_Remove");
  frames(14);
  const float ended = b->cloud->getAnimation()->getCurrentFrame();
  // Needed for the last check: if the frame stood at 0, a restarted movement would look the same
  // as one left alone.
  EXPECT_GT(ended, 0.f);
  b->removeYunduo();  // gone already: the removal does not start again
  EXPECT_EQ(b->cloud->getAnimation()->getCurrentFrame(), ended);
}

// One row for each booster: the method that converts, then the state expected after it. The name
// serves as armature name, art name and movement prefix alike.
struct ConversionCase {
  const char* name;
  void (GameBubble::*change)();
  bool huoQiu, zhaDan, caiQiu, sensor;
  int z;
};

TEST_F(BubbleAnimationTest, ConversionIntoABoosterSpecialSwapsDisplayFlagsAndSensor) {
  const ConversionCase cases[] = {
      {"fireball", &GameBubble::changeToHuoQiu, true, false, false, true, 5001},
      {"zhadan", &GameBubble::changeToZhaDan, false, true, false, false, 5001},
      {"caiqiu", &GameBubble::changeToCaiQiu, false, false, true, false, 4999},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameBubble* b = launcherBubble("r", 1);
    // A previous booster's flags give way to the new one.
    b->setIsHuoQiu(!c.huoQiu);
    // With the line before and after, this sets each flag to the opposite of what the case
    // expects. For the fireball that means false, true, true, so a conversion that sets its own
    // flag but leaves the others alone fails.
    b->setIsZhaDan(!c.zhaDan);
    b->setIsCaiQiu(!c.caiQiu);
    // Taken before the swap, since the new display must stand exactly where the old one stood.
    const engine::Vec2 at = b->display->getPosition();
    (b->*c.change)();
    ASSERT_NE(b->display, nullptr);
    EXPECT_EQ(b->display->getArmatureName(), c.name);
    EXPECT_EQ(b->bubbleData.artName, c.name);
    EXPECT_EQ(b->display->getTag(), GameBubble::kDisplayTag);
    EXPECT_EQ(b->getChildrenCount(), 1);
    EXPECT_EQ(b->display->getPosition(), at);
    EXPECT_EQ(engine::bodyNode(b->GetBody()), b->display);
    EXPECT_EQ(movementOf(b), std::string(c.name) + "_Round");
    EXPECT_EQ(b->getIsHuoQiu(), c.huoQiu);
    EXPECT_EQ(b->getIsZhaDan(), c.zhaDan);
    EXPECT_EQ(b->getIsCaiQiu(), c.caiQiu);
    EXPECT_TRUE(b->getIsSkill());
    // Only the fireball becomes a sensor, which in Box2D reports contacts but is not pushed back
    // by them. The other two stay solid.
    EXPECT_EQ(b->GetBody()->GetFixtureList()->IsSensor(), c.sensor);
    EXPECT_EQ(b->getZOrder(), c.z);
    // Each round makes a launcher bubble of its own, so this one is removed before the next case.
    b->removeBubble2();
  }
}

TEST_F(BubbleAnimationTest, FireballPassesThroughHangingBubbles) {
  GameBubble* target = fieldBubble("r", RowCol{12, 5});
  GameBubble* shot = launcherBubble("r", 1);
  shot->changeToHuoQiu();
  // Frees the shot from its joint, which would otherwise hold it back from the flight set up
  // below.
  shot->removeJoint();
  const engine::Vec2 below = field->getPosByRowAndCol(16, 5);
  // The field gives pixels and Box2D works in metres, at 32 pixels to the metre. Row 16 lies below
  // row 12 in the same column, so the straight path up leads through the target.
  shot->GetBody()->SetTransform(b2Vec2(below.x / 32.f, below.y / 32.f), 0.f);
  shot->GetBody()->SetLinearVelocity(b2Vec2(0.f, 20.f));
  const float targetY = target->GetBody()->GetPosition().y;
  frames(30);
  // More than 2 metres, or 64 pixels, above the target means that the shot went through and did
  // not stop at it.
  EXPECT_GT(shot->GetBody()->GetPosition().y, targetY + 2.f);
  // The speed must be unchanged as well: a solid contact would have slowed or turned the shot even
  // if it got past.
  EXPECT_NEAR(shot->GetBody()->GetLinearVelocity().y, 20.f, 0.01f);
}

}  // namespace
