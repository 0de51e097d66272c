// The activity's way back in: a reward delivered on another thread is handled on the engine
// thread at the start of the next frame, and goes to the match's pending video continue or to
// the coins.

#include <gtest/gtest.h>

#include <thread>

#include "BridgeStage.h"
#include "Classes/GlobalData.h"
#include "Classes/OpJni.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

namespace {

class RewardTest : public BridgeStage {
 protected:
  // Puts a match on screen as the reward looks for it: its layer (41) holding the HUD (39).
  void showMatch() {
    engine::Layer* match = engine::Layer::create();
    match->addChild(engine::Layer::create(), 0, 39);
    engine::Director::instance().getRunningScene()->addChild(match, 0, 41);
  }

  static void deliverFromActivityThread(int amount) {
    std::thread activity(
        [amount] { Java_com_vantrelle_MainActivity_coinsReward(nullptr, nullptr, amount); });
    activity.join();
  }
};

TEST_F(RewardTest, ARewardFromAnotherThreadIsHandledOnTheEngineThreadInTheNextFrame) {
  deliverFromActivityThread(50);
  EXPECT_EQ(OpJni::_coinsReward, 0) << "handled on the activity's thread";

  tickFrame();
  EXPECT_EQ(OpJni::_coinsReward, 50);
}

TEST_F(RewardTest, APendingContinueOfTheShowingMatchIsGrantedInsteadOfCoins) {
  showMatch();
  GlobalData::sharedGlobalData()->setfreeFuhuo(true);
  deliverFromActivityThread(50);
  tickFrame();
  EXPECT_EQ(OpJni::_coinsReward, 0);
  EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());

  // The next video is for coins again.
  OpJni::coinsReward(30);
  EXPECT_EQ(OpJni::_coinsReward, 30);
}

TEST_F(RewardTest, APendingContinueWhoseMatchHasEndedNoLongerSwallowsACoinReward) {
  GlobalData::sharedGlobalData()->setfreeFuhuo(true);
  OpJni::coinsReward(40);
  EXPECT_EQ(OpJni::_coinsReward, 40);
  EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
}

TEST_F(RewardTest, ARewardWithNothingOnStageIsKeptWithoutAScreen) {
  engine::Director::instance().reset();
  OpJni::coinsReward(25);
  EXPECT_EQ(OpJni::_coinsReward, 25);
}

}  // namespace
