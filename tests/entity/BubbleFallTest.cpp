// The start of a fall: the falling filter and material, the kick, and what a falling bubble
// still meets in the world.
#include <set>
#include <utility>

#include "EntityFixture.h"
#include "engine/anim/Armature.h"
#include "engine/physics/Box2DAdapter.h"

namespace {

using BubbleFallTest = EntityTest;

/// Records which pairs of bodies started touching.
class TouchRecorder : public b2ContactListener {
 public:
  // Box2D calls this from inside a world step. Pairs rejected by the collision filter never get a
  // contact, so they never arrive here.
  void BeginContact(b2Contact* contact) override {
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    // Box2D may report the two bodies in either order, so the lower address goes first and each
    // pair has a single entry.
    touched.insert({std::min(a, b), std::max(a, b)});
  }
  // Sorts the pair the same way as the recording does, so the caller may name the bodies in either
  // order.
  bool touchedPair(b2Body* a, b2Body* b) const {
    return touched.count({std::min(a, b), std::max(a, b)}) > 0;
  }
  // Entries stay after the bodies part again, so the set answers whether two bodies ever touched,
  // not whether they touch now.
  std::set<std::pair<b2Body*, b2Body*>> touched;
};

TEST_F(BubbleFallTest, FallingBubbleTakesTheFallingFilterAndMaterialWithoutNewMass) {
  struct Case {
    const char* name;
    // A pointer to a member function lets the same checks run for both kinds of fall.
    void (GameBubble::*fall)();
    float density, restitution, friction;
  };
  const Case cases[] = {{"fallBubble", &GameBubble::fallBubble, 100.f, 0.6f, 10.8f},
                        {"fallBubble2", &GameBubble::fallBubble2, 1000.f, 0.6f, 5.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LEVELDATA entry;
    entry.key = "r";
    entry.x = 6;
    entry.y = 0;
    entry.F = "cloud";
    GameBubble* b = fieldBubble(entry);
    b2Body* body = b->GetBody();
    // Read before the fall because Box2D keeps a body's mass when a fixture's density changes,
    // until the mass data is reset. The fixture can thus report 100 or 1000 while the body moves
    // with its old mass.
    const float mass = body->GetMass();
    (b->*c.fall)();
    EXPECT_TRUE(b->getIsfall());
    EXPECT_TRUE(b->getIsRemoving());
    EXPECT_FALSE(b->getIsFunction());
    EXPECT_EQ(b->cloud->getAnimation()->getCurrentMovementId(), "yunduo_Remove");
    EXPECT_EQ(body->GetJointList(), nullptr);
    EXPECT_FLOAT_EQ(body->GetMass(), mass);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      EXPECT_EQ(f->GetFilterData().categoryBits, GameBubble::kCategoryFalling);
      EXPECT_EQ(f->GetFilterData().maskBits, GameBubble::kMaskFalling);
      EXPECT_EQ(f->GetFilterData().groupIndex, 0);
      EXPECT_FLOAT_EQ(f->GetDensity(), c.density);
      EXPECT_FLOAT_EQ(f->GetRestitution(), c.restitution);
      EXPECT_FLOAT_EQ(f->GetFriction(), c.friction);
    }
    // Frees the cell, since the next case places its bubble in the same one.
    field->bubbleGrid[6][0] = nullptr;
  }
}

TEST_F(BubbleFallTest, FallBubbleKicksDownwardWithASideKickAndASpin) {
  for (int seed = 1; seed <= 20; ++seed) {
    // Fixed seeds for the drand48 family make the random kicks repeatable, and twenty of them
    // sample the range.
    srand48(seed);
    GameBubble* b = fieldBubble("r", RowCol{7, 3});
    b->fallBubble();
    b2Body* body = b->GetBody();
    // Read before any world step, so gravity has not added to it yet.
    const b2Vec2 v = body->GetLinearVelocity();
    const float m = body->GetMass();
    // A kick from rest changes the velocity by impulse divided by mass, so velocity times mass
    // gives the impulse back: less than 20 to either side and 30 to 50 downward.
    EXPECT_GT(v.x * m, -20.f - 1e-3f);
    EXPECT_LT(v.x * m, 20.f + 1e-3f);
    EXPECT_LE(v.y * m, -30.f + 1e-3f);
    EXPECT_GT(v.y * m, -50.f - 1e-3f);
    EXPECT_GE(body->GetAngularVelocity(), 0.f);
    EXPECT_LT(body->GetAngularVelocity(), 5.f);
    b->removeBubble2();
    field->bubbleGrid[7][3] = nullptr;
  }
}

TEST_F(BubbleFallTest, FallBubble2GivesNoKick) {
  GameBubble* b = fieldBubble("r", RowCol{7, 3});
  b->fallBubble2();
  // No step has run since the fall began, so any speed here could only come from a kick.
  EXPECT_EQ(b->GetBody()->GetLinearVelocity(), b2Vec2(0.f, 0.f));
  EXPECT_EQ(b->GetBody()->GetAngularVelocity(), 0.f);
}

TEST_F(BubbleFallTest, FallingBubbleNeverMeetsHangingOrLauncherBubblesButStillMeetsTheFrame) {
  TouchRecorder touches;
  // The world keeps just the pointer to this local object, so it must be unset before the test
  // returns; bodies destroyed later would otherwise still report to it.
  world->SetContactListener(&touches);
  // A full row of hanging bubbles and a launcher bubble right under the one that falls.
  std::vector<GameBubble*> hanging;
  for (int col = 0; col < 11; ++col) hanging.push_back(fieldBubble("r", RowCol{10, col}));
  GameBubble* faller = fieldBubble("y", RowCol{8, 5});
  const engine::Vec2 under = field->getPosByRowAndCol(14, 5);
  GameBubble* launcher = launcherBubble("r", 1);
  // Moves the launcher bubble straight into the path of the fall, converting the cell's pixels to
  // metres.
  launcher->GetBody()->SetTransform(b2Vec2(under.x / 32.f, under.y / 32.f), 0.f);
  // Its springs would pull it back towards its slot. Without them it stays put, because launcher
  // bubbles have no gravity.
  launcher->removeJoint();

  // The floor: an edge of the frame's category.
  b2BodyDef floorDef;
  // A default body definition gives a static body at the origin, so the edge's points are world
  // coordinates: 1 m up and 720 / 32 = 22.5 m wide.
  b2Body* floor = world->CreateBody(&floorDef);
  b2EdgeShape edge = engine::makeEdge(b2Vec2(0.f, 1.f), b2Vec2(720.f / 32.f, 1.f));
  b2FixtureDef fd;
  fd.shape = &edge;
  fd.filter.categoryBits = GameBubble::kCategoryFrame;
  floor->CreateFixture(&fd);

  srand48(3);
  faller->fallBubble();
  field->bubbleGrid[8][5] = nullptr;
  // 240 frames are four seconds, time for the bubble to pass both obstacles and reach the floor.
  for (int i = 0; i < 240; ++i) frame();

  for (GameBubble* h : hanging) EXPECT_FALSE(touches.touchedPair(faller->GetBody(), h->GetBody()));
  EXPECT_FALSE(touches.touchedPair(faller->GetBody(), launcher->GetBody()));
  EXPECT_TRUE(touches.touchedPair(faller->GetBody(), floor));
  // Shows that the bubble really got past the launcher bubble; otherwise the missing touches could
  // just mean that it never came that far.
  EXPECT_LT(faller->GetBody()->GetPosition().y, under.y / 32.f);
  world->SetContactListener(nullptr);
}

}  // namespace
