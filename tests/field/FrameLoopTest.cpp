// The playfield's frame: which nodes follow their bodies, shot speed, and shots that leave.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/atlasMapLayer.h"
#include "MatchFixture.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/physics/Box2DAdapter.h"

namespace {

class FrameLoopTest : public fieldtest::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    startLevel(8);
    // The tests count single frames, so the launcher must be up and the field at rest before they
    // begin.
    ASSERT_TRUE(waitForLauncher());
    ASSERT_TRUE(waitIdle());
  }

  /// A free body at `p` (points) whose user data is a new sprite of `tag`, child of the field.
  b2Body* looseBody(engine::Vec2 p, int tag, engine::Sprite** node) {
    *node = engine::Sprite::create();
    (*node)->setTag(tag);
    // The sprite gets no position here: it stays at (0, 0) until a frame copies the body's, which
    // tells a mirrored node from one left alone.
    field()->addChild(*node);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Physics runs in metres of 32 points: (200, 300) becomes (6.25, 9.375).
    def.position.Set(p.x / 32.f, p.y / 32.f);
    // Without gravity the body stays where it was put, so the expected position holds however many
    // frames run.
    def.gravityScale = 0.f;
    b2Body* body = field()->getWorld()->CreateBody(&def);
    b2CircleShape c;
    c.m_radius = 0.2f;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.filter.maskBits = 0;  // touches nothing
    body->CreateFixture(&fd);
    engine::setBodyNode(body, *node);
    return body;
  }

  GameBubble* fire() {
    // Taken before the release, since firing can change what the field's shotBubble points to.
    GameBubble* shot = field()->shotBubble;
    engine::Vec2 p(shotBodyPoint().x, field()->getReadyPos(1).y + 200.f);
    press(p);
    release(p);
    return shot;
  }
};

TEST_F(FrameLoopTest, ANodeInAScriptedMoveIsLeftAlone) {
  engine::Sprite* node = nullptr;
  looseBody(engine::Vec2(200, 300), GameBubble::kDisplayTag, &node);
  node->setVisible(false);
  // The delay moves nothing itself; only its tag marks the node as scripted. It lasts 15 frames,
  // so the first 2 ticks fall inside it and the next 20 run past its end.
  engine::Action* wait = engine::DelayTime::create(0.25f);
  wait->setTag(GameBubble::kScriptedMoveTag);
  node->runAction(wait);
  ticks(2);
  EXPECT_EQ(node->getPosition(), engine::Vec2(0, 0));
  EXPECT_FALSE(node->isVisible());
  ticks(20);  // the move is over
  EXPECT_NEAR(node->getPositionX(), 200.f, 0.01f);
  EXPECT_NEAR(node->getPositionY(), 300.f, 0.01f);
  EXPECT_TRUE(node->isVisible());
}

TEST_F(FrameLoopTest, AnyOtherNodeIsMirroredButNeverTurnedOrShown) {
  engine::Sprite* node = nullptr;
  b2Body* body = looseBody(engine::Vec2(100, 500), 5, &node);
  // The body is both turned and spinning, so a copied angle would show up as a rotation other than
  // 0.
  body->SetTransform(body->GetPosition(), 1.f);
  body->SetAngularVelocity(2.f);
  node->setVisible(false);
  ticks(3);
  EXPECT_NEAR(node->getPositionX(), 100.f, 0.01f);
  EXPECT_NEAR(node->getPositionY(), 500.f, 0.01f);
  EXPECT_EQ(node->getRotation(), 0.f);
  EXPECT_FALSE(node->isVisible());
}

TEST_F(FrameLoopTest, AShotIsHeldAtFiftyMetresPerSecond) {
  GameBubble* shot = fire();
  ASSERT_TRUE(shot->getIsShootBubble());
  EXPECT_TRUE(field()->IsMoving());
  // Length 5 must be scaled by 10 to reach 50, giving (30, 40): the speed changes and the
  // direction stays.
  shot->GetBody()->SetLinearVelocity(b2Vec2(3.f, 4.f));
  ticks(1);
  b2Vec2 v = shot->GetBody()->GetLinearVelocity();
  EXPECT_NEAR(v.x, 30.f, 0.01f);
  EXPECT_NEAR(v.y, 40.f, 0.01f);
  EXPECT_TRUE(field()->moving);
}

TEST_F(FrameLoopTest, AShotMoreThanFiftyPointsAboveTheScreenIsRemoved) {
  GameBubble* shot = fire();
  // Removal takes the shot from its parent; this reference keeps it alive for the checks that
  // follow.
  shot->retain();
  float top = engine::Director::instance().getVisibleSize().height;
  b2Body* body = shot->GetBody();
  // A shot that got past the ceiling: it must not meet the ceiling bar on the way out (it would
  // settle there).
  b2Filter passes = body->GetFixtureList()->GetFilterData();
  passes.maskBits = 0;
  body->GetFixtureList()->SetFilterData(passes);
  // At 50 m/s a frame of 1/60 s would carry the shot about 27 points, far more than the 2 points
  // between the two heights tried.
  body->SetLinearVelocity(b2Vec2(0.f, 0.f));
  body->SetTransform(b2Vec2(body->GetPosition().x, (top + 49.f) / 32.f), 0.f);
  ticks(1);
  EXPECT_NE(shot->getParent(), nullptr);
  EXPECT_FALSE(shot->getIsRemoving());
  body->SetTransform(b2Vec2(body->GetPosition().x, (top + 51.f) / 32.f), 0.f);
  ticks(1);
  EXPECT_EQ(shot->getParent(), nullptr);
  EXPECT_TRUE(shot->getIsRemoving());
  shot->release();
}

TEST_F(FrameLoopTest, AFireballIsRemovedBelowTheTopPanel) {
  GameBubble* shot = field()->shotBubble;
  // Changed before fire(), which shoots this same launcher bubble.
  shot->changeToHuoQiu();
  fire();
  shot->retain();
  // The limit hangs from the panel's lower edge, not the screen's top: with a 150 point panel on a
  // 1280 point screen it is 1095. The two placements try 1 point either side of it.
  float limit = engine::Director::instance().getVisibleSize().height -
                hud()->getUpPannelSize().height - 35.f;
  b2Body* body = shot->GetBody();
  body->SetLinearVelocity(b2Vec2(0.f, 0.f));
  body->SetTransform(b2Vec2(body->GetPosition().x, (limit - 1.f) / 32.f), 0.f);
  ticks(1);
  EXPECT_FALSE(shot->getIsRemoving());
  body->SetTransform(b2Vec2(body->GetPosition().x, (limit + 1.f) / 32.f), 0.f);
  ticks(1);
  EXPECT_TRUE(shot->getIsRemoving());
  EXPECT_EQ(contentMisses(), "");
  shot->release();
}

}  // namespace
