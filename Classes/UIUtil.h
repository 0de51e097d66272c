#pragma once
// Shared factory of sprite menu buttons whose pressed picture is drawn a little smaller, so a
// pressed button looks pushed in.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/Menu.h"

namespace engine {
class Sprite;
}

/// A member call-back of a target object that receives the tapped menu item. A target's own
/// member converts to it with static_cast (its class derives from engine::Ref).
using MenuSelector = void (engine::Ref::*)(engine::Ref* item);

class UIUtil : public engine::Ref {
 public:
  /// Scale and offset (fractions of its size) of the pressed picture.
  static constexpr float kPressedScale = 0.92f;
  static constexpr float kPressedOffset = 0.05f;

  /// The process-wide instance, made on first use (it records the visible size then).
  static UIUtil* sharedUIUtil();
  static void destroyInstance();

  /// A sprite menu item of the two sprites; tapping it calls (target->*selector)(item). The
  /// target is not retained: it must outlive the item.
  engine::MenuItemSprite* createMenuItemSprite(engine::Sprite* normal, engine::Sprite* selected,
                                               engine::Ref* target, MenuSelector selector);
  /// The same as createMenuItemSprite.
  engine::MenuItemSprite* createMenuItemSpriteBySprite(engine::Sprite* normal,
                                                       engine::Sprite* selected,
                                                       engine::Ref* target,
                                                       MenuSelector selector);

  const engine::Size& getVisibleSize() const { return visibleSize; }

 private:
  UIUtil();
  engine::Size visibleSize;
};
