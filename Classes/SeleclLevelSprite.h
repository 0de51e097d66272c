#pragma once
// One row of the level map, built once for a level: a lock for a level not yet unlocked, or a
// button showing the level number, its best score and up to three stars. Tapping the button
// (a tap, not a drag: see MenuEx) calls the target's selector with the button, whose tag is
// 6000 + the level.

#include "UIUtil.h"
#include "engine/core/Node.h"

namespace engine {
class MenuItemSprite;
class Sprite;
}  // namespace engine
class MenuEx;

class SeleclLevelSprite : public engine::Node {
 public:
  /// Tag of a level's button: kItemTagBase + level.
  static constexpr int kItemTagBase = 6000;
  static constexpr int kMenuTouchPriority = 20;
  static constexpr float kItemScale = 0.9f;
  static constexpr const char* kLockPicture = "UI/UI/level/level_lock.png";
  static constexpr const char* kUnlockPicture = "UI/UI/level/level_unlock.png";
  static constexpr const char* kStarOn = "UI/UI/level/level_star1.png";
  static constexpr const char* kStarOff = "UI/UI/level/level_star2.png";
  static constexpr const char* kLevelFont = "UI/UI/font/font_level.png";
  static constexpr const char* kScoreFont = "UI/UI/font/font_score.png";
  /// Horizontal distance between two stars, in points of the row picture.
  static constexpr float kStarStep = 74.f;

  /// The row of `level`, showing the progress stored now. Autoreleased.
  static SeleclLevelSprite* create(int level, engine::Ref* target, MenuSelector selector);

  int getLevel() const { return level; }
  /// The row's button (locked or not).
  engine::MenuItemSprite* getItem() const { return item; }
  MenuEx* getMenu() const { return menu; }

 protected:
  SeleclLevelSprite() = default;
  bool init(int level, engine::Ref* target, MenuSelector selector);

 private:
  /// Stars, number and best score drawn on one of the button's two pictures.
  void decorate(engine::Node* image, const engine::Size& itemSize, int stars, int score,
                float scoreScale);

  int level = 0;
  engine::MenuItemSprite* item = nullptr;
  MenuEx* menu = nullptr;
};
