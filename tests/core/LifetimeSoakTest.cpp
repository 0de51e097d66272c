// Many nodes removing themselves and each other from inside timers, actions, updates and touch
// handlers, in a random but seeded order. Under the sanitizers this shows that no callback ever
// runs on a freed node and that nothing is leaked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "CoreFixture.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/TouchDispatcher.h"

using namespace engine;
using coretest::CountedLayer;

namespace {

// Gives 0 to n - 1, so n must be positive. The whole test draws from this one sequence, so adding
// or moving a call changes everything a seed does after it.
int pick(int n) { return static_cast<int>(lrand48() % n); }

/// A layer that, when poked by any of its callbacks, does something random to the tree.
class Chaos : public CountedLayer {
 public:
  // Counts over all seeds, to prove at the end that the callbacks were really reached.
  static inline long pokes = 0;
  // The stage is kept as a bare pointer and must outlive the use of it. The new layer is
  // autoreleased, so it needs a parent before the frame ends.
  static Chaos* create(Node* stage) {
    auto* c = new Chaos();
    c->stage_ = stage;
    c->setContentSize(Size(float(100 + pick(600)), float(100 + pick(1000))));
    c->autorelease();
    return c;
  }
  // Half of the outcomes claim the touch, so later moves and ends reach layers that may have been
  // removed in the meantime.
  bool onTouchBegan(Touch*) override { return poke() % 2 == 0; }
  void onTouchMoved(Touch*) override { poke(); }
  void onTouchEnded(Touch*) override { poke(); }
  void onTouchCancelled(Touch*) override { poke(); }
  void update(float) override {
    if (pick(8) == 0) poke();
  }

  // The outcome is held in a local variable, and nothing after the switch touches a member,
  // because this layer may just have been taken out of the tree.
  int poke() {
    ++pokes;
    int what = pick(10);
    switch (what) {
      case 0: removeFromParent(); break;
      case 1: spawnChild(); break;
      // Removes this layer along with its siblings, from inside its own callback.
      case 2: if (getParent()) getParent()->removeAllChildren(); break;
      case 3: stopAllActions(); break;
      case 4: unscheduleAllCallbacks(); break;
      case 5: setTouchEnabled(!isTouchEnabled()); break;
      case 6: setZOrder(pick(5) - 2); break;
      case 7: removeFromParent(false); break;  // kept by nobody: freed after the frame
      // Cancelling can call onTouchCancelled, and so poke(), again before this call has returned.
      case 8: if (stage_) TouchDispatcher::instance().cancelAllTouches(); break;
      default: spawnChild(); spawnChild(); break;
    }
    return what;
  }

  void spawnChild() {
    // Caps the number of living layers over the whole tree; poke() can add two at a time, and the
    // count would otherwise run away.
    if (live > 300) return;
    Node* parent = pick(3) == 0 ? stage_ : static_cast<Node*>(this);
    // A layer already taken out of the tree gets no new children, as they would hang off stage.
    if (!parent || (parent == this && !getParent())) return;
    Chaos* c = create(stage_);
    parent->addChild(c, pick(5) - 2);
    c->decorate();
  }

  void decorate() {
    registerTargetedTouches(pick(5) - 2, pick(2) == 0);
    if (pick(2)) scheduleUpdate();
    // The interval is 0 to 9 frames, where 0 means every frame.
    if (pick(2)) schedule([this](float) { poke(); }, float(pick(10)) / 60.f, "poke");
    if (pick(2)) scheduleOnce([this](float) { poke(); }, float(pick(20)) / 60.f, "once");
    if (pick(2)) {
      // The poke may remove the layer in the middle of the sequence, with a move and a removal or
      // hiding still to come.
      runAction(Sequence::create(DelayTime::create(float(pick(30)) / 60.f),
                                 CallFunc::create([this] { poke(); }),
                                 MoveBy::create(0.1f, Vec2(5, 5)),
                                 pick(2) ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                                         : static_cast<FiniteTimeAction*>(Hide::create())));
    }
    if (pick(3) == 0) {
      runAction(RepeatForever::create(
          Sequence::create(RotateBy::create(0.05f, 30.f), CallFunc::create([this] { poke(); }))));
    }
  }

 private:
  Node* stage_ = nullptr;
};

class LifetimeSoakTest : public coretest::CoreTest {};

TEST_F(LifetimeSoakTest, CallbacksThatTearTheTreeApartNeverReachAFreedNode) {
  for (long seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    // Seeding anew in each round makes a failing seed repeat its own picks.
    srand48(seed);
    Layer* stage = Layer::create();
    scene->addChild(stage);
    for (int i = 0; i < 30; ++i) {
      Chaos* c = Chaos::create(stage);
      stage->addChild(c, pick(5) - 2);
      c->decorate();
    }
    for (int frame = 0; frame < 240; ++frame) {
      // Sends 0 to 3 events, with finger and kind picked independently, so moves and ends also
      // come without a beginning.
      for (int e = pick(4); e > 0; --e) {
        int id = pick(3);
        Vec2 at(float(pick(720)), float(pick(1280)));
        switch (pick(4)) {
          case 0: director.queueTouchBegan(id, at); break;
          case 1: director.queueTouchMoved(id, at); break;
          case 2: director.queueTouchEnded(id, at); break;
          default: director.queueTouchCancelled(id, at); break;
        }
      }
      frames(1);
      // Layers remove each other quickly; without new ones the rest of the 240 frames would test
      // an almost empty stage.
      if (stage->getChildrenCount() < 5) {
        for (int i = 0; i < 10; ++i) {
          Chaos* c = Chaos::create(stage);
          stage->addChild(c);
          c->decorate();
        }
      }
    }
    stage->removeFromParent();
    TouchDispatcher::instance().cancelAllTouches();
    // One more frame empties the release pool, so whatever still counts as alive afterwards is a
    // leak of this seed.
    frames(1);
    EXPECT_EQ(CountedLayer::live, 0);
  }
  EXPECT_GT(Chaos::pokes, 5000);  // the callbacks really ran
}

}  // namespace
