// The five jars: where they stand, what a catch scores, the tube that sprays once, and bubbles
// that still hang or were cut loose by the rules reaching them.

#include <box2d/box2d.h>

#include <memory>

#include "CatchersFixture.h"
#include "Classes/ContactListener.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/ShiftLogic.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/bottomLayer.h"
#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/View.h"
#include "engine/physics/Box2DAdapter.h"

namespace catcherstest {
namespace {

struct JarCase {
  int jar;  // 0..4 from left to right
  int mouthTag;
  int rimTag;
  float x;  // centre in playfield points for the 160/140/140-wide pictures, baseline 195
  float y;
  int score;
};

const JarCase kJarCases[] = {
    {0, 50002, 50011, 85.f, 195.f, 200},  {1, 50003, 50012, 215.f, 185.f, 500},
    {2, 50001, 50013, 360.f, 185.f, 1000}, {3, 50004, 50014, 507.f, 185.f, 500},
    {4, 50005, 50015, 635.f, 185.f, 200},
};

b2Body* bodyOf(atlasMapLayer* field, engine::Node* node) {
  for (b2Body* b = field->getWorld()->GetBodyList(); b; b = b->GetNext())
    if (engine::bodyNode(b) == node) return b;
  return nullptr;
}

class JarTest : public CatchersTest {
 protected:
  void SetUp() override {
    CatchersTest::SetUp();
    // One bubble hanging at the top-left corner, far from every jar.
    writeLevel(901, {bubbleAt("r", 0, 0)});
    startLevel(901);
  }
};

TEST_F(JarTest, JarsStandInTheirPlacesWithMouthsAndRimsOfTheirTags) {
  bottomLayer* jars = catchers();
  EXPECT_FLOAT_EQ(jars->getBaseY(), 195.f);
  for (const JarCase& c : kJarCases) {
    SCOPED_TRACE(c.jar);
    engine::Sprite* mouth = jars->getMouth(c.jar);
    engine::Sprite* rim = jars->getRim(c.jar);
    engine::Armature* tube = jars->getTube(c.jar);
    ASSERT_TRUE(mouth && rim && tube);
    EXPECT_EQ(mouth->getTag(), c.mouthTag);
    EXPECT_EQ(rim->getTag(), c.rimTag);
    EXPECT_EQ(rim->getZOrder(), bottomLayer::kRimZ);
    EXPECT_EQ(tube->getZOrder(), bottomLayer::kTubeZ);
    EXPECT_EQ(mouth->getParent(), field());
    EXPECT_EQ(tube->getPosition(), engine::Vec2(c.x, c.y));
    EXPECT_EQ(rim->getPosition(), engine::Vec2(c.x, c.y));

    // Static bodies at the same place, the mouth a sensor that catches, the rim solid.
    b2Body* mouthBody = bodyOf(field(), mouth);
    b2Body* rimBody = bodyOf(field(), rim);
    ASSERT_TRUE(mouthBody && rimBody);
    EXPECT_EQ(mouthBody->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(mouthBody->GetPosition().x * 32.f, c.x);
    EXPECT_FLOAT_EQ(mouthBody->GetPosition().y * 32.f, c.y);
    ASSERT_NE(mouthBody->GetFixtureList(), nullptr);
    EXPECT_TRUE(mouthBody->GetFixtureList()->IsSensor());
    ASSERT_NE(rimBody->GetFixtureList(), nullptr);
    EXPECT_FALSE(rimBody->GetFixtureList()->IsSensor());
    EXPECT_EQ(mouth->getPosition(), engine::Vec2(c.x, c.y));
  }
}

TEST_F(JarTest, EachJarScoresItsPointsBelowItsTubeAndSpraysIt) {
  for (const JarCase& c : kJarCases) {
    SCOPED_TRACE(c.jar);
    clearSounds();
    const int before = score();
    // Dropped from rest just above the mouth, clear of the rim's walls.
    GameBubble* bubble = dropBubble("b", engine::Vec2(c.x, c.y + 120.f));
    bubble->retain();
    ASSERT_TRUE(tickUntil([&] { return !inWorld(bubble); }, 180));
    EXPECT_EQ(score() - before, c.score);
    EXPECT_EQ(soundCount("b_drop_green"), 1);
    EXPECT_EQ(bubble->getParent(), nullptr) << "a caught bubble leaves the scene";
    bubble->release();
    engine::Armature* tube = catchers()->getTube(c.jar);
    EXPECT_EQ(tube->getAnimation()->getCurrentMovementId(), bottomLayer::kTubeMovement);
  }
}

TEST_F(JarTest, TwoCatchesInOneFrameScoreTwiceButSprayTheTubeOnce) {
  engine::Armature* tube = catchers()->getTube(2);
  const int before = score();
  catchers()->playTubeBall(50001);
  ticks(3);
  const float sprayed = tube->getAnimation()->getCurrentFrame();
  ASSERT_GT(sprayed, 0.f);
  catchers()->playTubeBall(50001);
  EXPECT_EQ(score() - before, 2000);
  EXPECT_FLOAT_EQ(tube->getAnimation()->getCurrentFrame(), sprayed) << "not restarted";
  EXPECT_EQ(soundCount("b_drop_green"), 2);
}

TEST_F(JarTest, TwoBubblesFallingIntoOneJarTogetherScoreTwice) {
  const int before = score();
  GameBubble* a = dropBubble("b", engine::Vec2(350.f, 305.f));
  GameBubble* b = dropBubble("r", engine::Vec2(370.f, 305.f));
  a->retain();
  b->retain();
  ASSERT_TRUE(tickUntil([&] { return !inWorld(a) && !inWorld(b); }, 180));
  EXPECT_EQ(score() - before, 2000);
  a->release();
  b->release();
}

TEST_F(JarTest, AnUnknownMouthTagOnlyPlaysTheDropSound) {
  const int before = score();
  catchers()->playTubeBall(50099);
  EXPECT_EQ(score(), before);
  EXPECT_EQ(soundCount("b_drop_green"), 1);
  for (int jar = 0; jar < bottomLayer::kJarCount; ++jar)
    EXPECT_FALSE(catchers()->getTube(jar)->getAnimation()->isPlaying());
}

TEST_F(JarTest, AHangingBubbleInsideAJarIsNotCaught) {
  GameBubble* hanging = field()->bubbleGrid[0][0];
  ASSERT_NE(hanging, nullptr);
  const int before = score();
  // Carried into the centre mouth without being cut loose: still a field bubble.
  hanging->GetBody()->SetTransform(b2Vec2(360.f / 32.f, 185.f / 32.f), 0.f);
  ticks(2);
  EXPECT_EQ(score(), before);
  EXPECT_EQ(field()->bubbleGrid[0][0], hanging);
  EXPECT_TRUE(inWorld(hanging));
}

TEST_F(JarTest, ARimStopsAFallingBubbleWithoutCatchingIt) {
  const int before = score();
  // Onto the lip of the gold jar's left wall (x 360 - 72): without a solid rim it would drop
  // on into the gold jar's mouth.
  GameBubble* bubble = dropBubble("b", engine::Vec2(288.f, 300.f));
  bubble->retain();
  bool stopped = false;
  for (int i = 0; i < 30 && !stopped && inWorld(bubble); ++i) {
    ticks(1);
    stopped = i > 2 && inWorld(bubble) && bubble->GetBody()->GetLinearVelocity().y > -0.5f;
  }
  EXPECT_TRUE(stopped);
  ASSERT_TRUE(inWorld(bubble));
  EXPECT_GT(bubble->GetBody()->GetPosition().y * 32.f, 185.f + 53.f);
  EXPECT_EQ(score(), before);
  bubble->release();
}

TEST_F(JarTest, RimHitsOfOneFrameMakeOneSound) {
  clearSounds();
  // Side by side onto the lips of the gold jar's two walls (x 360 -/+ 72): both land in the
  // same step.
  dropBubble("b", engine::Vec2(288.f, 300.f));
  dropBubble("r", engine::Vec2(432.f, 300.f));
  ASSERT_TRUE(tickUntil([&] { return soundCount("canhit") > 0; }, 60));
  EXPECT_EQ(soundCount("canhit"), 1);
}

// A field taller than the screen starts scrolled so that its lowest rows show. The scroll moves
// the field layer, not the world: a bubble cut loose from such a field falls in screen points
// like any other, and the jar it lands in scores it. (It was given up as lost below the screen
// while still above the jars, its field-layer height being the scroll's distance lower, and
// every drop of a tall level went unscored.)
class TallFieldJarTest : public CatchersTest {
 protected:
  static constexpr int kRows = 30;
  void SetUp() override {
    CatchersTest::SetUp();
    std::vector<LEVELDATA> column;
    for (int row = 0; row < kRows; ++row) column.push_back(bubbleAt("b", row, 0));
    writeLevel(903, column);
    startLevel(903);
  }
};

TEST_F(TallFieldJarTest, ABubbleCutLooseFromAScrolledFieldScoresInItsJar) {
  ASSERT_GT(field()->scrollOffset, 1000.f) << "the field did not scroll";
  const RowCol lowest{kRows - 1, 0};
  GameBubble* bubble = field()->bubbleGrid[lowest.row][lowest.col];
  ASSERT_NE(bubble, nullptr);
  bubble->retain();
  clearSounds();
  const int before = score();
  // Halfway down the screen above the centre jar, then cut loose by the rules as a pop would.
  bubble->GetBody()->SetTransform(b2Vec2(360.f / 32.f, 600.f / 32.f), 0.f);
  field()->getShiftLogic()->BubbleFall({lowest});
  ASSERT_TRUE(tickUntil([&] { return !inWorld(bubble); }, 180));
  EXPECT_EQ(score() - before, 1000);
  EXPECT_EQ(soundCount("b_drop_green"), 1);
  bubble->release();
}

// On a screen wider than the play strip the playfield starts at the strip's left edge, so the
// jars keep their places in it.
class WideJarTest : public CatchersTest {
 protected:
  void SetUp() override {
    CatchersTest::SetUp();
    GlobalData::sharedGlobalData()->centerContent = true;
    writeLevel(902, {bubbleAt("r", 0, 0)});
  }
};

TEST_F(WideJarTest, JarsStayCentredOnThePlayStrip) {
  auto view = std::make_unique<engine::View>(engine::Size(1000, 1280));
  view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
  engine::Director::instance().setView(std::move(view));
  ASSERT_GT(engine::Director::instance().getVisibleSize().width, 720.f);
  startLevel(902);
  EXPECT_EQ(catchers()->getTube(2)->getPosition().x, 360.f);
  EXPECT_EQ(catchers()->getTube(0)->getPosition().x, 85.f);
}

}  // namespace
}  // namespace catcherstest
