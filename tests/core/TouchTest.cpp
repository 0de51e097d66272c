// Targeted touch dispatch, the back key and menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchDispatcher.h"

using namespace engine;
using coretest::CountedLayer;

namespace {

// Feeds touches and back keys into the shared dispatcher and compares what the layers heard with
// the expected sequence. Probe layers write each event they receive into this list, which is
// global because all probes share it, and the fixture clears it before each test. A probe's answer
// to the start of a touch decides who gets the rest of that touch. The menu tests build on the
// same fixture and record activated items in a list of their own.
std::vector<std::string> g_events;

/// A layer that writes every event it receives as "<name> <event> <touch id>".
class ProbeLayer : public CountedLayer {
 public:
  static ProbeLayer* create(const std::string& name, bool claims) {
    auto* p = new ProbeLayer();
    p->name_ = name;
    p->claims_ = claims;
    p->autorelease();
    return p;
  }
  bool onTouchBegan(Touch* t) override {
    note("began", t);
    // The hook runs after the event is noted and before the answer is given, so it can change the
    // tree or the delegates in the middle of a dispatch.
    if (onBegan) onBegan(t);
    // A condition, if set, replaces the fixed answer, so a probe can claim some touches and refuse
    // others.
    return claimIf ? claimIf(t) : claims_;
  }
  void onTouchMoved(Touch* t) override { note("moved", t); }
  void onTouchEnded(Touch* t) override {
    note("ended", t);
    // The event is written first, so the hook may remove this layer without losing the entry.
    if (onEnded) onEnded(t);
  }
  void onTouchCancelled(Touch* t) override { note("cancelled", t); }
  void keyBackClicked() override { g_events.push_back(name_ + " back"); }

  std::function<void(Touch*)> onBegan;
  std::function<void(Touch*)> onEnded;
  std::function<bool(Touch*)> claimIf;

 private:
  void note(const char* what, Touch* t) {
    g_events.push_back(name_ + " " + what + " " + std::to_string(t->getId()));
  }
  std::string name_;
  bool claims_ = false;
};

class TouchTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    g_events.clear();
  }
  // The scene owns the returned layer. Probes are added at equal z, so a later one lies on top of
  // the earlier ones.
  ProbeLayer* probe(const std::string& name, int priority, bool claims, bool swallows = true) {
    ProbeLayer* p = ProbeLayer::create(name, claims);
    scene->addChild(p);
    p->registerTargetedTouches(priority, swallows);
    return p;
  }
  TouchDispatcher& touches = TouchDispatcher::instance();
  using Events = std::vector<std::string>;
};

TEST_F(TouchTest, LowerPriorityIsOfferedTheTouchFirstAndAmongEqualsTheLayerOnTop) {
  probe("beneath", 0, false);
  probe("on top", 0, false);
  probe("urgent", -10, false);
  probe("late", 5, false);
  touches.touchBegan(0, Vec2(5, 5));
  // Nobody claims, so everyone is asked: priority -10 first, then the two at 0 with the
  // later-added one ahead, then 5.
  EXPECT_EQ(g_events, (Events{"urgent began 0", "on top began 0", "beneath began 0",
                              "late began 0"}));
}

TEST_F(TouchTest, ADialogAddedOverASwallowingSceneLayerOfEqualPriorityGetsTheTouch) {
  probe("scene layer", 0, true);
  probe("dialog", 0, true);
  touches.touchBegan(0, Vec2(5, 5));
  touches.touchEnded(0, Vec2(5, 5));
  // The dialog claims and swallows, so the layer beneath does not even hear the touch begin.
  EXPECT_EQ(g_events, (Events{"dialog began 0", "dialog ended 0"}));
}

TEST_F(TouchTest, ALayerInsideASwallowingLayerOfEqualPriorityHearsTheTouchFirst) {
  // Both enter the stage together, as a scene layer and the button layer it holds do: the
  // inner one, drawn on top, must hear of a touch first and leave the others to the outer one.
  ProbeLayer* outer = ProbeLayer::create("outer", true);
  // Registered before the layer is on stage, so it takes effect when the scene is entered.
  outer->registerTargetedTouches(0, true);
  ProbeLayer* inner = ProbeLayer::create("inner", false);
  inner->registerTargetedTouches(0, true);
  inner->claimIf = [](Touch* t) { return t->getLocation().x < 100.f; };  // its button
  outer->addChild(inner);
  scene->addChild(outer);
  touches.touchBegan(0, Vec2(50, 5));
  touches.touchEnded(0, Vec2(50, 5));
  touches.touchBegan(1, Vec2(300, 5));
  touches.touchEnded(1, Vec2(300, 5));
  // At x = 50 the inner layer claims and the outer one hears nothing. At x = 300 the inner one
  // refuses, so it gets no end event and the touch passes to the outer one.
  EXPECT_EQ(g_events, (Events{"inner began 0", "inner ended 0", "inner began 1",
                              "outer began 1", "outer ended 1"}));
}

TEST_F(TouchTest, ChangingAPriorityMovesTheDelegate) {
  ProbeLayer* a = probe("a", 0, false);
  probe("b", -5, false);
  // Going from 0 to -10 puts this layer ahead of the other one at -5.
  a->setTouchPriority(-10);
  touches.touchBegan(0, Vec2(5, 5));
  EXPECT_EQ(g_events, (Events{"a began 0", "b began 0"}));
}

TEST_F(TouchTest, SwallowingClaimantKeepsTheTouchFromLaterDelegates) {
  probe("first", -1, true, true);
  probe("second", 0, true);
  touches.touchBegan(0, Vec2(5, 5));
  touches.touchMoved(0, Vec2(6, 6));
  touches.touchEnded(0, Vec2(7, 7));
  // The second probe would claim as well, but it is never asked.
  EXPECT_EQ(g_events, (Events{"first began 0", "first moved 0", "first ended 0"}));
}

TEST_F(TouchTest, ClaimantThatDoesNotSwallowSharesTheTouch) {
  probe("watcher", -1, true, false);
  probe("owner", 0, true);
  probe("late", 1, true);
  touches.touchBegan(0, Vec2(5, 5));
  touches.touchEnded(0, Vec2(5, 5));
  // The watcher claims without swallowing, so the owner is asked too. The owner swallows, which
  // keeps the touch from the third. Both claimants then get the end, in the order in which they
  // claimed.
  EXPECT_EQ(g_events, (Events{"watcher began 0", "owner began 0", "watcher ended 0",
                              "owner ended 0"}));
}

TEST_F(TouchTest, OnlyTheClaimantGetsTheLaterEventsOfATouch) {
  probe("refuses", -1, false);
  probe("claims", 0, true);
  touches.touchBegan(0, Vec2(5, 5));
  touches.touchMoved(0, Vec2(6, 6));
  touches.touchEnded(0, Vec2(6, 6));
  touches.touchMoved(0, Vec2(7, 7));  // after the end: nobody
  EXPECT_EQ(g_events,
            (Events{"refuses began 0", "claims began 0", "claims moved 0", "claims ended 0"}));
}

TEST_F(TouchTest, ASecondFingerIsDispatchedOnItsOwn) {
  ProbeLayer* a = probe("a", 0, true);
  probe("b", 1, true);
  // a follows one finger at a time (as a menu does); the second finger goes on to b.
  a->claimIf = [](Touch* t) { return t->getId() == 0; };
  touches.touchBegan(0, Vec2(1, 1));
  touches.touchBegan(1, Vec2(2, 2));
  touches.touchMoved(1, Vec2(3, 3));
  touches.touchMoved(0, Vec2(4, 4));
  touches.touchEnded(1, Vec2(3, 3));
  touches.touchEnded(0, Vec2(4, 4));
  // Moves and ends follow the touch id to whoever claimed that finger, however the events of the
  // two fingers are mixed.
  EXPECT_EQ(g_events, (Events{"a began 0", "a began 1", "b began 1", "b moved 1", "a moved 0",
                              "b ended 1", "a ended 0"}));
}

TEST_F(TouchTest, ADelegateMayHoldSeveralTouchesAtOnce) {
  ProbeLayer* a = probe("a", 0, true);
  probe("b", 1, true);
  int downs = 0;
  a->onBegan = [&](Touch*) { ++downs; };
  touches.touchBegan(0, Vec2(1, 1));
  touches.touchBegan(1, Vec2(1, 1));
  touches.touchEnded(1, Vec2(1, 1));
  EXPECT_EQ(downs, 2);
  // Each touch is claimed separately, and both are swallowed before the second probe. Ending touch
  // 1 leaves touch 0 down.
  EXPECT_EQ(g_events, (Events{"a began 0", "a began 1", "a ended 1"}));
}

TEST_F(TouchTest, CancelReachesEveryClaimantOfEveryLiveTouch) {
  probe("a", 0, true, false);
  probe("b", 1, true);
  touches.touchBegan(0, Vec2(1, 1));
  touches.touchBegan(3, Vec2(1, 1));
  g_events.clear();
  touches.cancelAllTouches();
  // The touch is no longer live after the cancel, so this late end reaches nobody.
  touches.touchEnded(0, Vec2(1, 1));
  // The cancels go touch by touch, and within each touch in the order of the claimants.
  EXPECT_EQ(g_events, (Events{"a cancelled 0", "b cancelled 0", "a cancelled 3", "b cancelled 3"}));
}

TEST_F(TouchTest, AFingerThatGoesDownAgainWithoutEndingCancelsItsOldTouch) {
  probe("a", 0, true);
  touches.touchBegan(0, Vec2(1, 1));
  touches.touchBegan(0, Vec2(9, 9));  // the end of the first was lost
  touches.touchEnded(0, Vec2(9, 9));
  touches.touchEnded(0, Vec2(9, 9));
  // The old touch is cancelled before the new one is offered. Only one touch is left to end, so
  // the second end is ignored.
  EXPECT_EQ(g_events, (Events{"a began 0", "a cancelled 0", "a began 0", "a ended 0"}));
}

TEST_F(TouchTest, EventsOfTouchesThatNeverWentDownAreIgnored) {
  probe("a", 0, true);
  touches.touchMoved(4, Vec2(1, 1));
  touches.touchEnded(4, Vec2(1, 1));
  touches.touchCancelled(4, Vec2(1, 1));
  EXPECT_TRUE(g_events.empty());
}

TEST_F(TouchTest, DelegateRemovedFromInsideItsOwnCallbackIsFreedSafely) {
  ProbeLayer* a = probe("a", 0, true);
  // The layer leaves the tree while the dispatcher is still delivering the end of its touch.
  a->onEnded = [a](Touch*) { a->removeFromParent(); };
  touches.touchBegan(0, Vec2(1, 1));
  touches.touchEnded(0, Vec2(1, 1));
  EXPECT_EQ(scene->getChildrenCount(), 0);
  frames(1);  // the release pool lets go of it
  EXPECT_EQ(CountedLayer::live, 0);
  touches.touchBegan(0, Vec2(1, 1));  // nobody left to offer it to
  EXPECT_EQ(g_events, (Events{"a began 0", "a ended 0"}));
}

TEST_F(TouchTest, DelegatesAddedOrRemovedDuringADispatchChangeOnlyLaterTouches) {
  ProbeLayer* first = probe("first", 0, false);
  ProbeLayer* second = probe("second", 1, false);
  first->onBegan = [&](Touch*) {
    // Makes the change happen only once. The removed layer may still be asked for its parent
    // during the second touch, as no frame has run and the release pool still holds it.
    if (!second->getParent()) return;
    second->removeFromParent();
    probe("newcomer", 2, false);
  };
  touches.touchBegan(0, Vec2(1, 1));
  // In the running dispatch the removed layer is already skipped, but the newcomer is not yet
  // asked.
  EXPECT_EQ(g_events, (Events{"first began 0"}));
  touches.touchBegan(1, Vec2(1, 1));
  EXPECT_EQ(g_events, (Events{"first began 0", "first began 1", "newcomer began 1"}));
}

TEST_F(TouchTest, LayersLeavingTheStageStopReceivingTouches) {
  ProbeLayer* a = probe("a", 0, true);
  // Keeps the layer alive between leaving the stage and being added again.
  a->retain();
  a->removeFromParent();
  touches.touchBegan(0, Vec2(1, 1));
  EXPECT_TRUE(g_events.empty());
  scene->addChild(a);  // touches stay enabled: it registers again on entry
  a->release();
  touches.touchBegan(1, Vec2(1, 1));
  EXPECT_EQ(g_events, (Events{"a began 1"}));
}

TEST_F(TouchTest, DirectorDeliversQueuedTouchesAndTheBackKeyAtTheStartOfTheNextFrame) {
  ProbeLayer* a = probe("a", 0, true);
  a->setKeypadEnabled(true);
  director.queueTouchBegan(0, Vec2(1, 1));
  director.queueTouchEnded(0, Vec2(2, 2));
  director.queueBackKey();
  // Queuing alone delivers nothing. The frame then hands the events on in the order they were
  // queued.
  EXPECT_TRUE(g_events.empty());
  frames(1);
  EXPECT_EQ(g_events, (Events{"a began 0", "a ended 0", "a back"}));
}

TEST_F(TouchTest, BackKeyReachesKeypadLayersOnStageOnly) {
  ProbeLayer* a = probe("a", 0, false);
  ProbeLayer* b = probe("b", 0, false);
  a->setKeypadEnabled(true);
  b->setKeypadEnabled(true);
  touches.backKey();
  b->removeFromParent();
  touches.backKey();
  a->setKeypadEnabled(false);
  touches.backKey();
  // The first press reaches both layers, the second only the one still on stage, and the third
  // nobody, as the remaining layer has switched its keypad off.
  EXPECT_EQ(g_events, (Events{"a back", "b back", "a back"}));
}

// ---- menus ----------------------------------------------------------------------------------

class MenuTest : public TouchTest {
 protected:
  /// An item of 100 x 100 centred at (x, y) in window points.
  MenuItem* item(Menu* menu, const std::string& name, float x, float y, int z = 0) {
    // The name is copied into the callback, because the parameter is gone by the time the item is
    // tapped.
    MenuItem* it = MenuItem::create([this, name](MenuItem*) { taps.push_back(name); });
    it->setContentSize(Size(100, 100));
    it->setPosition(x, y);
    menu->addChild(it, z);
    return it;
  }
  Menu* menuAtOrigin() {
    Menu* m = Menu::create();
    // A new menu sits in the middle of the window. Moving it to the origin makes item positions
    // equal to window points.
    m->setPosition(0, 0);
    scene->addChild(m);
    return m;
  }
  void tap(Vec2 p, Vec2 release) {
    touches.touchBegan(0, p);
    // Lifting at a different point than the press lets a test leave the item before the end.
    touches.touchEnded(0, release);
  }
  void tap(Vec2 p) { tap(p, p); }
  std::vector<std::string> taps;
};

TEST_F(MenuTest, ATapOnAnItemActivatesIt) {
  Menu* m = menuAtOrigin();
  item(m, "play", 200, 200);
  // The item covers 150 to 250 on both axes, so this point is near its edge but inside, and the
  // next one is outside.
  tap(Vec2(160, 240));
  tap(Vec2(400, 400));
  EXPECT_EQ(taps, (Events{"play"}));
}

TEST_F(MenuTest, ANewMenuIsCentredSoAnItemAtItsOriginIsInTheMiddleOfTheWindow) {
  Menu* m = Menu::create();
  scene->addChild(m);
  item(m, "centre", 0, 0);
  tap(Vec2(360, 640));
  EXPECT_EQ(taps, (Events{"centre"}));
}

TEST_F(MenuTest, WhereItemsOverlapTheOneDrawnOnTopTakesTheTouch) {
  Menu* m = menuAtOrigin();
  item(m, "high z", 200, 200, 5);
  item(m, "low z added later", 220, 200, 0);
  item(m, "equal first", 500, 500, 1);
  item(m, "equal last", 520, 500, 1);
  // The first pair overlaps from x = 170 to 250, and z 5 wins although it was added earlier. The
  // second pair shares z 1, so the later-added item wins at x = 510.
  tap(Vec2(210, 200));
  tap(Vec2(510, 500));
  EXPECT_EQ(taps, (Events{"high z", "equal last"}));
}

TEST_F(MenuTest, LiftingTheFingerOffTheItemActivatesNothing) {
  Menu* m = menuAtOrigin();
  MenuItem* it = item(m, "play", 200, 200);
  touches.touchBegan(0, Vec2(200, 200));
  EXPECT_TRUE(it->isSelected());
  touches.touchMoved(0, Vec2(600, 600));
  // The selection follows the finger. Once it has left the item there is nothing to activate when
  // it lifts.
  EXPECT_FALSE(it->isSelected());
  touches.touchEnded(0, Vec2(600, 600));
  EXPECT_TRUE(taps.empty());
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndHiddenMenusTakeNoTouch) {
  Menu* m = menuAtOrigin();
  item(m, "disabled", 200, 200)->setEnabled(false);
  item(m, "hidden", 500, 500)->setVisible(false);
  probe("below", 0, true);
  tap(Vec2(200, 200));
  tap(Vec2(500, 500));
  m->setVisible(true);
  item(m, "visible", 100, 800);
  // The item is visible by its own flag, so it is the hidden menu that must turn the touch away.
  m->setVisible(false);
  tap(Vec2(100, 800));
  EXPECT_TRUE(taps.empty());
  // Three taps, each with a begin and an end, make six events.
  EXPECT_EQ(g_events.size(), 6u);  // every touch went on to the layer below
}

TEST_F(MenuTest, MenusComeBeforeLayersOfDefaultPriority) {
  probe("layer", 0, true);
  Menu* m = menuAtOrigin();
  item(m, "button", 200, 200);
  tap(Vec2(200, 200));
  EXPECT_EQ(taps, (Events{"button"}));
  // The menu is asked before the layer at priority 0 and swallows the touch, so the layer hears
  // nothing of it.
  EXPECT_TRUE(g_events.empty());
}

TEST_F(MenuTest, ItemCallbackMayRemoveTheWholeMenu) {
  Menu* m = menuAtOrigin();
  // The menu is taken off the stage while it is still handling the end of the touch that activated
  // the item.
  MenuItem* it = MenuItem::create([m](MenuItem*) { m->removeFromParent(); });
  it->setContentSize(Size(50, 50));
  it->setPosition(100, 100);
  m->addChild(it);
  tap(Vec2(100, 100));
  EXPECT_EQ(scene->getChildrenCount(), 0);
  // The menu has unregistered by now, so the same tap finds no one to take it.
  tap(Vec2(100, 100));
}

TEST_F(MenuTest, SpriteItemShowsItsSelectedImageWhilePressed) {
  Sprite* normal = Sprite::create();
  normal->setContentSize(Size(80, 40));
  Sprite* selected = Sprite::create();
  MenuItemSprite* it = MenuItemSprite::create(normal, selected, [this](MenuItem*) {
    taps.push_back("sprite");
  });
  EXPECT_EQ(it->getContentSize(), Size(80, 40));
  // The item takes its size from the normal image and resets that image's anchor, so the image
  // fills the item from its corner.
  EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
  it->setPosition(300, 300);
  Menu* m = menuAtOrigin();
  m->addChild(it);
  touches.touchBegan(0, Vec2(330, 310));
  // Pressing swaps which of the two images is visible, and the end of the touch swaps them back.
  EXPECT_FALSE(normal->isVisible());
  EXPECT_TRUE(selected->isVisible());
  touches.touchEnded(0, Vec2(330, 310));
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(selected->isVisible());
  EXPECT_EQ(taps, (Events{"sprite"}));
}

TEST_F(MenuTest, ScaledItemsAreHitWhereTheyAreDrawn) {
  Menu* m = menuAtOrigin();
  MenuItem* it = item(m, "small", 200, 200);
  it->setScale(0.5f);  // now 50 x 50 around (200, 200)
  // The scaled item covers x 175 to 225. This tap at 240 would hit the unscaled size but must miss
  // now, while the one at 220 hits.
  tap(Vec2(240, 200));
  tap(Vec2(220, 200));
  EXPECT_EQ(taps, (Events{"small"}));
  // A scale of 0 has no inverse, so a touch cannot be mapped into the item's own points. Neither
  // the tap on its position nor one elsewhere may count as a hit.
  it->setScale(0.f);
  tap(Vec2(200, 200));
  tap(Vec2(10, 10));
  EXPECT_EQ(taps, (Events{"small"}));
}

}  // namespace
