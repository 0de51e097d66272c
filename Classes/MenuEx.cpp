/*
 * Tells a tap from a drag by comparing where a touch ends with where it began. Each event goes to
 * the delegate layer first, then to the menu's own handling, which replaces the base class's at
 * the end of a touch.
 */
#include "MenuEx.h"

#include <cmath>

#include "engine/input/Touch.h"
#include "engine/ui/TableView.h"

MenuEx* MenuEx::create() {
  MenuEx* menu = new MenuEx();
  menu->autorelease();
  return menu;
}

// Asked again at each event, so a layer that stops taking touches midway gets no more of them.
engine::Layer* MenuEx::activeDelegate() const {
  return touchDelegateLayer && touchDelegateLayer->isTouchEnabled() ? touchDelegateLayer
                                                                    : nullptr;
}

bool MenuEx::insideClippingList(const engine::Vec2& world) const {
  for (const engine::Node* p = getParent(); p; p = p->getParent()) {
    const auto* table = dynamic_cast<const engine::TableView*>(p);
    if (!table) continue;
    const engine::Size& view = table->getViewSize();
    engine::Vec2 local = table->convertToNodeSpace(world);
    // The nearest table view decides: with a view 300 by 400, a local point (150, -10) is outside.
    return engine::Rect(0, 0, view.width, view.height).containsPoint(local);
  }
  return true;
}

bool MenuEx::onTouchBegan(engine::Touch* touch) {
  if (engine::Layer* d = activeDelegate()) d->onTouchBegan(touch);
  touchDownLocation = touch->getLocation();
  if (!insideClippingList(touchDownLocation)) return false;
  return engine::Menu::onTouchBegan(touch);
}

void MenuEx::onTouchMoved(engine::Touch* touch) {
  if (engine::Layer* d = activeDelegate()) d->onTouchMoved(touch);
  engine::Menu::onTouchMoved(touch);
}

void MenuEx::onTouchCancelled(engine::Touch* touch) {
  if (engine::Layer* d = activeDelegate()) d->onTouchCancelled(touch);
  engine::Menu::onTouchCancelled(touch);
}

void MenuEx::onTouchEnded(engine::Touch* touch) {
  if (engine::Layer* d = activeDelegate()) d->onTouchEnded(touch);
  if (!tracking_) return;
  // Tracking is cleared before the item runs, so its callback finds the menu ready for a new
  // touch.
  tracking_ = false;
  engine::MenuItem* item = selectedItem_;
  selectedItem_ = nullptr;
  // The item may have been taken out of the menu (and freed) since the touch went down:
  // compare pointers before touching it.
  bool stillHere = false;
  for (const engine::Node* child : getChildren()) stillHere = stillHere || child == item;
  if (!item || !stillHere) return;
  item->unselected();
  engine::Vec2 d = touch->getLocation() - touchDownLocation;
  // A move of (19, 5) fires, (20, 0) does not. Activation comes last, with no member used after
  // it.
  if (std::fabs(d.x) < kTapSlop && std::fabs(d.y) < kTapSlop) item->activate();
}
