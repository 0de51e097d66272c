/*
 * Turns touches into taps on menu items. A touch that goes down on an item starts tracking; moves
 * shift the selection to whatever item lies under the finger, and the end of the touch activates
 * the item still selected. Only one touch is tracked at a time, through tracking_ and
 * selectedItem_. Items hold the call-back and the enabled and selected state, and swap their
 * images whenever that state changes.
 */
#include "engine/core/Menu.h"

#include <cmath>

#include "engine/core/Director.h"

namespace engine {

// ---- items --------------------------------------------------------------------------------

MenuItem* MenuItem::create(Callback cb) {
  MenuItem* item = new MenuItem();
  item->setCallback(std::move(cb));
  item->autorelease();
  return item;
}

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The call-back may remove this item (or its menu): both stay alive until it returns.
  RefPtr<MenuItem> keep(this);
  // A copy is called, so a call-back that sets a new one on this item does not destroy the
  // function while it runs.
  Callback cb = callback_;
  cb(this);
}

void MenuItem::selected() {
  selected_ = true;
  updateImagesVisibility();
}

void MenuItem::unselected() {
  selected_ = false;
  updateImagesVisibility();
}

void MenuItem::setEnabled(bool e) {
  enabled_ = e;
  updateImagesVisibility();
}

Rect MenuItem::rect() const {
  const Size& s = getContentSize();
  const Vec2& a = getAnchorPoint();
  // Ignores scale and rotation: a 40 x 20 item at (100, 50) with a centred anchor gives (80, 40,
  // 40, 20).
  return Rect(getPositionX() - s.width * a.x, getPositionY() - s.height * a.y, s.width,
              s.height);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback cb) {
  return create(normal, selected, nullptr, std::move(cb));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback cb) {
  MenuItemSprite* item = new MenuItemSprite();
  item->autorelease();
  item->setCallback(std::move(cb));
  // The images cover the item from its bottom-left corner.
  Node* images[] = {normal, selected, disabled};
  for (Node* image : images) {
    // A node that already has a parent is left where it is.
    if (!image || image->getParent()) continue;
    image->setAnchorPoint(Vec2(0, 0));
    item->addChild(image);
  }
  // These pointers own nothing; they are kept only for images that are children of this item, and
  // are null otherwise.
  item->normal_ = normal && normal->getParent() == item ? normal : nullptr;
  item->selected_ = selected && selected->getParent() == item ? selected : nullptr;
  item->disabled_ = disabled && disabled->getParent() == item ? disabled : nullptr;
  if (item->normal_) item->setContentSize(item->normal_->getContentSize());
  item->updateImagesVisibility();
  return item;
}

// A missing selected or disabled image falls back to the normal one, so an item with only a normal
// image shows it in every state.
void MenuItemSprite::updateImagesVisibility() {
  bool enabled = isEnabled();
  bool showSelected = enabled && isSelected() && selected_;
  bool showDisabled = !enabled && disabled_;
  if (normal_) normal_->setVisible(!showSelected && !showDisabled);
  if (selected_) selected_->setVisible(showSelected);
  if (disabled_) disabled_->setVisible(showDisabled);
}

// ---- menu ---------------------------------------------------------------------------------

Menu* Menu::create() {
  Menu* m = new Menu();
  m->autorelease();
  return m;
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  Menu* m = create();
  for (MenuItem* item : items) m->addItem(item);
  return m;
}

Menu::Menu() {
  Size win = Director::instance().getWinSize();
  setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
  // Set before touches are enabled, so the layer registers with these values once it runs. At -128
  // a menu hears of touches before layers at the default 0.
  setTouchPriority(kDefaultTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
}

void Menu::addItem(MenuItem* item) { addChild(item); }

MenuItem* Menu::itemForTouch(Touch* touch) const {
  const std::vector<Node*>& children = getChildren();
  // Last child first, so that the item on top wins.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    // An item scaled to nothing (say, at the start of a grow-in) covers no point.
    AffineTransform toWorld = item->nodeToWorldTransform();
    // A zero determinant means the transform has no inverse to map the touch with.
    if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-12f) continue;
    // The test is made in the item's own space, so scale and rotation count: an item 40 wide at
    // double scale answers across 80 units.
    Vec2 local = toWorld.inverse().apply(touch->getLocation());
    const Size& s = item->getContentSize();
    if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
  // A second finger is refused until the tracked touch ends or is cancelled.
  if (tracking_ || !enabled_ || !isVisible()) return false;
  // isVisible() above covers the menu alone; a hidden ancestor hides it as well.
  for (const Node* p = getParent(); p; p = p->getParent()) {
    if (!p->isVisible()) return false;
  }
  selectedItem_ = itemForTouch(touch);
  if (!selectedItem_) return false;
  selectedItem_->selected();
  tracking_ = true;
  return true;
}

// The tracked item may have been removed by some call-back since the touch went down.
static bool isChildOf(const Node* parent, const Node* item) {
  for (const Node* c : parent->getChildren()) {
    if (c == item) return true;
  }
  return false;
}

void Menu::onTouchMoved(Touch* touch) {
  if (!tracking_) return;
  // The pointer holds no reference, so it is only compared by address until it is known to be a
  // child. A removed item is dropped without a call to unselected().
  if (!isChildOf(this, selectedItem_)) selectedItem_ = nullptr;
  MenuItem* now = itemForTouch(touch);
  if (now == selectedItem_) return;
  if (selectedItem_) selectedItem_->unselected();
  // Null when the finger is off every item; tracking goes on, so sliding back onto an item selects
  // it again.
  selectedItem_ = now;
  if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*) {
  if (!tracking_) return;
  tracking_ = false;
  // Uses the selection left by the last move; the position of the lift itself is not looked up.
  MenuItem* item = isChildOf(this, selectedItem_) ? selectedItem_ : nullptr;
  selectedItem_ = nullptr;
  if (!item) return;
  item->unselected();
  // Comes last, with tracking already cleared, because the call-back may remove this menu; no
  // member is used after it.
  item->activate();
}

void Menu::onTouchCancelled(Touch*) {
  if (!tracking_) return;
  tracking_ = false;
  // Restores the item's look without activating it.
  if (isChildOf(this, selectedItem_)) selectedItem_->unselected();
  selectedItem_ = nullptr;
}

}  // namespace engine
