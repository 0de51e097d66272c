#pragma once
// The coin reward screen after a rewarded video: 0.5 s after it enters it credits the reward
// (OpJni::_coinsReward) on the match or the menu and shows it with a little animation; 4.5 s
// after entering it goes away. It swallows every touch while it is up.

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

  static getFreeCoinLayer* create();
  void onEnter() override;
  bool onTouchBegan(engine::Touch* touch) override;

  /// The label that shows ":<reward>" once the reward is shown, else nullptr.
  engine::LabelAtlas* getRewardLabel() const { return rewardLabel; }

 protected:
  getFreeCoinLayer() = default;
  bool init();

 private:
  void creditAndShow();
  static void credit(int reward);
  void show(int reward);

  engine::LabelAtlas* rewardLabel = nullptr;
};
