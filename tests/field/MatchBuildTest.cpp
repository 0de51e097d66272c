// The loading screen builds a match a step a frame while another scene is on the stage. Built
// so, a match must be the match built at once: the same nodes, the same bodies in the same
// order (the physics of a field depends on the order its bodies were made in), and after its
// opening scroll and its launcher the same world to the last bit.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubble.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "MatchFixture.h"
#include "engine/base/Ref.h"
#include "engine/base/StepList.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

class MatchBuildTest : public fieldtest::MatchTest {
 protected:
  // Frames after the match enters the stage: the opening scroll is over and the launcher made.
  static constexpr int kFrames = 300;

  static void describeTree(const engine::Node* n, std::string& out) {
    char line[160];
    std::snprintf(line, sizeof line, "%s tag %d z %d %s at %.9g %.9g (%zu)\n",
                  typeid(*n).name(), n->getTag(), n->getZOrder(),
                  n->isVisible() ? "shown" : "hidden", n->getPositionX(), n->getPositionY(),
                  n->getChildren().size());
    out += line;
    for (const engine::Node* child : n->getChildren()) describeTree(child, out);
  }

  std::string describeMatch() const {
    std::string out;
    describeTree(engine::Director::instance().getRunningScene(), out);
    b2World* world = field()->getWorld();
    char line[200];
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
      std::snprintf(line, sizeof line, "body %d at %.9g %.9g turned %.9g moving %.9g %.9g\n",
                    static_cast<int>(b->GetType()), b->GetPosition().x, b->GetPosition().y,
                    b->GetAngle(), b->GetLinearVelocity().x, b->GetLinearVelocity().y);
      out += line;
    }
    out += "joints " + std::to_string(world->GetJointCount()) + "\n";
    for (int row = 0; row < atlasMapLayer::kRows; ++row)
      for (int col = 0; col < atlasMapLayer::kCols; ++col)
        if (const GameBubble* b = field()->bubbleGrid[row][col])
          out += std::to_string(row) + "," + std::to_string(col) + " " + b->bubbleData.key + "\n";
    return out;
  }

  // Both matches replace an empty scene, in a frame that ends with the swap (as the loading
  // screen's last frame does), and play the same frames after it with the same random numbers.
  void showEmptyScene() {
    engine::Director::instance().replaceScene(engine::Scene::create());
    ticks(1);
  }
  std::string play(engine::Scene* match) {
    srand48(5);
    engine::Director::instance().replaceScene(match);
    ticks(1 + kFrames);
    return describeMatch();
  }

  std::string playBuiltAtOnce(int level) {
    UserData::sharedUserData()->setCurrentLevel(level);
    showEmptyScene();
    return play(BubbleGameScene::scene());
  }

  std::string playBuiltInSteps(int level) {
    UserData::sharedUserData()->setCurrentLevel(level);
    showEmptyScene();
    engine::StepList steps;
    BubbleGameScene* layer = nullptr;
    engine::RefPtr<engine::Scene> match(BubbleGameScene::scene(steps, layer));
    while (steps.runNext()) ticks(1);
    layer->start();
    return play(match.get());
  }
};

TEST_F(MatchBuildTest, AMatchBuiltAStepAFramePlaysAsTheMatchBuiltAtOnce) {
  for (int level : {1, 45, 60}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string atOnce = playBuiltAtOnce(level);
    const std::string inSteps = playBuiltInSteps(level);
    ASSERT_TRUE(field()->fieldReady);
    EXPECT_EQ(inSteps, atOnce);
  }
}

// A loading screen that goes before its last tick (the game closing, a test replacing it)
// drops the match half built: the steps left hold what they would have attached, and the
// playfield holds the world, so that everything goes with them (the sanitizer build checks
// that nothing is left or freed twice).
TEST_F(MatchBuildTest, AMatchDroppedHalfBuiltLeavesNothingBehind) {
  UserData::sharedUserData()->setCurrentLevel(60);
  showEmptyScene();
  std::size_t total = 0;
  {
    engine::StepList steps;
    BubbleGameScene* layer = nullptr;
    engine::RefPtr<engine::Scene> match(BubbleGameScene::scene(steps, layer));
    while (steps.runNext()) ++total;
  }
  ASSERT_GT(total, 10u);
  for (std::size_t built : {std::size_t{0}, std::size_t{1}, total / 2, total - 1}) {
    SCOPED_TRACE("steps run: " + std::to_string(built));
    engine::StepList steps;
    BubbleGameScene* layer = nullptr;
    engine::RefPtr<engine::Scene> match(BubbleGameScene::scene(steps, layer));
    for (std::size_t i = 0; i < built; ++i) {
      ASSERT_TRUE(steps.runNext());
      ticks(1);
    }
    match.reset();
    steps = engine::StepList();
    ticks(1);
  }
  ticks(1);
  // The next match is built and plays as ever.
  playBuiltInSteps(1);
  EXPECT_TRUE(field()->fieldReady);
}

}  // namespace
