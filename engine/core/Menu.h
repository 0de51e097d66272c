#pragma once
// Menus: a layer of tappable items. A menu claims a touch that goes down on an enabled,
// visible item, shows the item selected while the finger is on it, and activates the item when
// the finger is lifted on it. Where items overlap, the one drawn on top takes the touch.
//
// Like every layer, a menu is positioned by its bottom-left corner whatever its anchor; a new
// menu stands at the centre of the window, so an item at (0, 0) is centred on the screen.

#include <functional>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

namespace engine {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem*)>;

  /// An item with no picture (give it a content size): an invisible tappable area.
  static MenuItem* create(Callback cb);

  void setCallback(Callback cb) { callback_ = std::move(cb); }
  virtual void activate();
  virtual void selected();
  virtual void unselected();
  void setEnabled(bool e);
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }
  /// The item's rectangle in its parent's space.
  Rect rect() const;

 protected:
  MenuItem();
  virtual void updateImagesVisibility() {}

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

/// A menu item shown by up to three nodes (normal, selected, disabled); the content size is the
/// normal image's. Anchor (0.5, 0.5).
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback cb);
  static MenuItemSprite* create(Node* normal, Node* selected, Callback cb);

  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selected_; }
  Node* getDisabledImage() const { return disabled_; }

 protected:
  MenuItemSprite() = default;
  void updateImagesVisibility() override;

 private:
  Node* normal_ = nullptr;
  Node* selected_ = nullptr;
  Node* disabled_ = nullptr;
};

class Menu : public Layer {
 public:
  /// Touch priority of menus unless set otherwise.
  static constexpr int kDefaultTouchPriority = -128;

  static Menu* create();
  static Menu* createWithItems(const std::vector<MenuItem*>& items);
  void addItem(MenuItem* item);
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

 protected:
  Menu();
  /// The enabled, visible item under the touch, topmost first; nullptr when none.
  MenuItem* itemForTouch(Touch* touch) const;
  /// The item under the finger while a touch is tracked (subclasses may end a touch their way).
  MenuItem* selectedItem_ = nullptr;
  bool tracking_ = false;

 private:
  bool enabled_ = true;
};

}  // namespace engine
