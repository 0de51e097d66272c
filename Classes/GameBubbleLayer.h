#pragma once
// The in-match HUD layer (tag 39, child of the match scene) and owner of the match's outcome.
// It creates the playfield as its child, hands it the touches, runs its frame, and keeps the
// shot counter and the goal state the launcher asks about.
//
// Built so far: creation with the playfield and the widget layout, the frame, touches, the
// top-panel size, the shot counter, the level parameters and the swap sound. Scores, stars,
// goals, boosters, dialogs and the end of the match come with the rest of the HUD.

#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Types.h"

class b2World;
class BubbleGameScene;
class atlasMapLayer;

namespace engine {
class Touch;
class Widget;
class WidgetLayer;
}  // namespace engine

class GameBubbleLayer : public engine::Layer {
 public:
  static constexpr int kTag = 39;
  static constexpr const char* kLayoutFile = "UI/Game_UI.ExportJson";

  /// The HUD of a match of `level`; creates the playfield in `world`. Autoreleased.
  static GameBubbleLayer* create(int level, BubbleGameScene* scene, b2World* world);
  bool init(int level, BubbleGameScene* scene, b2World* world);

  /// The playfield's frame, the one-time start step once the field is ready, then the refresh.
  void update(float dt) override;
  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void keyBackClicked() override;

  /// The size of the top panel ("main_goal"); play stays below it.
  engine::Size getUpPannelSize() const;
  /// Shots left.
  int getLaveBubbleNum() const { return ball_number; }
  /// Spends `n` shots (0 refreshes the counter) and tells the tutorial a shot was fired.
  void reduceBubble(int n);
  /// Re-applies every HUD value to its widget.
  void refreshShow();
  bool isGameWin() const { return is_win; }
  /// The one-time step of the first frame after the field is ready.
  void allInited();
  /// The sound of the two launcher bubbles changing places.
  void SwitchBubblemusic();
  // Sound cues of bubble removals: one effect each, without loop.
  void musicBubbleRemove();
  void musicLightBubbleSpark();
  void musicRockRemove();
  void BlackHoleBlastmusic();
  void musicGemBreak();
  /// Also reports the bomb to analytics ("prop_bomb").
  void musicBombExplode();
  /// Also reports the fireball to analytics ("prop_fire").
  void musicFlameBubble();

  atlasMapLayer* playfield = nullptr;
  engine::WidgetLayer* uiLayer = nullptr;
  int score = 0;
  int ball_number = 0;
  int goalType = 0;
  int goalNumber = 0;
  int gain_goalnum = 0;
  int star1Score = 0;
  int star2Score = 0;
  int star3Score = 0;
  bool is_win = false;
  bool all_inited = false;

 protected:
  GameBubbleLayer();
  ~GameBubbleLayer() override;

 private:
  void initUi();
  void getUiParam();

  BubbleGameScene* scene = nullptr;
  b2World* world = nullptr;
  int level = 0;
  engine::Widget* topPanel = nullptr;
};
