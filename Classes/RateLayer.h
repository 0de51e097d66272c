#pragma once
// The rating prompt: after a finished level from "HAVE_RATE_LEVEL" on, or instead of the
// continue offer when the shots run out (then rating is rewarded with the continuation and a
// bar counts down about 10 s). Declining, or letting the bar run out, leads to the result.

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class LoadingBar;
class WidgetLayer;
}  // namespace engine

class BubbleGameScene;

class RateLayer : public engine::Layer {
 public:
  static constexpr const char* kLayoutFile = "UI/Rate_UI.ExportJson";
  static constexpr int kRateTag = 55;
  static constexpr int kCloseTag = 56;
  static constexpr int kTouchPriority = -1280;
  static constexpr int kDefaultRateLevel = 6;

  /// The prompt for the outcome in the global state, or nullptr when its layout cannot be
  /// loaded. Autoreleased.
  static RateLayer* create();
  void setGameScene(BubbleGameScene* scene) { gameScene = scene; }
  float getLastCountdown() const { return lastCountdown; }

 protected:
  RateLayer() = default;
  bool init();

 private:
  void countdownStep();
  void buttonCallback(engine::Widget* sender, engine::TouchEventType type);
  void closeWithReward();
  void decline();

  engine::WidgetLayer* uiLayer = nullptr;
  engine::LoadingBar* progress = nullptr;
  BubbleGameScene* gameScene = nullptr;
  float lastCountdown = 100.f;
  bool busy = false;
  bool closing = false;
};
