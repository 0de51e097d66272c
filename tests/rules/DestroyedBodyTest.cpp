// A body destroyed during the frame takes its queued contact records with it, so no later drain
// of the frame reads one of its fixtures.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "Classes/ContactListener.h"
#include "Classes/GameBubble.h"
#include "Classes/ShiftLogic.h"
#include "Classes/atlasMapLayer.h"
#include "RulesFixture.h"
#include "engine/anim/Armature.h"
#include "engine/physics/Box2DAdapter.h"

namespace {

using rulestest::RulesTest;

bool anyRecordNames(ContactListener* listener, const b2Fixture* fixture) {
  for (ContactQueue* q : listener->allQueues())
    for (const Contact& c : *q)
      if (c.names(fixture)) return true;
  return false;
}

TEST_F(RulesTest, DestroyingABodyEmptiesItsRecordsInEveryQueue) {
  play(801);
  GameBubble* gone = at(1, 4);
  b2Fixture* goneFixture = gone->GetBody()->GetFixtureList();
  b2Fixture* other = at(1, 5)->GetBody()->GetFixtureList();
  b2Fixture* third = at(0, 5)->GetBody()->GetFixtureList();
  for (ContactQueue* q : contacts()->allQueues()) {
    q->push_back(Contact{goneFixture, other});
    q->push_back(Contact{third, other});
    q->push_back(Contact{other, goneFixture});
  }
  field()->bubbleGrid[1][4] = nullptr;
  field()->fieldBubbles.remove(gone);
  gone->removeBubble2();
  EXPECT_FALSE(anyRecordNames(contacts(), goneFixture));
  for (ContactQueue* q : contacts()->allQueues()) {
    ASSERT_EQ(q->size(), 3u);
    EXPECT_TRUE((*q)[0].isDead());
    EXPECT_EQ((*q)[1], (Contact{third, other}));
    EXPECT_TRUE((*q)[2].isDead());
  }
  contacts()->clearAll();
}

TEST_F(RulesTest, ACaughtBubbleTakesItsOtherRecordsOfTheFrameWithIt) {
  play(804);
  addCatcher();
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  // A falling bubble in a jar mouth and against a pet in the same frame: the catch goes first.
  GameBubble* falling = nullptr;
  for (engine::Node* child : field()->fieldLayer->getChildren())
    if (auto* b = dynamic_cast<GameBubble*>(child); b && b->getIsfall()) falling = b;
  ASSERT_NE(falling, nullptr);
  b2Fixture* bubble = falling->GetBody()->GetFixtureList();
  b2Fixture* mouth = nullptr;
  for (b2Body* body = field()->getWorld()->GetBodyList(); body; body = body->GetNext())
    if (engine::Node* n = engine::bodyNode(body); n && n->getTag() == ContactListener::kFirstJarTag)
      mouth = body->GetFixtureList();
  ASSERT_NE(mouth, nullptr);
  contacts()->jarContacts.push_back(Contact{mouth, bubble});
  contacts()->petContacts.push_back(Contact{mouth, bubble});
  contacts()->rimContacts.push_back(Contact{mouth, bubble});
  rules()->GatherBalldispose();
  EXPECT_TRUE(contacts()->jarContacts.empty());
  EXPECT_FALSE(anyRecordNames(contacts(), bubble));
  rules()->MaoQiuBalldispose();  // reads nothing of the caught bubble
  contacts()->clearAll();
}

TEST_F(RulesTest, AShotMeetingAGemAndABubbleInOneStepSettlesOnce) {
  play(813);
  GameBubble* gem = at(0, 3);
  const int before = bubblesOnGrid();
  GameBubble* shot = field()->shotBubble;
  rulestest::ContactSpy spy(field()->getWorld(), contacts(), shot->GetBody());
  b2Fixture* shotFixture = shot->GetBody()->GetFixtureList();
  fireStraightUp();
  ASSERT_EQ(spy.takeBubbleContacts(), 0);
  // Put the shot, flying up, where it overlaps the gem's right corner and the blue bubble.
  const b2Vec2 g = gem->GetBody()->GetPosition();
  const b2Vec2 p(g.x + (86.24f + 6.f) / 32.f, g.y);
  shot->GetBody()->SetTransform(p, 0.f);
  shot->GetBody()->SetLinearVelocity(b2Vec2(0.f, 50.f));
  shot->display->setPosition(engine::Vec2(p.x * 32.f, p.y * 32.f));
  ticks(1);
  EXPECT_EQ(spy.takeBubbleContacts(), 2);
  EXPECT_EQ(shot->getParent(), nullptr);
  EXPECT_EQ(gem->bubbleData.C, 1);
  EXPECT_EQ(bubblesOnGrid(), before + 1);
  EXPECT_FALSE(anyRecordNames(contacts(), shotFixture));
  ticks(30);
  EXPECT_EQ(bubblesOnGrid(), before + 1);
}

TEST_F(RulesTest, AShotSwallowedWhileTouchingASecondBubbleLeavesNoRecordToSettleIt) {
  play(812);
  GameBubble* hole = at(1, 4);
  const int before = bubblesOnGrid();
  GameBubble* shot = field()->shotBubble;
  rulestest::ContactSpy spy(field()->getWorld(), contacts(), shot->GetBody());
  b2Fixture* shotFixture = shot->GetBody()->GetFixtureList();
  fireStraightUp();
  int touching = 0;
  ASSERT_GE(tickUntil([&] {
              touching = spy.takeBubbleContacts();
              return touching > 0;
            }),
            0);
  EXPECT_EQ(touching, 2);  // the hole and the green bubble, in the same step
  EXPECT_EQ(shot->getParent(), nullptr);
  EXPECT_EQ(hole->getLefe(), 2);
  // The shot queue waits for the next frame, but holds nothing of the swallowed shot.
  EXPECT_FALSE(anyRecordNames(contacts(), shotFixture));
  ticks(30);
  EXPECT_EQ(bubblesOnGrid(), before);
}

}  // namespace
