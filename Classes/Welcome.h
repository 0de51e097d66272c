#pragma once
// The welcome screen of the menu scene: play, rate, share, the music and effects switches and
// the promotion icon. "Play" is reported to the delegate (the menu scene), the others act at
// once. While a tapped button springs back, further taps are ignored.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

class UiDelegate;

namespace engine {
class Button;
class CallFunc;
class CheckBox;
class WidgetLayer;
}  // namespace engine

class Welcome : public engine::Layer {
 public:
  static constexpr int kPlayTag = 19991;
  static constexpr int kLikeTag = 19993;
  static constexpr int kShareTag = 19995;
  static constexpr int kMusicTag = 19997;
  static constexpr int kSoundTag = 19998;
  static constexpr int kIconTag = 199981;
  static constexpr const char* kLayoutFile = "UI/Main_UI.ExportJson";
  static constexpr const char* kBackground = "UI/UI/bg/bg_main.jpg";
  /// The file of the attention action "Run", played on this screen's tree.
  static constexpr const char* kActionFile = "UI/WelcomeUi_1.json";
  static constexpr const char* kCloseFreeCoinsMsg = "free_coins_close_msg";
  /// Seconds of the press and release animations.
  static constexpr float kPressTime = 0.1f;

  /// The screen, autoreleased; nullptr when its layout cannot be loaded.
  static Welcome* create();
  /// The pictures the frame that builds the screen shows.
  static std::vector<std::string> pictures();
  void setDelegate(UiDelegate* d) { delegate = d; }

  /// Makes "btn_play", "btn_like" and "btn_share" take touches, or not.
  void setAllWidgetTouchEable(bool enable);
  /// Re-enables the three buttons.
  void enterOkCallBack();
  void welcomeBtCallback(engine::Widget* sender, engine::TouchEventType type);
  void scaleAction(engine::Widget* sender, engine::TouchEventType type);
  /// What a released button does, by its tag.
  void normalCallback(engine::Widget* sender);
  /// Lets taps through again.
  void cleanActFlag(engine::Ref* obj = nullptr);
  bool isBusy() const { return busy; }

  engine::WidgetLayer* getTouchGroup() const { return touchGroup; }

  void onEnter() override;
  void onExit() override;

 protected:
  Welcome() = default;
  ~Welcome() override;
  bool init();

 private:
  /// The check boxes show "selected" while their switch is off.
  void showSwitches();

  engine::WidgetLayer* touchGroup = nullptr;
  engine::Widget* uiRoot = nullptr;
  engine::Button* btn_play = nullptr;
  engine::Button* btn_like = nullptr;
  engine::Button* btn_share = nullptr;
  engine::Button* welcome_icon1 = nullptr;
  engine::CheckBox* CheckBox_music = nullptr;
  engine::CheckBox* CheckBox_sound = nullptr;
  engine::CallFunc* enterOkCall = nullptr;  // retained while the screen lives
  UiDelegate* delegate = nullptr;
  bool busy = false;
};
