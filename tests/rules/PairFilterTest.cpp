// The world's pair filter: the anchors' screen-sized sensors, which carry no marker node and
// which no rule hears of, meet nothing; every other pair is left to Box2D's own filter.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "Classes/ContactListener.h"
#include "Classes/GameBubble.h"
#include "Classes/atlasMapLayer.h"
#include "RulesFixture.h"

namespace {

using rulestest::RulesTest;

b2ContactFilter* pairFilter(b2World* world) {
  return world->GetContactManager().m_contactFilter;
}

TEST_F(RulesTest, TheAnchorsSensorsTouchNoBubble) {
  play(804);
  ticks(10);
  atlasMapLayer* f = field();
  int contacts = 0;
  for (b2Contact* c = f->getWorld()->GetContactList(); c; c = c->GetNext()) {
    ++contacts;
    for (b2Body* body : {c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()}) {
      EXPECT_NE(body, f->groundBody);
      EXPECT_NE(body, f->launcherAnchor);
    }
  }
  EXPECT_GT(contacts, 0);  // neighbouring field bubbles still pair
}

TEST_F(RulesTest, ThePairFilterTurnsAwayOnlySensorsNoRuleHears) {
  play(804);
  atlasMapLayer* f = field();
  b2ContactFilter* filter = pairFilter(f->getWorld());
  ASSERT_NE(filter, nullptr);
  b2Fixture* ground = f->groundBody->GetFixtureList();
  b2Fixture* launcher = f->launcherAnchor->GetFixtureList();
  b2Fixture* field1 = at(1, 3)->GetBody()->GetFixtureList();
  b2Fixture* field2 = at(2, 3)->GetBody()->GetFixtureList();
  b2Fixture* shot = f->shotBubble->GetBody()->GetFixtureList();
  b2Fixture* ceiling = f->ceilingBody->GetFixtureList();
  struct Case {
    const char* what;
    b2Fixture* a;
    b2Fixture* b;
    bool collide;
  };
  const Case cases[] = {
      {"field anchor's sensor and a field bubble", ground, field1, false},
      {"a field bubble and the field anchor's sensor", field1, ground, false},
      {"launcher anchor's sensor and the shot", launcher, shot, false},
      {"ceiling and the field anchor's sensor", ceiling, ground, false},
      {"two field bubbles", field1, field2, true},
      {"the shot and a field bubble", shot, field1, true},
      {"the ceiling and the shot", ceiling, shot, true},
  };
  for (const Case& c : cases) EXPECT_EQ(filter->ShouldCollide(c.a, c.b), c.collide) << c.what;

  // A sensor that carries a node (a fireball shot, launcher bubbles during a swap) is heard.
  shot->SetSensor(true);
  EXPECT_TRUE(filter->ShouldCollide(shot, field1));
  shot->SetSensor(false);
}

}  // namespace
