/*
 * Builds menu items from two sprites, shrinking and shifting the pressed one and wrapping a target
 * and member pointer into the item's callback.
 */
#include "UIUtil.h"

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"

namespace {
UIUtil* gInstance = nullptr;
}

UIUtil* UIUtil::sharedUIUtil() {
  if (!gInstance) gInstance = new UIUtil();
  return gInstance;
}

void UIUtil::destroyInstance() {
  if (gInstance) gInstance->release();
  gInstance = nullptr;
}

UIUtil::UIUtil() : visibleSize(engine::Director::instance().getVisibleSize()) {}

engine::MenuItemSprite* UIUtil::createMenuItemSprite(engine::Sprite* normal,
                                                     engine::Sprite* selected,
                                                     engine::Ref* target,
                                                     MenuSelector selector) {
  if (selected) {
    const engine::Size s = selected->getContentSize();
    // Scale and position are absolute values that replace whatever the caller set on this sprite.
    // A 100 by 50 picture is placed at (5, 2.5).
    selected->setScale(kPressedScale);
    selected->setPosition(kPressedOffset * s.width, kPressedOffset * s.height);
  }
  engine::MenuItem::Callback cb;
  // With either part missing the callback stays empty, so no null target or selector is ever
  // called through. The lambda holds the bare target pointer.
  if (target && selector) {
    cb = [target, selector](engine::MenuItem* item) { (target->*selector)(item); };
  }
  return engine::MenuItemSprite::create(normal, selected, std::move(cb));
}

engine::MenuItemSprite* UIUtil::createMenuItemSpriteBySprite(engine::Sprite* normal,
                                                             engine::Sprite* selected,
                                                             engine::Ref* target,
                                                             MenuSelector selector) {
  return createMenuItemSprite(normal, selected, target, selector);
}
