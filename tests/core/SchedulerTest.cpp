// Timers and per-frame updates, including changes made from inside a callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Scheduler.h"

using namespace engine;
using coretest::CountedLayer;

namespace {

// Schedules timers and per-frame updates on nodes, advances the director by whole frames and
// checks which callbacks ran and in what order. The callbacks append to a shared list, and many of
// them change the schedule or the tree while they run. The expected counts rest on frames of a
// sixtieth of a second, so 0.5 s is 30 frames. Where a node must survive a time outside the tree,
// the test retains it and releases it later.
class SchedulerTest : public coretest::CoreTest {
 protected:
  // Timers run only for nodes on stage, so the node goes straight into the scene, which then owns
  // it.
  Node* onStage() {
    Node* n = Node::create();
    scene->addChild(n);
    return n;
  }
  std::vector<std::string> calls;
};

TEST_F(SchedulerTest, IntervalTimerFirstFiresOneIntervalAfterItIsScheduled) {
  Node* n = onStage();
  n->schedule([&](float) { calls.push_back("tick"); }, 0.5f, "watch");
  // The interval of 0.5 s is 30 frames: nothing after 29, the first call in the 30th, the second
  // in the 60th.
  frames(29);
  EXPECT_TRUE(calls.empty());
  frames(1);
  EXPECT_EQ(calls.size(), 1u);
  frames(30);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(n->isScheduled("watch"));
}

TEST_F(SchedulerTest, OneShotTimerFiresOnceAfterItsDelay) {
  Node* n = onStage();
  float seen = 0.f;
  n->scheduleOnce([&](float dt) { calls.push_back("once"); seen = dt; }, 0.25f, "later");
  // The delay of 0.25 s is 15 frames, so the 14th must still be silent.
  frames(14);
  EXPECT_TRUE(calls.empty());
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
  // The callback is given the whole time it waited, not the length of the last frame.
  EXPECT_NEAR(seen, 0.25f, 1e-4f);
  frames(60);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(n->isScheduled("later"));
}

TEST_F(SchedulerTest, TimerUnscheduledByAnEarlierCallbackOfTheSameFrameIsNotCalled) {
  Node* n = onStage();
  n->schedule([&](float) {
    calls.push_back("a");
    // An interval of 0 makes both timers due in every frame. The first is called first and takes
    // the second away while it is still due. In later frames the key is already gone and the call
    // changes nothing.
    n->unschedule("b");
  }, 0.f, "a");
  n->schedule([&](float) { calls.push_back("b"); }, 0.f, "b");
  frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "a"}));
}

TEST_F(SchedulerTest, TimerAddedDuringATickStartsCountingInTheNextFrame) {
  Node* n = onStage();
  n->scheduleOnce([&](float) {
    calls.push_back("first");
    // The new timer is due every frame but sits out the one it was added in, so three frames give
    // it two calls.
    n->schedule([&](float) { calls.push_back("every frame"); }, 0.f, "added");
  }, 0.f, "first");
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "every frame", "every frame"}));
}

TEST_F(SchedulerTest, ATimerMayReplaceItsOwnKeyFromInsideItsCallback) {
  Node* n = onStage();
  int generation = 0;
  std::function<void(float)> fn = [&](float) {
    ++generation;
    // The same key is scheduled again while its one-shot timer is still being called. The new
    // entry must survive the end of the old one.
    n->scheduleOnce(fn, 0.1f, "again");
  };
  n->scheduleOnce(fn, 0.1f, "again");
  frames(60);
  // A wait of 0.1 s takes 6 frames, or 7 if rounding leaves the sum just short. Sixty frames
  // therefore hold between 8 and 10 calls.
  EXPECT_GE(generation, 8);
  EXPECT_LE(generation, 10);
  EXPECT_TRUE(n->isScheduled("again"));
}

TEST_F(SchedulerTest, NodeRemovedFromInsideItsOwnTimerIsFreedSafely) {
  CountedLayer* n = CountedLayer::create(1);
  scene->addChild(n);
  n->schedule([&](float) {
    calls.push_back("bye");
    n->removeFromParent();
  }, 0.f, "leave");
  // This timer is due in the same frame as the one that removes the node, and must not be called
  // any more.
  n->schedule([&](float) { calls.push_back("never"); }, 0.f, "after");
  frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"bye"}));
  EXPECT_EQ(CountedLayer::live, 0);
}

TEST_F(SchedulerTest, NodeRemovedFromInsideItsOwnUpdateIsFreedSafely) {
  struct SelfRemover : CountedLayer {
    int updates = 0;
    void update(float) override {
      ++updates;
      // Nothing of the node is touched after this, since the removal may give up one of the last
      // references to it.
      removeFromParent();
    }
  };
  auto* n = new SelfRemover();
  n->autorelease();
  scene->addChild(n);
  n->scheduleUpdate();
  frames(3);
  EXPECT_EQ(CountedLayer::live, 0);
}

TEST_F(SchedulerTest, ATimerThatOwnsItsNodeLetsGoOfItWhenTheNodeIsRemoved) {
  CountedLayer* n = CountedLayer::create(1);
  scene->addChild(n);
  RefPtr<CountedLayer> owned(n);  // the timer's function keeps the node, as a capture may
  // The scheduler keeps the function and the function keeps the node, so the node can be freed
  // only when its removal drops the timer.
  n->schedule([owned, this](float) { calls.push_back("t"); }, 0.f, "t");
  n->scheduleOnce([n](float) { n->removeFromParent(); }, 0.05f, "leave");
  owned.reset();
  frames(10);
  EXPECT_EQ(CountedLayer::live, 0);
  // The delay of 0.05 s is 3 frames. In the third, this timer still runs before the
  // later-scheduled one that removes the node.
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SchedulerTest, TimersOfANodeOffStageWaitUntilItIsOnStage) {
  Node* n = Node::create();
  // The node is outside the tree, so without this reference the pool would free it at the end of
  // the first frame.
  n->retain();
  n->schedule([&](float) { calls.push_back("t"); }, 0.f, "t");
  frames(5);
  EXPECT_TRUE(calls.empty());
  scene->addChild(n);
  n->release();
  frames(2);
  // The five frames off stage are not made up for: two frames on stage give two calls.
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SchedulerTest, RemovingWithCleanupStopsTimersButWithoutCleanupOnlyPausesThem) {
  Node* kept = onStage();
  kept->retain();
  kept->schedule([&](float) { calls.push_back("kept"); }, 0.f, "k");
  // Without cleanup the timer stays registered but paused, and coming back on stage sets it going
  // again.
  kept->removeFromParent(false);
  frames(2);
  EXPECT_TRUE(calls.empty());
  scene->addChild(kept);
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
  // With cleanup the timer is dropped for good, so adding the node again brings no further call.
  kept->removeFromParent(true);
  scene->addChild(kept);
  kept->release();
  frames(2);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAfterTheTimersOfTheFrame) {
  struct Recorder : Node {
    std::vector<std::string>* out = nullptr;
    std::string name;
    void update(float) override { out->push_back(name); }
  };
  auto make = [&](const std::string& name) {
    auto* r = new Recorder();
    r->autorelease();
    r->out = &calls;
    r->name = name;
    scene->addChild(r);
    return r;
  };
  Recorder* late = make("late");
  Recorder* early = make("early");
  Recorder* plain = make("plain");
  // Lower numbers run first and plain scheduling counts as 0, giving -5, 0, 5. The highest is
  // scheduled first here so that the order of scheduling cannot explain the result.
  director.getScheduler().scheduleUpdate(late, 5);
  director.getScheduler().scheduleUpdate(early, -5);
  plain->scheduleUpdate();
  plain->schedule([&](float) { calls.push_back("timer"); }, 0.f, "t");
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"timer", "early", "plain", "late"}));
}

TEST_F(SchedulerTest, ATreeRemovedWithCleanupLosesEveryCallbackEvenLaterInTheSameFrame) {
  struct Recorder : Node {
    std::vector<std::string>* out = nullptr;
    void update(float) override { out->push_back("update " + getName()); }
  };
  auto make = [&](const std::string& name, Node* parent) {
    auto* r = new Recorder();
    r->autorelease();
    r->out = &calls;
    r->setName(name);
    parent->addChild(r);
    r->schedule([this, name](float) { calls.push_back("timer " + name); }, 0.f, "t");
    return r;
  };
  // The remover's timer runs first and takes the tree away; the bystander is outside it.
  Recorder* tree = nullptr;
  Node* remover = onStage();
  // The tree is captured by reference because it does not exist yet. It must be assigned before
  // the first frame runs.
  remover->schedule([&](float) { tree->removeFromParent(true); }, 0.f, "remove");
  tree = make("root", scene);
  // Keeps the removed tree alive so that it can be put back on stage below.
  tree->retain();
  Recorder* child = make("child", tree);
  Recorder* grandchild = make("grandchild", child);
  Recorder* bystander = make("bystander", scene);
  for (Recorder* r : {tree, child, grandchild, bystander}) r->scheduleUpdate();
  // Leaves a pause on a node deep in the tree, which the cleanup has to clear along with the
  // callbacks.
  director.getScheduler().pauseTarget(grandchild);
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"timer bystander", "update bystander"}));
  // Back on stage nothing of the tree is scheduled any more, the pause is forgotten, and
  // what is scheduled anew runs.
  remover->unschedule("remove");
  calls.clear();
  scene->addChild(tree);
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"timer bystander", "update bystander"}));
  // If the old pause were still in force, this update would stay silent. The node's timer does not
  // come back, because only the update is scheduled anew.
  grandchild->scheduleUpdate();
  calls.clear();
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"timer bystander", "update bystander",
                                             "update grandchild"}));
  tree->release();
}

TEST_F(SchedulerTest, PausedDirectorStopsTimersAndResumeContinuesThem) {
  Node* n = onStage();
  n->schedule([&](float) { calls.push_back("t"); }, 0.f, "t");
  director.pause();
  frames(3);
  EXPECT_TRUE(calls.empty());
  director.resume();
  // The three paused frames are not made up for, so there is just one call.
  frames(1);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SchedulerTest, PausedTargetKeepsItsTimers) {
  Node* n = onStage();
  n->schedule([&](float) { calls.push_back("t"); }, 0.f, "t");
  director.getScheduler().pauseTarget(n);
  frames(2);
  EXPECT_TRUE(calls.empty());
  // A paused timer still counts as scheduled.
  EXPECT_TRUE(n->isScheduled("t"));
  director.getScheduler().resumeTarget(n);
  frames(1);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SchedulerTest, RepeatCountLimitsTheCalls) {
  Node* n = onStage();
  // A repeat count of 2 means two calls after the first, three in all. Without the limit, 60
  // frames at 0.1 s would give at least eight.
  director.getScheduler().schedule(n, "thrice", [&](float) { calls.push_back("r"); }, 0.1f, 2,
                                   0.f);
  frames(60);
  EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
