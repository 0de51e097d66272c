/*
 * Checks the desktop script in two stages. The first tests only parse text and look at the steps
 * or the error. The ScriptStage tests then run a parsed script against the Director, frame by
 * frame, and compare the touches its input observer records with the frames and points expected.
 * The Director is a single shared instance, so it is reset after each of those tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/DesktopScript.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

TEST(DesktopScript, StepsComeInFrameOrderAndATapLiftsOnTheNextFrame) {
  DesktopScript script;
  std::string error;
  ASSERT_TRUE(script.parse("# to the map\n\n30 tap 360 560\n40 press 1 2\n40 move 3 4\n"
                           "41 release 3 4\n50 back\n60 screenshot a.png\n",
                           error))
      << error;
  const auto& s = script.steps();
  // Six command lines give seven steps, because the tap becomes a press at 30 and a release at 31;
  // the comment and the blank line give none.
  ASSERT_EQ(s.size(), 7u);
  EXPECT_EQ(s[0].frame, 30);
  EXPECT_EQ(s[0].kind, ScriptStep::Kind::Press);
  EXPECT_EQ(s[1].frame, 31);
  EXPECT_EQ(s[1].kind, ScriptStep::Kind::Release);
  EXPECT_EQ(s[1].point, engine::Vec2(360, 560));
  EXPECT_EQ(s[3].kind, ScriptStep::Kind::Move);
  EXPECT_EQ(s[5].kind, ScriptStep::Kind::Back);
  EXPECT_EQ(s[6].path, "a.png");
  // One past the last step's frame: 60 + 1.
  EXPECT_EQ(script.length(), 61);
}

TEST(DesktopScript, AMalformedLineIsRefusedWithItsNumber) {
  // The fourth text is well formed line by line and is refused only because its frames go back
  // from 20 to 10.
  const char* bad[] = {"x tap 1 2", "10 tap 1", "10 jump",      "20 back\n10 back",
                       "5 screenshot", "5 tap @", "5 tap @x1", "5 wait"};
  for (const char* text : bad) {
    DesktopScript script;
    std::string error;
    EXPECT_FALSE(script.parse(text, error)) << text;
    EXPECT_NE(error.find("script line "), std::string::npos) << text;
  }
}

// A stage with no view: frames run their input and timers, and the test sees every touch.
class ScriptStage : public ::testing::Test {
 protected:
  struct Input {
    int frame;
    engine::Director::InputKind kind;
    engine::Vec2 at;
  };
  void SetUp() override {
    engine::Director& d = engine::Director::instance();
    scene = engine::Scene::create();
    d.runWithScene(scene);
    d.setInputObserver([this](engine::Director::InputKind kind, int, engine::Vec2 at) {
      inputs.push_back({frame, kind, at});
    });
  }
  void TearDown() override { engine::Director::instance().reset(); }
  // `frames` is the frame to stop before, not a number to add: `frame` lives in the fixture, so
  // play(script, 39) followed by play(script, 49) runs 0 to 38 and then 39 to 48.
  void play(DesktopScript& script, int frames) {
    for (; frame < frames; ++frame) {
      // The node joins the scene before the script runs, so a wait can be met on this very frame.
      if (frame == addTagged99At) {
        engine::Node* node = engine::Node::create();
        node->setTag(99);
        scene->addChild(node);
      }
      script.runFrame(frame);
      engine::Director::instance().tick(1.f / 60.f);
    }
  }
  engine::Scene* scene = nullptr;
  std::vector<Input> inputs;
  int frame = 0;
  int addTagged99At = -1;
};

TEST_F(ScriptStage, ATapOnATagLandsOnTheCentreOfTheVisibleNode) {
  // A hidden node with the same tag is added first, so a search that ignored visibility would find
  // it before the target.
  engine::Node* hidden = engine::Node::create();
  hidden->setTag(77);
  hidden->setVisible(false);
  scene->addChild(hidden);
  engine::Node* holder = engine::Node::create();
  holder->setPosition(engine::Vec2(100, 200));
  scene->addChild(holder);
  engine::Node* target = engine::Node::create();
  target->setTag(77);
  target->setPosition(engine::Vec2(10, 20));
  target->setContentSize(engine::Size(40, 60));
  holder->addChild(target);

  DesktopScript script;
  std::string error;
  ASSERT_TRUE(script.parse("2 tap @77\n4 tap @78\n", error)) << error;
  play(script, 8);
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].kind, engine::Director::InputKind::Began);
  EXPECT_EQ(inputs[0].frame, 2);
  // Holder, offset and half the size add up: 100 + 10 + 40 / 2 = 130 and 200 + 20 + 60 / 2 = 250.
  EXPECT_EQ(inputs[0].at, engine::Vec2(130, 250));
  EXPECT_EQ(inputs[1].kind, engine::Director::InputKind::Ended);
  EXPECT_EQ(inputs[1].at, engine::Vec2(130, 250));
  // Nothing tagged 78 is on stage: neither the press nor its lift is sent, and it is counted.
  EXPECT_EQ(script.missedTargets(), 1);
  EXPECT_TRUE(script.finished());
}

TEST_F(ScriptStage, AWaitHoldsTheLaterStepsUntilItsNodeComesAndShiftsThem) {
  DesktopScript script;
  std::string error;
  ASSERT_TRUE(script.parse("1 tap 5 5\n10 wait 99\n15 press 1 2\n20 end\n", error)) << error;
  EXPECT_TRUE(script.waits());
  // The wait is written for frame 10 and met at 40, so later steps move by 30: the press from 15
  // to 45, the end from 20 to 50.
  addTagged99At = 40;
  play(script, 39);
  ASSERT_NE(script.pendingWait(), nullptr);
  EXPECT_EQ(script.pendingWait()->tag, 99);
  EXPECT_EQ(script.pendingWait()->line, 2);
  EXPECT_EQ(inputs.size(), 2u);  // only the tap before the wait
  // Stops after frame 48, two short of the shifted end.
  play(script, 49);
  EXPECT_FALSE(script.ended());
  play(script, 60);
  EXPECT_EQ(script.pendingWait(), nullptr);
  EXPECT_TRUE(script.ended());  // at frame 50, shifted as the steps before it
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(inputs.size(), 3u);
  EXPECT_EQ(inputs[2].frame, 45);  // 5 frames after the node came, as written
  EXPECT_EQ(inputs[2].at, engine::Vec2(1, 2));
}

}  // namespace
