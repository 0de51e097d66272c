#pragma once
// The coin reward screen after a rewarded video. The coins are credited by `credit` the moment
// the reward reaches the engine thread (OpJni::coinsReward); the screen only shows the amount
// (OpJni::_coinsReward when it was made) 0.5 s after it enters, with a little animation, and goes
// away 4.5 s after entering. It swallows every touch while it is up.

#include "engine/core/Layer.h"

namespace engine {
class LabelAtlas;
}

class getFreeCoinLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 10000;
  static constexpr int kTouchPriority = -128;
  static constexpr const char* kArmatureFile = "coin/coin.ExportJson";
  static constexpr const char* kPanelPicture = "UI/coins_reward/coins_reward_bottom.png";
  static constexpr const char* kCoinsPicture = "UI/coins_reward/coins.png";
  static constexpr const char* kDigitFont = "UI/coins_reward/coins_font.png";
  static constexpr int kMenuLayerTag = 42;
  static constexpr int kFreeCoinsOfferTag = 35;

  /// A screen showing the reward held in OpJni::_coinsReward now.
  static getFreeCoinLayer* create();
  /// Adds `reward` coins to the player's, whatever screen is up, and refreshes the coins the
  /// match or the menu shows.
  static void credit(int reward);
  void onEnter() override;
  bool onTouchBegan(engine::Touch* touch) override;

  /// The label that shows ":<reward>" once the reward is shown, else nullptr.
  engine::LabelAtlas* getRewardLabel() const { return rewardLabel; }

 protected:
  getFreeCoinLayer() = default;
  bool init();

 private:
  void show(int reward);

  int reward = 0;
  engine::LabelAtlas* rewardLabel = nullptr;
};
