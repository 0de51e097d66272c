// The director's frame: scene replacement, pause, animation, posted work, the release pool,
// and the design resolution policies.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "CoreFixture.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/View.h"

using namespace engine;
using coretest::CountedLayer;

namespace {

/// A scene that notes when it enters and leaves the stage.
class NotingScene : public Scene {
 public:
  // The scene keeps only a bare pointer to the log, so the log must outlive it. The result is
  // autoreleased and needs a holder before the frame ends.
  static NotingScene* create(std::vector<std::string>* log, std::string name) {
    auto* s = new NotingScene();
    s->log_ = log;
    s->name_ = std::move(name);
    s->autorelease();
    return s;
  }
  // The base class goes first on entering and last on leaving, so both notes are written while the
  // scene is on stage.
  void onEnter() override {
    Scene::onEnter();
    log_->push_back(name_ + " enter");
  }
  void onExit() override {
    log_->push_back(name_ + " exit");
    Scene::onExit();
  }

 private:
  std::vector<std::string>* log_ = nullptr;
  std::string name_;
};

class DirectorTest : public coretest::CoreTest {
 protected:
  std::vector<std::string> log;  // outlives the scenes, which the fixture ends in TearDown
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheEndOfTheFrame) {
  // The fixture has already started a scene of its own. Resetting lets this test run its first
  // scene directly, after which the renderer is installed afresh.
  director.reset();
  director.setRenderer(&renderer);
  NotingScene* first = NotingScene::create(&log, "first");
  first->addChild(CountedLayer::create(1));
  director.runWithScene(first);
  NotingScene* second = NotingScene::create(&log, "second");
  second->addChild(CountedLayer::create(2));
  bool sawFirstStillRunning = false;
  first->scheduleOnce([&](float) {
    director.replaceScene(second);
    // Taken inside the callback, right after the request, to show that asking alone does not swap
    // the scenes.
    sawFirstStillRunning = director.getRunningScene() == first;
    log.push_back("replace asked");
  }, 0.f, "go");
  frames(1);
  EXPECT_TRUE(sawFirstStillRunning);
  EXPECT_EQ(renderer.fillIds(), (std::vector<int>{1}));  // this frame still drew the old scene
  // The old scene leaves before the new one enters, and both happen after the timer that asked for
  // the swap has returned.
  EXPECT_EQ(log, (std::vector<std::string>{"first enter", "replace asked", "first exit",
                                           "second enter"}));
  EXPECT_EQ(director.getRunningScene(), second);
  frames(1);
  EXPECT_EQ(renderer.fillIds(), (std::vector<int>{2}));
  EXPECT_EQ(CountedLayer::live, 1);  // the old scene and its layer are gone
}

/// A node that notes its destruction, and whether its children were still alive then.
class DyingNode : public Node {
 public:
  static DyingNode* create(std::vector<std::string>* log, std::string name) {
    auto* n = new DyingNode();
    n->log_ = log;
    n->name_ = std::move(name);
    n->autorelease();
    return n;
  }
  // Writes to the log from the destructor, so the log must outlive each of these nodes, however
  // late it is released.
  ~DyingNode() override { log_->push_back(name_); }

 private:
  std::vector<std::string>* log_ = nullptr;
  std::string name_;
};

TEST_F(DirectorTest, AReplacedSceneGoesOverTheNextFramesParentsBeforeChildren) {
  director.reset();
  director.setRenderer(&renderer);
  Scene* first = Scene::create();
  DyingNode* field = DyingNode::create(&log, "field");
  first->addChild(field);
  // Declared outside the loop because it is later the number of destroyed bubbles to expect.
  int bubbles = 0;
  bool bubbleTimerRan = false;
  // More nodes than one frame releases.
  for (; bubbles < Director::kRetiredNodesPerFrame * 2; ++bubbles) {
    DyingNode* bubble = DyingNode::create(&log, "bubble");
    bubble->schedule([&](float) { bubbleTimerRan = true; }, 0.f, "tick");
    field->addChild(bubble);
  }
  // Kept by something outside the scene: it must come through whole.
  DyingNode* kept = DyingNode::create(&log, "kept");
  kept->addChild(DyingNode::create(&log, "kept child"));
  // The test's own reference, given back by release() at the end. It must outlast the old scene's
  // teardown, since it is what spares this subtree.
  kept->retain();
  first->addChild(kept);
  director.runWithScene(first);
  frames(1);
  director.replaceScene(Scene::create());
  frames(1);
  // In the frame of the swap the old timers may still run before the scenes change. Clearing the
  // flag afterwards makes it tell only of later frames.
  bubbleTimerRan = false;
  EXPECT_TRUE(log.empty()) << "nothing is released in the frame of the swap";
  frames(1);
  EXPECT_FALSE(bubbleTimerRan) << "the old scene's timers ended with the swap";
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "field") << "a parent goes before its children";
  // There are twice as many bubbles as one frame may release, so the log cannot hold them all yet.
  EXPECT_LT(log.size(), size_t(bubbles)) << "a large tree goes over several frames";
  // Two frames' worth of bubbles and a few other nodes fit into these four frames along with the
  // one before.
  frames(4);
  EXPECT_EQ(std::count(log.begin(), log.end(), "bubble"), bubbles);
  EXPECT_EQ(director.retiredNodeCount(), 0);
  // The kept node has lost its parent but neither its life nor its child: taking the old tree
  // apart stops at a node that something else holds.
  EXPECT_EQ(kept->getChildrenCount(), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "kept"), 0);
  // Gives back the last reference, so the kept node and its child die here, while the log still
  // exists.
  kept->release();
}

TEST_F(DirectorTest, ReplaceSceneBetweenFramesWaitsForTheEndOfTheNextFrame) {
  Scene* next = Scene::create();
  director.replaceScene(next);
  EXPECT_EQ(director.getRunningScene(), scene);
  frames(1);
  EXPECT_EQ(director.getRunningScene(), next);
}

TEST_F(DirectorTest, TheLastReplacementAskedForInAFrameWins) {
  RefPtr<Scene> a = Scene::create();  // kept, to look at it after the frame
  Scene* b = Scene::create();
  director.replaceScene(a.get());
  director.replaceScene(b);
  frames(1);
  EXPECT_EQ(director.getRunningScene(), b);
  // The dropped scene never came on stage; the later request simply took its place.
  EXPECT_FALSE(a->isRunning());
}

TEST_F(DirectorTest, PauseStopsTimeButTheSceneIsStillDrawn) {
  CountedLayer* l = CountedLayer::create(3);
  scene->addChild(l);
  l->runAction(MoveBy::create(1.f, Vec2(60, 0)));
  // The starting frame and 10 more move the layer by about 10 of its 60 points, so it is well
  // under way when the pause comes.
  frames(11);
  float x = l->getPositionX();
  director.pause();
  frames(30);
  EXPECT_EQ(l->getPositionX(), x);
  // The recorder clears its list at the start of each drawn frame, so exactly one fill shows a
  // fresh drawing during the pause.
  EXPECT_EQ(renderer.fillIds(), (std::vector<int>{3}));
  director.resume();
  frames(1);
  EXPECT_GT(l->getPositionX(), x);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
  director.stopAnimation();
  int ran = 0;
  director.runOnEngineThread([&] { ++ran; });
  frames(5);
  // The ticks are dropped whole: the frame count stays put and the posted work waits in its queue,
  // to run once on the first frame after the restart.
  EXPECT_EQ(director.getFrameCount(), 0u);
  EXPECT_EQ(ran, 0);
  director.startAnimation();
  frames(1);
  EXPECT_EQ(director.getFrameCount(), 1u);
  EXPECT_EQ(ran, 1);
}

TEST_F(DirectorTest, WorkPostedFromOtherThreadsRunsInOrderAtTheStartOfTheNextFrame) {
  // Needs no lock, because the worker threads only post; the closures that write to it run on the
  // engine thread.
  std::vector<int> order;
  Node* n = Node::create();
  scene->addChild(n);
  n->scheduleOnce([&](float) { order.push_back(-1); }, 0.f, "timer");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // The thread's number is captured by value, since the loop variable has moved on by the time
      // the work runs.
      for (int i = 0; i < 50; ++i) director.runOnEngineThread([&order, t] { order.push_back(t); });
    });
  }
  // Joining first puts all 4 * 50 = 200 entries into the queue ahead of the next one, which
  // therefore lands at index 200. The threads may interleave in any way, so only the number of
  // their entries is checked.
  for (std::thread& t : threads) t.join();
  director.runOnEngineThread([&] {
    order.push_back(100);
    // Work posted by posted work has to wait a frame, or a closure that posts itself again would
    // never let the frame end. That is why the size is 202 and not 203 after the first frame.
    director.runOnEngineThread([&] { order.push_back(200); });  // next frame
  });
  frames(1);
  ASSERT_EQ(order.size(), 202u);
  EXPECT_EQ(order[200], 100);
  EXPECT_EQ(order[201], -1);  // timers come after the posted work
  frames(1);
  EXPECT_EQ(order.back(), 200);
}

TEST_F(DirectorTest, ObjectsNobodyKeepsAreFreedAfterEveryFrame) {
  // The result is dropped at once, so only the release pool holds the layer until the frame ends.
  director.runOnEngineThread([] { CountedLayer::create(1); });
  frames(1);
  EXPECT_EQ(CountedLayer::live, 0);
}

TEST_F(DirectorTest, WindowSizeFollowsTheInstalledView) {
  EXPECT_EQ(director.getWinSize(), Size(720, 1280));
  // A fixed width of 720 on 1080 pixels gives a scale of 1.5, so the 2400 pixels of height become
  // 1600 design points.
  auto view = std::make_unique<View>(Size(1080, 2400));
  view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
  director.setView(std::move(view));
  EXPECT_EQ(director.getWinSize(), Size(720, 1600));
  EXPECT_EQ(director.getVisibleSize(), Size(720, 1600));
  EXPECT_EQ(director.getVisibleOrigin(), Vec2(0, 0));
}

struct PolicyCase {
  Size frame;
  ResolutionPolicy policy;
  Size expected;
};

TEST(ViewTest, FixedPoliciesGrowTheDesignSizeAlongTheFreeAxis) {
  // The fixed axis sets the scale and the other one is derived from it: 1200x1920 with a fixed
  // height scales by 1920 / 1280 = 1.5, so the width becomes 1200 / 1.5 = 800 and not the 720
  // asked for.
  const PolicyCase cases[] = {
      {{720, 1280}, ResolutionPolicy::FixedWidth, {720, 1280}},
      {{800, 1280}, ResolutionPolicy::FixedHeight, {800, 1280}},  // exactly 1.6
      {{1080, 1920}, ResolutionPolicy::FixedWidth, {720, 1280}},
      {{1080, 2400}, ResolutionPolicy::FixedWidth, {720, 1600}},
      {{1200, 1920}, ResolutionPolicy::FixedHeight, {800, 1280}},
      {{720, 1280}, ResolutionPolicy::FixedHeight, {720, 1280}},
  };
  for (const PolicyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
    View view(c.frame);
    EXPECT_EQ(view.getVisibleSize(), c.frame);  // no design resolution yet: the frame itself
    view.setDesignResolutionSize(720, 1280, c.policy);
    EXPECT_EQ(view.getDesignSize(), c.expected);
    EXPECT_EQ(view.getVisibleSize(), c.expected);
    EXPECT_EQ(view.getVisibleOrigin(), Vec2(0, 0));
    // The scale is frame pixels per design point, and it is the same on both axes for each of
    // these cases.
    EXPECT_FLOAT_EQ(view.getScaleX(), c.frame.width / c.expected.width);
    EXPECT_FLOAT_EQ(view.getScaleY(), c.frame.height / c.expected.height);
  }
}

TEST(ViewTest, ScreenPixelsMapToDesignPointsWithYUp) {
  View view(Size(1080, 1920));
  view.setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
  // Screen y counts down from the top and design y up from the bottom, so the top pixel row maps
  // to 1280; x is 540 / 1.5 = 360.
  Vec2 p = view.screenToDesign(Vec2(540, 0));
  EXPECT_FLOAT_EQ(p.x, 360.f);
  EXPECT_FLOAT_EQ(p.y, 1280.f);
  p = view.screenToDesign(Vec2(0, 1920));
  EXPECT_FLOAT_EQ(p.y, 0.f);
}

TEST(ViewTest, ResizingTheFrameKeepsThePolicy) {
  View view(Size(1080, 1920));
  view.setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedHeight);
  // The design size is worked out again from the 720x1280 first asked for: the scale is 1.5 and
  // the width 1200 / 1.5 = 800.
  view.setFrameSize(Size(1200, 1920));
  EXPECT_EQ(view.getDesignSize(), Size(800, 1280));
  view.setFrameSize(Size(0, 0));  // a minimised window must not divide by zero
  EXPECT_EQ(view.getDesignSize(), Size(0, 0));
}

}  // namespace
