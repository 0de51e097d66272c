#pragma once
// A menu for buttons inside a scrolling list: an item fires only for a tap, a touch that ends
// less than 20 points (in x and in y) from where it went down; a longer drag only scrolls the
// list. Inside a table view the menu takes only touches that go down within the view, so a row
// scrolled half out of the list cannot be tapped where it is clipped away.

#include "engine/core/Menu.h"

class MenuEx : public engine::Menu {
 public:
  /// A touch moving this far (points, in x or in y) is a drag, not a tap.
  static constexpr float kTapSlop = 20.f;

  /// An empty menu, autoreleased.
  static MenuEx* create();
  /// A layer that sees every touch event of the menu first (not owned; nullptr for none).
  void setTouchDelegateLayer(engine::Layer* layer) { touchDelegateLayer = layer; }
  engine::Layer* getTouchDelegateLayer() const { return touchDelegateLayer; }

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void onTouchCancelled(engine::Touch* touch) override;

 protected:
  MenuEx() = default;

 private:
  /// The delegate layer, when there is one and it takes touches.
  engine::Layer* activeDelegate() const;
  /// False when the point lies outside the view of a table view holding the menu.
  bool insideClippingList(const engine::Vec2& world) const;

  engine::Vec2 touchDownLocation;
  engine::Layer* touchDelegateLayer = nullptr;
};
