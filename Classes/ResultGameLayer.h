#pragma once
// The dialog at the end of a match: the win panel (score and stars) or the lose panel. Its
// buttons play the exit animation and post the notification the HUD turns into a scene change.
// The outcome is read from the global state written by the end of the match.

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class DigitLabel;
class WidgetLayer;
}  // namespace engine

class ResultGameLayer : public engine::Layer {
 public:
  static constexpr const char* kWinLayoutFile = "UI/Win_UI.ExportJson";
  static constexpr const char* kLoseLayoutFile = "UI/Lose_UI.ExportJson";
  static constexpr const char* kStarArmatureFile = "UI/GoalPic/win_star/win_star.ExportJson";
  static constexpr int kTag = 7777;
  static constexpr int kZOrder = 34;
  static constexpr int kMenuTag = 20001;
  static constexpr int kRestartTag = 20002;
  static constexpr int kNextTag = 20003;
  static constexpr int kStarBurstZ = 200;
  /// Name of the node holding star burst i ("star_burst_1" ...).
  static constexpr const char* kStarBurstName = "star_burst_";

  /// The dialog for the outcome in the global state, or nullptr when its layout cannot be
  /// loaded. Silences the background music until the first button touch (the player's switch
  /// is left as it is). Autoreleased.
  static ResultGameLayer* create();

  /// Reports the result to analytics and counts the shown result.
  void onEnter() override;
  /// Lets the music play again if no button did.
  void onExit() override;
  void onEnterTransitionDidFinish() override;

 protected:
  ResultGameLayer() = default;
  bool init();

 private:
  void placeAdvert();
  void refresh();
  void starBurst(int i);
  void resultCallback(engine::Widget* sender, engine::TouchEventType type);
  void exitDone();
  void releaseMusic();
  engine::Widget* tagButton(const char* name, int tag);

  engine::WidgetLayer* uiLayer = nullptr;
  engine::Widget* root = nullptr;
  engine::Widget* menuButton = nullptr;
  engine::Widget* restartButton = nullptr;
  engine::Widget* nextButton = nullptr;
  engine::Widget* stars[3] = {nullptr, nullptr, nullptr};
  engine::Widget* starAnchors[3] = {nullptr, nullptr, nullptr};
  engine::DigitLabel* scoreLabel = nullptr;
  float panelOffset = 0.f;
  int pressedTag = -1;
  bool busy = false;
  bool holdingMusic = false;  // the dialog keeps the background music silent
  bool won = false;
  int starCount = 0;
};
