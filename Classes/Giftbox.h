#pragma once
// The gift chest offered on the level map before a level: tapping the chest shows an advert and
// draws 1, 3 or 5 extra shots for the next match (kept in the global state); tapping the gift
// draws again; "play" starts the level. Later draws of the process favour bigger gifts.

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
class Scene;
class WidgetLayer;
}  // namespace engine

class Giftbox : public engine::Layer {
 public:
  static constexpr const char* kLayoutFile = "UI/Play_UI.ExportJson";
  static constexpr const char* kArmatureFile = "UI/UI/ADplay/gift/libaohe1.ExportJson";
  static constexpr int kTag = 5001;
  static constexpr int kZOrder = 500;
  static constexpr int kCloseTag = 99;
  static constexpr int kPlayTag = 100;
  /// The chest, and after a draw the gift picture.
  static constexpr int kPrizeTag = 888;
  static constexpr int kTouchPriority = -1280;
  static constexpr int kLayoutTouchPriority = -1260;

  /// The gift box, or nullptr when its layout cannot be loaded. Resets the gift to 0.
  static Giftbox* create();
  /// Plays "btn" and removes the gift box (the drawn gift stays for the next match).
  void closeGiftBox(engine::Ref* sender);

  /// Shots of a draw for a uniform value u in [0, 1) when `drawn` gifts came before it.
  static int giftForDraw(double u, int drawn);
  /// Gifts drawn so far in this process.
  static int drawnCount() { return giftsDrawn; }
  /// Forgets the draws of the process (the next gift box starts like the first).
  static void resetDraws();

  /// Claims every touch: the chest and the gift react, everything else is swallowed.
  bool onTouchBegan(engine::Touch* touch) override;

  engine::Node* getChest() const { return chest; }
  float getChestRow() const { return chestRow; }

 protected:
  Giftbox() = default;
  bool init();

 private:
  void buildChest();
  void openChest();
  void drawGift();
  void redraw();
  void buttonCallback(engine::Widget* sender, engine::TouchEventType type);
  void playLevel();
  static engine::Scene* makeLoadingScene();

  engine::WidgetLayer* uiLayer = nullptr;
  engine::Widget* root = nullptr;
  engine::Node* chest = nullptr;
  float chestRow = 0.f;
  bool busy = false;

  static int giftsDrawn;
  static bool redrawAllowed;
};
