#pragma once
// Menus: a layer of tappable items. A menu claims a touch that goes down on an enabled,
// visible item, shows the item selected while the finger is on it, and activates the item when
// the finger is lifted on it.

#include <functional>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

namespace engine {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem*)>;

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
  MenuItem* itemForTouch(Touch* touch) const;

 private:
  bool enabled_ = true;
  MenuItem* selectedItem_ = nullptr;
  bool tracking_ = false;
};

}  // namespace engine
