#pragma once
// The booster purchase dialog: the three packs of the booster named by the global purchase
// target, the ones the player can afford enabled. Buying sets the owned count to the pack size
// and takes the coins; closing either way is reported by notification.

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class WidgetLayer;
}  // namespace engine

class propsBuy : public engine::Layer {
 public:
  static constexpr const char* kLayoutFile = "UI/Item_UI.ExportJson";
  static constexpr int kCloseTag = 20011;
  static constexpr int kBuyTag1 = 20012;  // 20013, 20014 for packs 2 and 3
  static constexpr int kLayoutZ = 20;

  /// The dialog, or nullptr when its layout cannot be loaded. Autoreleased.
  static propsBuy* create();
  /// Re-reads the purchase target and the coins into the widgets.
  void refresh();
  void onEnterTransitionDidFinish() override;

 protected:
  propsBuy() = default;
  bool init();

 private:
  void buttonCallback(engine::Widget* sender, engine::TouchEventType type);
  void buy(int pack);
  void exitDone();
  void setButtonsTouchable(bool touchable);

  engine::WidgetLayer* uiLayer = nullptr;
  engine::Widget* root = nullptr;
  engine::Widget* buttons[4] = {nullptr, nullptr, nullptr, nullptr};  // close, packs 1 to 3
  int skillType = 0;
  int pressedTag = -1;
  bool busy = false;
};
