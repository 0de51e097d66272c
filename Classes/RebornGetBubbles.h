#pragma once
// The continue offer shown once per match when the shots run out: watch a rewarded video for 5
// more shots, or give up and see the result. A bar counts down about 10 s; when it is empty the
// result dialog follows. The HUD grants the continuation when the video's reward arrives.

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class LoadingBar;
class WidgetLayer;
}  // namespace engine

class RebornGetBubbles : public engine::Layer {
 public:
  static constexpr const char* kLayoutFile = "UI/Reborn_UI.ExportJson";
  static constexpr int kVideoTag = 3001;
  static constexpr int kCloseTag = 3007;
  static constexpr int kLayoutZ = 38;
  static constexpr float kVideoRestScale = 0.75f;
  static constexpr float kStepSeconds = 0.1f;

  /// The offer, or nullptr when its layout cannot be loaded. Autoreleased.
  static RebornGetBubbles* create();
  /// Enables the video button exactly when a rewarded video is ready.
  void shuaxin();
  void onExit() override;

  /// The countdown's last value read (percent).
  float getLastCountdown() const { return lastCountdown; }

 protected:
  RebornGetBubbles() = default;
  bool init();

 private:
  void countdownStep();
  void buttonCallback(engine::Widget* sender, engine::TouchEventType type);
  void closeToResult();

  engine::WidgetLayer* uiLayer = nullptr;
  engine::Widget* videoButton = nullptr;
  engine::LoadingBar* progress = nullptr;
  float lastCountdown = 100.f;
  bool closing = false;
};
