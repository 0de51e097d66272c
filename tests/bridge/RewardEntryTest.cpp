// The activity's way back in: a reward delivered on another thread is handed to the engine
// thread and handled at the start of the next frame, never on the caller's thread.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "OpJni.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

class RewardEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director& director = engine::Director::instance();
    director.reset();
    director.setView(std::make_unique<engine::View>(engine::Size(720, 1280)));
    director.runWithScene(engine::Scene::create());
    OpJni::_coinsReward = 0;
  }
  void TearDown() override { engine::Director::instance().reset(); }
};

TEST_F(RewardEntryTest, ARewardFromAnotherThreadIsHandledInTheNextFrame) {
  std::thread activityThread(
      [] { Java_com_vantrelle_MainActivity_coinsReward(nullptr, nullptr, 50); });
  activityThread.join();
  EXPECT_EQ(OpJni::_coinsReward, 0) << "handled on the activity's thread";

  engine::Director::instance().tick(kFrame);
  EXPECT_EQ(OpJni::_coinsReward, 50);
}

}  // namespace
