// A shot aimed at a side wall bounces off it and settles in the free cell nearest to where it
// met the field.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cfloat>
#include <cmath>

#include "Classes/ContactListener.h"
#include "Classes/GameBubble.h"
#include "Classes/atlasMapLayer.h"
#include "RulesFixture.h"
#include "engine/physics/Box2DAdapter.h"

namespace {

using rulestest::RulesTest;

/// Forwards to the playfield's listener and notes where the watched shot's display stood when
/// it first touched a field bubble, with the free cell nearest to that point at that moment.
class FirstContactSpy : public b2ContactListener {
 public:
  FirstContactSpy(atlasMapLayer* field, ContactListener* real, b2Body* shot)
      : field(field), real(real), shot(shot) {
    field->getWorld()->SetContactListener(this);
  }
  ~FirstContactSpy() override { field->getWorld()->SetContactListener(real); }

  void BeginContact(b2Contact* contact) override {
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    b2Body* other = a == shot ? b : b == shot ? a : nullptr;
    engine::Node* node = other ? engine::bodyNode(other) : nullptr;
    if (!seen && node && node->getTag() == GameBubble::kDisplayTag) {
      seen = true;
      contactPoint = engine::bodyNode(shot)->getPosition();
      nearestFree = nearestFreeCell(contactPoint);
    }
    real->BeginContact(contact);
  }
  void EndContact(b2Contact* c) override { real->EndContact(c); }
  void PreSolve(b2Contact* c, const b2Manifold* m) override { real->PreSolve(c, m); }
  void PostSolve(b2Contact* c, const b2ContactImpulse* i) override { real->PostSolve(c, i); }

  bool seen = false;
  engine::Vec2 contactPoint;
  std::pair<int, int> nearestFree{-1, -1};

 private:
  // Brute force over every cell centre, ties to the later cell, from the truncated point.
  std::pair<int, int> nearestFreeCell(engine::Vec2 p) const {
    const float x = float(int(p.x)), y = float(int(p.y));
    float best = FLT_MAX;
    std::pair<int, int> cell{0, 0};
    for (int row = 0; row < 200; ++row) {
      for (int col = 0; col < 11 - row % 2; ++col) {
        if (field->bubbleGrid[row][col]) continue;
        engine::Vec2 c = field->getPosByRowAndCol(row, col);
        float d = std::hypot(c.x - x, c.y - y);
        if (d <= best) {
          best = d;
          cell = {row, col};
        }
      }
    }
    return cell;
  }

  atlasMapLayer* field;
  ContactListener* real;
  b2Body* shot;
};

TEST_F(RulesTest, AShotBouncesOffTheLeftWallAndSettlesInTheNearestFreeCellToItsContact) {
  play(822);
  GameBubble* shot = field()->shotBubble;
  ASSERT_NE(shot, nullptr);
  FirstContactSpy spy(field(), contacts(), shot->GetBody());

  // Aim up and to the left, well below the field, so the shot must meet the left wall first.
  const engine::Vec2 from = field()->getReadyPos(1);
  fireAt(engine::Vec2(from.x - 300.f, from.y + 260.f));

  bool wentLeft = false, bounced = false;
  ASSERT_GE(tickUntil([&] {
              if (spy.seen || !shot->GetBody()) return spy.seen;
              float vx = shot->GetBody()->GetLinearVelocity().x;
              if (vx < 0.f) wentLeft = true;
              if (wentLeft && vx > 0.f) bounced = true;
              return false;
            }),
            0);
  EXPECT_TRUE(wentLeft);
  EXPECT_TRUE(bounced) << "the shot met the field before any wall";
  ASSERT_TRUE(waitGone(shot));

  // The red shot now hangs in that cell; nothing popped (the field is blue).
  const auto [row, col] = spy.nearestFree;
  GameBubble* settled = at(row, col);
  ASSERT_NE(settled, nullptr) << "nothing in cell " << row << "," << col << " nearest to ("
                              << spy.contactPoint.x << ", " << spy.contactPoint.y << ")";
  EXPECT_EQ(settled->bubbleData.key, "r");
  EXPECT_EQ(bubblesOnGrid(), 8);
  // It hangs next to the bubble it met.
  std::vector<RowCol> around;
  atlasMapLayer::GetAround(row, col, around);
  bool besideField = false;
  for (const RowCol& rc : around) {
    if (at(rc.row, rc.col) && at(rc.row, rc.col) != settled) besideField = true;
  }
  EXPECT_TRUE(besideField);
}

}  // namespace
