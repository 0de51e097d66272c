#pragma once
// The free-coins offer of the main menu: watch a rewarded video for coins, or close. Its
// buttons wake up when the entry animation ends; the first close press plays the exit and the
// offer reports to its delegate when that ends.

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class WidgetLayer;
}  // namespace engine

class UiDelegate;

class videoFreeCoinsLayer : public engine::Layer {
 public:
  static constexpr const char* kLayoutFile = "UI/FreeCoins_UI.ExportJson";
  static constexpr const char* kCloseMessage = "free_coins_close_msg";
  static constexpr int kTag = 35;
  static constexpr int kZOrder = 35;
  static constexpr int kVideoTag = 3001;
  static constexpr int kCloseTag = 3003;

  /// The offer, or nullptr when its layout cannot be loaded. Autoreleased.
  static videoFreeCoinsLayer* create();
  void setDelegate(UiDelegate* delegate) { this->delegate = delegate; }
  /// Enables the video button exactly when a rewarded video is ready (after the entry).
  void refreshShow();

  void onEnterTransitionDidFinish() override;
  void onExit() override;

 protected:
  videoFreeCoinsLayer() = default;
  bool init();

 private:
  void buttonCallback(engine::Widget* sender, engine::TouchEventType type);
  void act(int tag);
  void exitDone();

  engine::WidgetLayer* uiLayer = nullptr;
  engine::Widget* root = nullptr;
  engine::Widget* videoButton = nullptr;
  engine::Widget* closeButton = nullptr;
  UiDelegate* delegate = nullptr;
  bool entered = false;
  bool closing = false;
};
