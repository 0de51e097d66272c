// Construction, bodies and springs, and the hide/show of bodies used by the scroll logic.
#include <cmath>

#include "Classes/GameBubbleData.h"
#include "EntityFixture.h"
#include "engine/anim/Armature.h"
#include "engine/base/Ref.h"
#include "engine/physics/Box2DAdapter.h"

namespace {

using BubbleBodyTest = EntityTest;

// Counts from the body's own joint list, so other bodies' springs do not show up. The body is
// dereferenced at once: a null body must be ruled out first.
int jointCount(b2Body* body) {
  int n = 0;
  for (b2JointEdge* e = body->GetJointList(); e; e = e->next) ++n;
  return n;
}

// Calls create() directly rather than the fixture's helper, which also runs initBody. That is why
// the row and column are still -1 and there is neither display nor body.
TEST_F(BubbleBodyTest, LevelEntryTakesItsCatalogueRowWithIAndCFromTheEntry) {
  LEVELDATA entry;
  entry.key = "gem";
  entry.I = 0;
  entry.C = 2;
  GameBubble* b = GameBubble::create(entry, field);
  // The art name keeps its placeholder here; the number only goes in when the display is made,
  // where C = 1 leads to "gem1".
  EXPECT_EQ(b->bubbleData.artName, "gem%d");
  EXPECT_EQ(b->bubbleData.kind, 6);
  EXPECT_EQ(b->bubbleData.I, 0);
  EXPECT_EQ(b->bubbleData.C, 2);
  EXPECT_EQ(b->levelRecord.key, "gem");
  EXPECT_EQ(b->getRowIndex(), -1);
  EXPECT_EQ(b->getColumnIndex(), -1);
  EXPECT_EQ(b->display, nullptr);
  EXPECT_EQ(b->GetBody(), nullptr);
}

TEST_F(BubbleBodyTest, FieldBubbleHangsAtItsCellWithItsDisplayAsBodyUserData) {
  GameBubble* b = fieldBubble("r", RowCol{1, 3});
  ASSERT_NE(b->display, nullptr);
  EXPECT_EQ(b->display->getTag(), GameBubble::kDisplayTag);
  EXPECT_EQ(b->display->getParent(), b);
  EXPECT_EQ(b->display->getZOrder(), 2);
  EXPECT_EQ(movementOf(b), "red_Static");
  ASSERT_NE(b->GetBody(), nullptr);
  EXPECT_EQ(engine::bodyNode(b->GetBody()), b->display);
  EXPECT_EQ(b->getRowIndex(), 1);
  EXPECT_EQ(b->getColumnIndex(), 3);

  engine::Vec2 cell = field->getPosByRowAndCol(1, 3);
  b2Vec2 p = b->GetBody()->GetPosition();
  // The world works in metres and the field in pixels, at 32 pixels to the metre, so a body at x =
  // 2.5 stands at pixel 80.
  EXPECT_FLOAT_EQ(p.x * 32.f, cell.x);
  EXPECT_FLOAT_EQ(p.y * 32.f, cell.y);
  EXPECT_EQ(b->display->getPosition(), cell);
}

TEST_F(BubbleBodyTest, FieldDisplayIsPlacedInsideTheScrolledFieldLayer) {
  // Set before the bubble is made, because both the body and the display are placed during its
  // creation.
  field->scrollOffset = 56.f;
  GameBubble* b = fieldBubble("r", RowCol{2, 0});
  engine::Vec2 cell = field->getPosByRowAndCol(2, 0);  // scroll included
  EXPECT_FLOAT_EQ(b->GetBody()->GetPosition().y * 32.f, cell.y);
  // The body lives in the world and follows the scrolled cell, while the display is placed in the
  // field layer's own coordinates. The two heights must differ by exactly the scroll, 56 pixels
  // here.
  EXPECT_FLOAT_EQ(b->display->getPositionY(), cell.y - 56.f);
}

// One row of expected values; fieldBody selects the fixture helper that builds the bubble.
struct MaterialCase {
  const char* name;
  bool fieldBody;
  float radius, density, restitution, gravityScale;
};

TEST_F(BubbleBodyTest, FieldBubblesAreHeavyAndDeadLauncherBubblesWeightlessAndBouncy) {
  const MaterialCase cases[] = {
      {"field", true, 1.0f, 1.2f, 0.f, 1.f},
      {"launcher", false, 0.5625f, 0.f, 1.f, 0.f},
  };
  // The field bubble stays in the world while the launcher bubble is checked, so joints are
  // counted per body: 4 each, though the world then holds 8.
  for (const MaterialCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameBubble* b = c.fieldBody ? fieldBubble("r", RowCol{0, 4}) : launcherBubble("r", 1);
    b2Body* body = b->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), c.gravityScale);
    b2Fixture* f = body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    // With a single fixture, the checks on f below describe the whole body.
    EXPECT_EQ(f->GetNext(), nullptr);
    // Radii are in metres: 1.0 is 32 pixels and 0.5625 is 18 pixels.
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, c.radius);
    EXPECT_FLOAT_EQ(f->GetDensity(), c.density);
    EXPECT_FLOAT_EQ(f->GetRestitution(), c.restitution);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.f);
    EXPECT_FALSE(f->IsSensor());
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0002);
    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
    // In Box2D a group index of 0 leaves the decision to the category and mask bits, so these two
    // values really govern what the bubble meets.
    EXPECT_EQ(f->GetFilterData().groupIndex, 0);
    EXPECT_EQ(jointCount(body), 4);
    EXPECT_TRUE(b->jointed);
  }
}

TEST_F(BubbleBodyTest, LauncherBubbleStandsAtItsSlot) {
  GameBubble* b = launcherBubble("y", 2);
  engine::Vec2 slot = field->getReadyPos(2);
  EXPECT_FLOAT_EQ(b->GetBody()->GetPosition().x * 32.f, slot.x);
  EXPECT_FLOAT_EQ(b->GetBody()->GetPosition().y * 32.f, slot.y);
  EXPECT_EQ(b->display->getPosition(), slot);
  EXPECT_EQ(b->readySlot, 2);
  EXPECT_FALSE(b->fieldBody);
}

// Checks the springs one by one first, then their joint effect by pushing the bubble and watching
// it for 120 frames, which is two seconds.
TEST_F(BubbleBodyTest, FourCrossedSpringsOfAboutPointOneFourMetresPullTheBubbleBack) {
  GameBubble* b = fieldBubble("r", RowCol{3, 5});
  b2Body* body = b->GetBody();
  for (b2JointEdge* e = body->GetJointList(); e; e = e->next) {
    auto* j = static_cast<b2DistanceJoint*>(e->joint);
    EXPECT_EQ(j->GetType(), e_distanceJoint);
    // The anchor is body A and the bubble body B on each spring, so the order of the two bodies is
    // part of what is checked.
    EXPECT_EQ(j->GetBodyA(), ground);
    EXPECT_EQ(j->GetBodyB(), body);
    EXPECT_TRUE(j->GetCollideConnected());
    // A length of 0.1414 m is the diagonal of a square with sides of 0.1 m: the root of 0.01 +
    // 0.01.
    EXPECT_NEAR(j->GetLength(), 0.1414f, 0.001f);
    EXPECT_GT(j->GetStiffness(), 0.f);
    EXPECT_FLOAT_EQ(j->GetDamping(), 0.f);
  }
  // Knocked aside, the undamped springs bring it back and it swings about its cell.
  const b2Vec2 rest = body->GetPosition();
  // At 3 m/s the bubble covers up to about 0.05 m in the first frame, enough to stretch the
  // springs noticeably. The rest position was copied before this, as the body's own position
  // changes with each step.
  body->SetLinearVelocity(b2Vec2(3.f, 0.f));
  float farthest = 0.f;
  bool returned = false;
  for (int i = 0; i < 120; ++i) {
    frame();
    float d = (body->GetPosition() - rest).Length();
    farthest = std::fmax(farthest, d);
    // Coming back counts only after the bubble has been more than 0.05 m away; without that
    // condition a bubble that never moved would pass.
    if (farthest > 0.05f && d < 0.04f) returned = true;
  }
  EXPECT_GT(farthest, 0.05f);
  EXPECT_TRUE(returned);
  EXPECT_LT((body->GetPosition() - rest).Length(), farthest + 0.01f);
}

TEST_F(BubbleBodyTest, GemBodyComesFromTheGemShapeWithItsAnchorPoint) {
  LEVELDATA entry;
  entry.key = "gem";
  entry.x = 4;
  entry.y = 4;
  entry.C = 1;
  GameBubble* b = fieldBubble(entry);
  ASSERT_NE(b->display, nullptr);
  // C selects the variant: C = 1 yields both the armature "gem1" and the movement "gem1_Static".
  EXPECT_EQ(b->display->getArmatureName(), "gem1");
  EXPECT_EQ(movementOf(b), "gem1_Static");
  EXPECT_EQ(b->display->getAnchorPoint(), engine::Vec2(0.5f, 0.4f));
  b2Fixture* f = b->GetBody()->GetFixtureList();
  ASSERT_NE(f, nullptr);
  // Round bubbles have a circle; a polygon shows that the fixture was taken from the shape file
  // loaded in SetUp.
  EXPECT_EQ(f->GetType(), b2Shape::e_polygon);
  EXPECT_EQ(engine::bodyNode(b->GetBody()), b->display);
}

TEST_F(BubbleBodyTest, GemCellWithNonZeroIHasNoDisplayNoBodyButHoldsItsCell) {
  LEVELDATA entry;
  entry.key = "gem";
  entry.x = 5;
  entry.y = 2;
  entry.I = 3;
  // The world already holds the two anchor bodies, so the count is compared with its earlier value
  // and not with zero.
  const int before = bodyCount();
  GameBubble* b = fieldBubble(entry);
  EXPECT_EQ(b->display, nullptr);
  EXPECT_EQ(b->GetBody(), nullptr);
  EXPECT_EQ(b->getChildrenCount(), 0);
  EXPECT_EQ(bodyCount(), before);
  EXPECT_EQ(b->getRowIndex(), 5);
  EXPECT_EQ(b->getColumnIndex(), 2);
  EXPECT_EQ(field->bubbleGrid[5][2], b);
  EXPECT_FALSE(b->jointed);

  // Scrolling and removal pass over it without trouble; it leaves at once, nothing to play.
  b->concealBody();
  b->showBody();
  EXPECT_EQ(b->GetBody(), nullptr);
  // Keeps the bubble alive after it leaves the tree, so that getParent() can still be asked at the
  // end.
  engine::RefPtr<GameBubble> watch(b);
  // The helper entered the bubble in the grid, so the test takes it out again before removing it.
  field->bubbleGrid[5][2] = nullptr;
  b->removeBubble();
  frames(2);
  EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(BubbleBodyTest, ConcealingAndShowingTwiceChangeNothingTheSecondTime) {
  LEVELDATA entry;
  entry.key = "r";
  entry.x = 2;
  entry.y = 6;
  entry.F = "cloud";
  GameBubble* b = fieldBubble(entry);
  ASSERT_NE(b->cloud, nullptr);
  // Includes the anchor bodies as well as the bubble's own, so hiding the bubble must lower it by
  // exactly one.
  const int withBody = bodyCount();

  // Both passes expect the same numbers; a second conceal that destroyed something more would
  // bring the count to withBody - 2.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "second conceal" : "first conceal");
    b->concealBody();
    EXPECT_EQ(b->GetBody(), nullptr);
    EXPECT_FALSE(b->getIsShow());
    EXPECT_FALSE(b->display->isVisible());
    EXPECT_FALSE(b->cloud->isVisible());
    EXPECT_EQ(bodyCount(), withBody - 1);
    // Box2D destroys a body's joints along with the body. Zero for the whole world is right
    // because this is the only bubble in it.
    EXPECT_EQ(world->GetJointCount(), 0);
  }

  b->showBody();
  b2Body* rebuilt = b->GetBody();
  ASSERT_NE(rebuilt, nullptr);
  b->showBody();
  // The second call must keep the existing body; one built beside it would also raise the body
  // count checked below.
  EXPECT_EQ(b->GetBody(), rebuilt);
  EXPECT_TRUE(b->getIsShow());
  EXPECT_TRUE(b->display->isVisible());
  EXPECT_TRUE(b->cloud->isVisible());
  EXPECT_EQ(bodyCount(), withBody);
  EXPECT_EQ(world->GetJointCount(), 4);
  EXPECT_EQ(engine::bodyNode(rebuilt), b->display);
  engine::Vec2 cell = field->getPosByRowAndCol(2, 6);
  EXPECT_FLOAT_EQ(rebuilt->GetPosition().y * 32.f, cell.y);
}

TEST_F(BubbleBodyTest, ShowBody2RebuildsTheBodyButLeavesVisibilityAlone) {
  GameBubble* b = fieldBubble("r", RowCol{0, 0});
  b->concealBody();
  // The shown flag and the display's visibility are separate states: this call restores the body,
  // its springs and the flag, but the display stays hidden as concealBody() left it.
  b->showBody2();
  ASSERT_NE(b->GetBody(), nullptr);
  EXPECT_TRUE(b->getIsShow());
  EXPECT_FALSE(b->display->isVisible());
  EXPECT_EQ(jointCount(b->GetBody()), 4);
}

TEST_F(BubbleBodyTest, RemoveJointAndRemoveBodyLeaveNothingBehind) {
  GameBubble* b = fieldBubble("r", RowCol{0, 1});
  // Taken while the body exists, so before - 1 is the count without it.
  const int before = bodyCount();
  b->removeJoint();
  EXPECT_EQ(jointCount(b->GetBody()), 0);
  b->removeBody();
  EXPECT_EQ(b->GetBody(), nullptr);
  EXPECT_EQ(bodyCount(), before - 1);
  b->removeJoint();  // no body: nothing to do
  b->removeBody();
  EXPECT_EQ(bodyCount(), before - 1);
}

}  // namespace
