// Actions: end states, timing, composition, tags, and nodes removed by their own actions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/ActionManager.h"

using namespace engine;
using coretest::CountedLayer;

namespace {

class ActionTest : public coretest::CoreTest {
 protected:
  // The scene holds the reference that keeps the node alive, so the returned pointer is good only
  // while the node stays in the tree.
  Node* onStage() {
    Node* n = Node::create();
    n->setContentSize(Size(10, 10));
    scene->addChild(n);
    return n;
  }
  // The callback keeps its own copy of the text but a bare pointer to the fixture, so it may run
  // only while the test object lives.
  CallFunc* record(const std::string& what) {
    return CallFunc::create([this, what] { calls.push_back(what); });
  }
  // Holds the texts in the order their callbacks fired; comparing the whole list checks order,
  // number and absence at once.
  std::vector<std::string> calls;
};

struct EndStateCase {
  const char* name;
  // A factory and not a finished action, so that each action is built only when its case runs.
  std::function<Action*()> make;
  // Left null where the node's default state is the right start; the loop tests it before calling.
  std::function<void(Node*)> before;
  std::function<void(Node*)> check;
};

TEST_F(ActionTest, EveryTimedActionEndsExactlyOnItsTarget) {
  // Relative cases start from a state other than the default, so that an absolute result would
  // show: ScaleBy 2 on 1.5 gives 3, and BezierBy from (10, 10) with the last point (300, 0) gives
  // (310, 10). RotateTo 350 from 10 has a short way of -20 degrees, so it ends at -10 and not at
  // 350.
  const EndStateCase cases[] = {
      {"MoveTo", [] { return MoveTo::create(1.f, Vec2(100, -50)); }, nullptr,
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, -50)); }},
      {"MoveBy", [] { return MoveBy::create(1.f, Vec2(5, 7)); },
       [](Node* n) { n->setPosition(10, 10); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(15, 17)); }},
      {"ScaleTo xy", [] { return ScaleTo::create(0.5f, 2.f, 3.f); }, nullptr,
       [](Node* n) { EXPECT_EQ(n->getScaleX(), 2.f); EXPECT_EQ(n->getScaleY(), 3.f); }},
      {"ScaleBy multiplies", [] { return ScaleBy::create(0.5f, 2.f); },
       [](Node* n) { n->setScale(1.5f); },
       [](Node* n) { EXPECT_EQ(n->getScaleX(), 3.f); EXPECT_EQ(n->getScaleY(), 3.f); }},
      {"ScaleBy 1 is a pause", [] { return ScaleBy::create(1.f, 1.f); },
       [](Node* n) { n->setScale(0.8f); },
       [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 0.8f); }},
      {"RotateBy", [] { return RotateBy::create(1.f, 720.f); }, nullptr,
       [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 720.f); }},
      {"RotateTo turns the short way", [] { return RotateTo::create(1.f, 350.f); },
       [](Node* n) { n->setRotation(10.f); },
       [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -10.f); }},
      {"FadeTo", [] { return FadeTo::create(1.f, 50); }, nullptr,
       [](Node* n) { EXPECT_EQ(n->getOpacity(), 50); }},
      {"FadeOut", [] { return FadeOut::create(1.f); }, nullptr,
       [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
      {"FadeIn", [] { return FadeIn::create(1.f); }, [](Node* n) { n->setOpacity(0); },
       [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
      {"BezierTo", [] { return BezierTo::create(1.f, {{0, 300}, {300, 300}, {300, 0}}); },
       nullptr, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(300, 0)); }},
      {"BezierBy", [] { return BezierBy::create(1.f, {{0, 300}, {300, 300}, {300, 0}}); },
       [](Node* n) { n->setPosition(10, 10); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(310, 10)); }},
      {"EaseSineIn", [] { return EaseSineIn::create(MoveTo::create(1.f, Vec2(7, 9))); },
       nullptr, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7, 9)); }},
      {"EaseSineOut", [] { return EaseSineOut::create(MoveTo::create(1.f, Vec2(7, 9))); },
       nullptr, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7, 9)); }},
      {"EaseSineInOut", [] { return EaseSineInOut::create(ScaleTo::create(1.f, 0.f)); },
       nullptr, [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.f); }},
  };
  for (const EndStateCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = onStage();
    if (c.before) c.before(n);
    n->runAction(c.make());
    frames(61);  // the starting step plus one second
    c.check(n);
    // A finished action has to leave the node by itself; nothing here stops it.
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
  }
}

TEST_F(ActionTest, ATimedActionStartsFromItsFirstStepAndLastsItsDuration) {
  Node* n = onStage();
  n->runAction(MoveTo::create(1.f, Vec2(60, 0)));
  // The first frame only starts the action and adds no time, so a duration of d seconds needs 60 *
  // d + 1 frames.
  frames(1);
  EXPECT_EQ(n->getPosition().x, 0.f);
  // Thirty more frames are 0.5 s, half of the way to 60.
  frames(30);
  EXPECT_NEAR(n->getPosition().x, 30.f, 1e-3f);
  // Sixty frames have run but only 59/60 s has counted, so the node is near 59 and the action is
  // still alive. The next frame ends it.
  frames(29);
  EXPECT_LT(n->getPosition().x, 60.f);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1);
  frames(1);
  EXPECT_EQ(n->getPosition().x, 60.f);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, SineEasesBendTheTimeButNotTheEnds) {
  Node* in = onStage();
  Node* out = onStage();
  in->runAction(EaseSineIn::create(MoveTo::create(1.f, Vec2(100, 0))));
  out->runAction(EaseSineOut::create(MoveTo::create(1.f, Vec2(100, 0))));
  // One starting frame and 30 more make half the duration. There the ease in stands at 100 * (1 -
  // cos 45°), about 29.3, and the ease out at 100 * sin 45°, about 70.7; a plain move would show
  // 50 for both.
  frames(31);
  EXPECT_NEAR(in->getPositionX(), 100.f * (1.f - std::cos(0.5f * 1.5707963f)), 0.01f);
  EXPECT_NEAR(out->getPositionX(), 100.f * std::sin(0.5f * 1.5707963f), 0.01f);
}

TEST_F(ActionTest, SequenceRunsItsPartsInOrderAndInstantPartsWhenTheirTimeComes) {
  Node* n = onStage();
  n->runAction(Sequence::create(record("start"), MoveBy::create(0.5f, Vec2(10, 0)),
                                record("moved"), DelayTime::create(0.5f), record("end")));
  // An instant part at the head of the sequence fires already in the starting frame.
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  // The move ends after these 0.5 s, and the instant part behind it fires in that same frame, not
  // one later.
  frames(30);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "moved"}));
  EXPECT_EQ(n->getPositionX(), 10.f);
  frames(30);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "moved", "end"}));
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, TaggedSequenceIsFoundByTagAndStopsByTag) {
  Node* n = onStage();
  Action* scripted = Sequence::create(MoveTo::create(0.5f, Vec2(50, 0)), record("arrived"));
  // The tag belongs to the sequence as a whole; its parts are not tagged, so stopping by tag ends
  // the move and the callback together.
  scripted->setTag(999999);
  n->runAction(scripted);
  Action* other = RotateBy::create(2.f, 90.f);
  other->setTag(3);
  n->runAction(other);
  frames(10);
  EXPECT_EQ(n->getActionByTag(999999), scripted);
  EXPECT_EQ(n->getActionByTag(3), other);
  EXPECT_EQ(n->getActionByTag(4), nullptr);
  n->stopActionByTag(999999);
  EXPECT_EQ(n->getActionByTag(999999), nullptr);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1);
  // Seventy frames in all would have carried the move past its 0.5 s, so the missing callback
  // shows a real stop. The 2 s rotation needs 121 frames and is still running.
  frames(60);
  EXPECT_TRUE(calls.empty());
  EXPECT_LT(n->getPositionX(), 50.f);
  EXPECT_EQ(n->getActionByTag(3), other);
}

TEST_F(ActionTest, StopByTagStopsOnlyTheFirstActionWithThatTag) {
  Node* n = onStage();
  // Both sequences carry tag 7 and would finish within the 20 frames, so exactly one "done" means
  // that one was stopped and the other left alone.
  for (int i = 0; i < 2; ++i) {
    Action* a = Sequence::create(DelayTime::create(0.1f), record("done"));
    a->setTag(7);
    n->runAction(a);
  }
  n->stopActionByTag(7);
  frames(20);
  EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
}

TEST_F(ActionTest, ActionStoppedFromInsideItsOwnCallbackDoesNothingMore) {
  Node* n = onStage();
  // The stop comes while the sequence is in the middle of its own step. The next part is instant
  // and would run in that same step, so the step has to notice the stop before it goes on.
  Action* seq = Sequence::create(CallFunc::create([&] { n->stopActionByTag(5); }),
                                 record("same frame"), DelayTime::create(0.1f), record("later"));
  seq->setTag(5);
  n->runAction(seq);
  frames(20);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, RemoveSelfInsideASequenceFreesTheNodeWithoutCrashing) {
  // The node dies during the frames below, so the pointer must not be used after them; the checks
  // look at the live count and the scene instead.
  CountedLayer* n = CountedLayer::create(1);
  scene->addChild(n);
  // "after removal" is instant and would follow the removal in the same step, while "never" would
  // need another second. Neither may run once the node has left the tree.
  n->runAction(Sequence::create(DelayTime::create(0.1f), record("before"), RemoveSelf::create(),
                                record("after removal"), DelayTime::create(1.f), record("never")));
  frames(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
  EXPECT_EQ(CountedLayer::live, 0);
  EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(ActionTest, NodeRemovedByItsOwnCallFuncIsFreedAfterTheStep) {
  CountedLayer* n = CountedLayer::create(1);
  scene->addChild(n);
  // This form of callback is handed the node the action runs on, so nothing needs to be captured.
  n->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([](Node* self) {
                                  self->removeFromParent();
                                })));
  // A second, endless action on the same node makes sure that the removal also ends actions other
  // than the one that asked for it.
  n->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
  frames(10);
  EXPECT_EQ(CountedLayer::live, 0);
}

TEST_F(ActionTest, ACallBackThatOwnsItsNodeLetsGoOfItWhenStopped) {
  CountedLayer* n = CountedLayer::create(1);
  scene->addChild(n);
  // The callback's copy of this pointer closes a ring: the node's action holds the callback, and
  // the callback holds the node. Only stopping the action breaks it.
  RefPtr<CountedLayer> owned(n);
  n->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(0.02f), CallFunc::create([owned] { owned->setTag(2); }))));
  // Drops the test's own reference, so that only the scene and the callback still keep the node.
  owned.reset();
  frames(5);
  // The pointer is still good here, since the scene and the callback hold the node. Leaving the
  // scene has to stop the action, which frees the callback and with it the last reference.
  n->removeFromParent();
  frames(1);
  EXPECT_EQ(CountedLayer::live, 0);
}

TEST_F(ActionTest, SpawnRunsItsPartsTogetherAndLastsAsLongAsTheLongest) {
  Node* n = onStage();
  n->runAction(Sequence::create(
      Spawn::create(MoveTo::create(0.5f, Vec2(10, 0)), FadeTo::create(1.f, 0), record("spawned")),
      record("after spawn")));
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"spawned"}));
  // At 0.5 s the move is over but the fade is only half done, so "after spawn" must wait for the
  // longer part.
  frames(30);
  EXPECT_EQ(n->getPositionX(), 10.f);
  EXPECT_GT(n->getOpacity(), 0);
  frames(30);
  EXPECT_EQ(n->getOpacity(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"spawned", "after spawn"}));
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
  Node* n = onStage();
  // Three rounds of 0.1 s fit well into 60 frames. Each round moves on from where the last one
  // ended, hence 3 and not 1.
  n->runAction(Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), record("r")), 3));
  frames(60);
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_FLOAT_EQ(n->getPositionX(), 3.f);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingUntilStopped) {
  Node* n = onStage();
  Action* forever = n->runAction(
      RepeatForever::create(Sequence::create(DelayTime::create(0.25f), record("beat"))));
  // One second holds four beats of 0.25 s, the last of them falling on the 61st frame.
  frames(61);
  EXPECT_EQ(calls.size(), 4u);
  // runAction gave back the action, which serves here as the handle to stop it without a tag.
  n->stopAction(forever);
  frames(60);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ActionTest, ShowAndHideSetVisibility) {
  Node* n = onStage();
  n->runAction(Sequence::create(Hide::create(), record("hidden")));
  frames(1);
  EXPECT_FALSE(n->isVisible());
  n->runAction(Show::create());
  frames(1);
  EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionTest, ActionsOfANodeOffStageDoNotAdvance) {
  Node* n = Node::create();
  // A new node without a parent is held only by the release pool and would be freed after the
  // first frame. This reference bridges the time until the scene takes it.
  n->retain();
  n->runAction(MoveTo::create(0.1f, Vec2(10, 0)));
  frames(20);
  EXPECT_EQ(n->getPositionX(), 0.f);
  scene->addChild(n);
  // Comes after addChild, when the scene already holds the node; the other way round could free it
  // first.
  n->release();
  // The move needs 7 frames on stage. That it gets there from 0 now shows that the time off stage
  // was not counted.
  frames(20);
  EXPECT_EQ(n->getPositionX(), 10.f);
}

TEST_F(ActionTest, PausedNodeHoldsItsActionsAndTimersUntilResumed) {
  Node* n = onStage();
  n->runAction(MoveTo::create(0.5f, Vec2(30, 0)));
  n->schedule([&](float) { calls.push_back("timer"); }, 0.f, "t");
  // The starting frame and 15 more are 0.25 s, so the pause catches the move halfway.
  frames(16);
  n->pauseSchedulerAndActions();
  n->runAction(RotateBy::create(0.1f, 90.f));  // started while paused: waits as well
  float x = n->getPositionX();
  size_t timerCalls = calls.size();
  // Long enough for the move and the rotation to finish if either were still advancing.
  frames(60);
  EXPECT_EQ(n->getPositionX(), x);
  EXPECT_EQ(n->getRotation(), 0.f);
  EXPECT_EQ(calls.size(), timerCalls);
  n->resumeSchedulerAndActions();
  frames(60);
  EXPECT_EQ(n->getPositionX(), 30.f);
  EXPECT_EQ(n->getRotation(), 90.f);
  EXPECT_GT(calls.size(), timerCalls);
}

TEST_F(ActionTest, ActionStartedFromACallbackWaitsForTheNextFrame) {
  Node* n = onStage();
  // The inner action is added while the node's actions are being stepped. It must not join the
  // round under way, or a callback that restarts itself could keep one frame going for ever.
  n->runAction(CallFunc::create([&] { n->runAction(record("chained")); }));
  frames(1);
  EXPECT_TRUE(calls.empty());
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"chained"}));
}

TEST_F(ActionTest, CloneRunsTheSameActionOnAnotherNode) {
  Node* a = onStage();
  Node* b = onStage();
  Action* move = Sequence::create(MoveBy::create(0.2f, Vec2(4, 0)), ScaleTo::create(0.1f, 2.f));
  a->runAction(move);
  // The clone must have its own state: both nodes run at the same time, and each has to get the
  // full move and scale.
  b->runAction(move->clone());
  frames(30);
  EXPECT_EQ(a->getPositionX(), 4.f);
  EXPECT_EQ(b->getPositionX(), 4.f);
  EXPECT_EQ(b->getScaleX(), 2.f);
}

}  // namespace
