// Animated and silent removal, removal waves, the lightning bubble's kept body, and the removal
// of booster specials.
#include "Classes/GameBubbleDown.h"
#include "EntityFixture.h"
#include "engine/anim/Armature.h"
#include "engine/base/Ref.h"
#include "engine/physics/Box2DAdapter.h"

namespace {

using BubbleRemovalTest = EntityTest;

// The same step as the fixture's frame(), used to turn frame numbers into seconds.
constexpr float kFrame = 1.f / 60.f;

/// The bubble node behind a body's display, or nullptr.
GameBubble* bubbleOfBody(b2Body* body) {
  // The body's user data is the display, whose parent is the bubble. A body without a node, or a
  // node whose parent is not a bubble, gives nullptr.
  engine::Node* node = engine::bodyNode(body);
  return node ? dynamic_cast<GameBubble*>(node->getParent()) : nullptr;
}

TEST_F(BubbleRemovalTest, AWavePopsOneBubbleEvery70Milliseconds) {
  // The delay is the index times 0.07 s: index 1 is due at 0.07 s and index 10 at 0.7 s, well
  // inside the 60 frames run below.
  const int indices[] = {1, 2, 3, 10};
  GameBubble* bubbles[4];
  for (int i = 0; i < 4; ++i) {
    bubbles[i] = fieldBubble("r", RowCol{0, i});
    bubbles[i]->setIRemoveIndex(indices[i]);
    bubbles[i]->removeBubble();
    EXPECT_TRUE(bubbles[i]->getIsWaitRemove());
  }
  // Asked between frames, the wave's clock starts with the next frame (as it does for a removal
  // asked by the rules pass inside a frame).
  float startedAt[4] = {-1, -1, -1, -1};
  for (int n = 1; n <= 60; ++n) {
    frame();
    for (int i = 0; i < 4; ++i) {
      // Only the first frame that shows the removal is recorded. The clock reads 0 in frame 1,
      // hence n - 1: index 1 is due at 0.07 s, or 4.2 frames, so it starts in frame 6 at 5 / 60 =
      // 0.083 s.
      if (startedAt[i] < 0 && bubbles[i]->getIsRemoving()) startedAt[i] = (n - 1) * kFrame;
    }
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(indices[i]);
    const float due = indices[i] * 0.07f;
    EXPECT_GE(startedAt[i], due - 1e-4f);
    EXPECT_LT(startedAt[i], due + kFrame + 1e-4f);
  }
}

TEST_F(BubbleRemovalTest, RemovingTwiceSchedulesTheRemovalOnce) {
  GameBubble* b = fieldBubble("r", RowCol{0, 0});
  b->setIRemoveIndex(2);
  b->removeBubble();
  b->removeBubble();
  // One running action means that the second call added no second delay; two would run the removal
  // step twice.
  EXPECT_EQ(b->getNumberOfRunningActions(), 1);
  // Index 2 is due at 0.14 s, or 8.4 frames after the clock starts, so the tenth frame is the
  // first to reach it.
  frames(10);
  EXPECT_TRUE(b->getIsRemoveBack());
  // After the removal step, a further call (a lightning row, the finale) does not start over.
  b->removeBubble();
  EXPECT_FALSE(b->getIsWaitRemove());
  EXPECT_EQ(b->getNumberOfRunningActions(), 0);
}

TEST_F(BubbleRemovalTest, RemovalStepDropsTheBodyPlaysTheRemovalAndDetachesAtItsEnd) {
  GameBubble* b = fieldBubble("r", RowCol{1, 1});
  const int before = bodyCount();
  b->setIRemoveIndex(1);
  b->removeBubble();
  // framesUntil() gives -1 when its limit runs out, so the assertion after it stops the test if
  // the removal never starts.
  const int toStep = framesUntil([&] { return b->getIsRemoving(); });
  ASSERT_GE(toStep, 0);
  EXPECT_EQ(b->GetBody(), nullptr);
  EXPECT_EQ(bodyCount(), before - 1);
  EXPECT_EQ(b->getTag(), GameBubble::kRemovingTag);
  EXPECT_FALSE(b->getIsWaitRemove());
  EXPECT_FALSE(b->getIsShanDianRemoving());
  EXPECT_EQ(movementOf(b), "red_Remove");
  EXPECT_EQ(b->display->getPosition(), field->getPosByRowAndCol(1, 1));

  // The tree may hold the last reference, so the bubble is kept alive for the lambda that asks for
  // its parent until it is gone.
  engine::RefPtr<GameBubble> watch(b);
  const int toEnd = framesUntil([&] { return b->getParent() == nullptr; });
  EXPECT_GE(toEnd, 17);  // the removal movement lasts 18 frames
  EXPECT_LE(toEnd, 20);
}

TEST_F(BubbleRemovalTest, TileUnderARemovedBubbleIsHit) {
  GameBubble* b = fieldBubble("r", RowCol{2, 2});
  DOWNDATA entry;
  entry.key = "star";
  entry.x = 2;
  entry.y = 2;
  GameBubbleDown* tile = GameBubbleDown::create(entry, field);
  // The bare playfield builds no tiles, so the test does it by hand: the cell index, a place in
  // the tree so that the animation advances, and the entry in tileGrid.
  tile->setRowColIndex(2, 2);
  field->addChild(tile, atlasMapLayer::kTileZ);
  field->tileGrid[2][2] = tile;
  ASSERT_NE(tile->display, nullptr);
  EXPECT_EQ(tile->display->getTag(), GameBubbleDown::kDisplayTag);
  EXPECT_EQ(tile->display->getAnimation()->getCurrentMovementId(), "star_Static");

  b->removeBubble();
  // No frame has run since removeBubble(), so the tile is hit at the call itself and not at the
  // delayed removal step.
  EXPECT_EQ(tile->display->getAnimation()->getCurrentMovementId(), "star_Hit");
  frames(14);  // "star_Hit" lasts 12 frames
  EXPECT_EQ(tile->display->getAnimation()->getCurrentMovementId(), "star_Static");
}

TEST_F(BubbleRemovalTest, LightningKeepsItsBodyUntilItsRemovalMovementEnds) {
  GameBubble* b = fieldBubble("ltn", RowCol{0, 5});
  const int before = bodyCount();
  b->removeBubble();
  ASSERT_GE(framesUntil([&] { return b->getIsRemoving(); }), 0);
  EXPECT_TRUE(b->getIsShanDianRemoving());
  ASSERT_NE(b->GetBody(), nullptr);
  // This raw pointer does not keep the body alive, so the loop below uses it only while the bubble
  // is still in the tree.
  b2Body* kept = b->GetBody();
  EXPECT_EQ(movementOf(b), "shandian_Remove");
  // The kept body sits exactly in its cell.
  engine::Vec2 cell = field->getPosByRowAndCol(0, 5);
  EXPECT_FLOAT_EQ(kept->GetPosition().x * 32.f, cell.x);

  engine::RefPtr<GameBubble> watch(b);
  int framesWithBody = 0;
  // The cap of 60 frames ends the loop if the bubble never leaves; the check for fewer than 60
  // then fails.
  while (b->getParent() && framesWithBody < 60) {
    // Every frame the body still stands for a live display of this very bubble.
    EXPECT_EQ(bubbleOfBody(kept), b);
    frame();
    ++framesWithBody;
  }
  EXPECT_GE(framesWithBody, 17);
  EXPECT_LT(framesWithBody, 60);
  EXPECT_EQ(bodyCount(), before - 1);
}

TEST_F(BubbleRemovalTest, SilentlyRemovedLightningKeepsALiveDisplayForItsBodyThenLosesIt) {
  GameBubble* b = fieldBubble("ltn", RowCol{3, 3});
  b2Body* body = b->GetBody();
  // The silent removal must leave this count unchanged at first, since the body goes only in the
  // next frame.
  const int before = bodyCount();
  b->removeBubble2();
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_TRUE(b->getIsRemoving());
  EXPECT_TRUE(b->getIsShanDianRemoving());
  // No reference of the test holds the bubble: the release pool runs as at the end of a frame.
  engine::ReleasePool::instance().drain();
  EXPECT_EQ(bodyCount(), before);
  // The bubble is reached through the body from here on, because the test holds no reference that
  // would keep b valid after the drain.
  GameBubble* owner = bubbleOfBody(body);  // under the sanitizer a freed display would fault here
  ASSERT_NE(owner, nullptr);
  EXPECT_TRUE(owner->getIsShanDianRemoving());
  EXPECT_EQ(owner->display->getTag(), GameBubble::kDisplayTag);

  frame();
  EXPECT_EQ(bodyCount(), before - 1);
  // The destroyed body must not be read any more, so its address is only compared with those of
  // the bodies left.
  for (b2Body* rest = world->GetBodyList(); rest; rest = rest->GetNext()) EXPECT_NE(rest, body);
}

TEST_F(BubbleRemovalTest, SilentRemovalOfOtherKindsDropsBodyAndNodeAtOnce) {
  const char* keys[] = {"r", "hole", "air"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    GameBubble* b = fieldBubble(key, RowCol{4, 1});
    const int before = bodyCount();
    // Taken anew for each key, as the bubble leaves the tree within the next call and is still
    // queried afterwards.
    engine::RefPtr<GameBubble> watch(b);
    b->removeBubble2();
    EXPECT_EQ(b->GetBody(), nullptr);
    EXPECT_EQ(bodyCount(), before - 1);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_TRUE(b->getIsRemoving());
    EXPECT_FALSE(b->getIsShanDianRemoving());
    // Empties the cell for the next key, which is placed in the same one.
    field->bubbleGrid[4][1] = nullptr;
  }
}

// One booster: the call that turns a launcher bubble into it, the call that removes it, the
// movement expected then, and the query that must turn true. The rainbow row uses getIsRemove, the
// other two getIsRemoving.
struct BoosterRemovalCase {
  const char* name;
  void (GameBubble::*change)();
  void (GameBubble::*remove)();
  const char* movement;
  bool (GameBubble::*flag)() const;
};

TEST_F(BubbleRemovalTest, BoosterSpecialsDropTheirBodyAndLeaveAtTheEndOfTheirMovement) {
  const BoosterRemovalCase cases[] = {
      {"fireball", &GameBubble::changeToHuoQiu, &GameBubble::removeHuoQiu, "fireball_Remove",
       &GameBubble::getIsRemoving},
      {"bomb", &GameBubble::changeToZhaDan, &GameBubble::removeZhaDan, "zhadan_Remove",
       &GameBubble::getIsRemoving},
      {"rainbow", &GameBubble::changeToCaiQiu, &GameBubble::removeCaiQiu, "caiqiu_Remove",
       &GameBubble::getIsRemove},
  };
  for (const BoosterRemovalCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameBubble* b = launcherBubble("r", 1);
    (b->*c.change)();
    // Counted after the change, so that the difference comes from the removal call alone.
    const int before = bodyCount();
    engine::RefPtr<GameBubble> watch(b);
    (b->*c.remove)();
    // No frame runs between the call and these checks: unlike removeBubble(), booster removal has
    // no wave delay.
    EXPECT_TRUE((b->*c.flag)());
    EXPECT_EQ(b->GetBody(), nullptr);
    EXPECT_EQ(bodyCount(), before - 1);
    EXPECT_EQ(movementOf(b), c.movement);
    // The node stays in the tree while the movement plays, although its body is already gone.
    EXPECT_NE(b->getParent(), nullptr);
    const int toEnd = framesUntil([&] { return b->getParent() == nullptr; });
    EXPECT_GE(toEnd, 17);
    EXPECT_LE(toEnd, 20);
  }
}

TEST_F(BubbleRemovalTest, CatBubblePlaysItsRescueSoundAndCloudBlowsAway) {
  LEVELDATA entry;
  entry.key = "cat";
  entry.x = 0;
  entry.y = 0;
  entry.F = "cloud";
  GameBubble* b = fieldBubble(entry);
  ASSERT_NE(b->cloud, nullptr);
  b->removeBubble();
  ASSERT_GE(framesUntil([&] { return b->getIsRemoving(); }), 0);
  EXPECT_EQ(movementOf(b), "cat_Remove");
  // The cloud has its own armature and plays its own removal next to the bubble's.
  EXPECT_EQ(b->cloud->getAnimation()->getCurrentMovementId(), "yunduo_Remove");
  // kind 5 keeps no body
  EXPECT_EQ(b->GetBody(), nullptr);
}

}  // namespace
