#pragma once
// The pause dialog of a match: resume, replay, back to the map, and two on/off sliders for the
// background music and the sound effects. It does not stop the match; replay and menu are
// carried out by the HUD on the notifications posted here.

#include "engine/core/Layer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
class WidgetLayer;
}  // namespace engine

class GameBubbleLayer;

class GamePauseLayer : public engine::Layer {
 public:
  static constexpr const char* kLayoutFile = "UI/Paused_UI.ExportJson";
  static constexpr int kMenuTag = 2021;
  static constexpr int kRestartTag = 2022;
  static constexpr int kResumeTag = 2023;
  static constexpr int kMusicSliderTag = 2024;
  static constexpr int kSoundSliderTag = 2025;
  static constexpr int kLayoutZ = 21;
  static constexpr int kOnPercent = 80;
  static constexpr int kOffPercent = 20;

  /// The dialog, or nullptr when its layout cannot be loaded. Autoreleased.
  static GamePauseLayer* create();
  /// The HUD to tell when the dialog closes by resume.
  void GameLayerset(GameBubbleLayer* hud);

  void onEnterTransitionDidFinish() override;
  void onExit() override;

 protected:
  GamePauseLayer() = default;
  bool init();

 private:
  void placeAdvert();
  void setButtonsTouchable(bool touchable);
  void buttonCallback(engine::Widget* sender, engine::TouchEventType type);
  void sliderCallback(engine::Slider* slider, engine::SliderEventType type);
  void resumeDone();
  void forgetHud();

  GameBubbleLayer* hud = nullptr;
  engine::WidgetLayer* uiLayer = nullptr;
  engine::Widget* menuButton = nullptr;
  engine::Widget* restartButton = nullptr;
  engine::Widget* resumeButton = nullptr;
  engine::Slider* musicSlider = nullptr;
  engine::Slider* soundSlider = nullptr;
  engine::Widget* root = nullptr;
  int pressedTag = -1;
  bool busy = false;
};
