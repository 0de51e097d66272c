/*
 * Routes touches to widgets. onTouchBegan() searches the trees from the top down for a widget that
 * claims the point and stores it in held_ under the touch id. Later events of that touch go to the
 * stored widget, wherever the finger is, as long as holder() still finds it below this layer. The
 * entry goes when the touch ends or is cancelled, or when the layer exits.
 */
#include "engine/ui/WidgetLayer.h"

#include "engine/input/Touch.h"

namespace engine {
namespace {

/// Reverse drawing order: children above the node (z >= 0, last first), the node itself, then
/// children below it.
Widget* topmostClaimer(const Node* node, const Vec2& world) {
  if (!node->isVisible()) return nullptr;
  const std::vector<Node*>& children = node->getChildren();
  // The list is in drawing order, so it is walked backwards. With children at z -1, 0, 0 and 2,
  // the order tried is 2, the later 0, the earlier 0, the node itself, then -1.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->getZOrder() < 0) continue;
    if (Widget* w = topmostClaimer(*it, world)) return w;
  }
  // A plain node, or a widget that refuses the touch, does not end the search: its children are
  // still tried, even where they reach outside its rectangle.
  const Widget* self = dynamic_cast<const Widget*>(node);
  if (self && self->claimsTouchAt(world)) return const_cast<Widget*>(self);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->getZOrder() >= 0) continue;
    if (Widget* w = topmostClaimer(*it, world)) return w;
  }
  return nullptr;
}

}  // namespace

WidgetLayer* WidgetLayer::create() {
  return static_cast<WidgetLayer*>((new WidgetLayer())->autorelease());
}

WidgetLayer::WidgetLayer() { setTouchEnabled(true); }

void WidgetLayer::addWidget(Widget* root) { addChild(root); }

void WidgetLayer::addWidget(Widget* root, int zOrder) { addChild(root, zOrder); }

Widget* WidgetLayer::findQuietly(const std::string& name) const {
  for (Node* child : getChildren()) {
    Widget* w = dynamic_cast<Widget*>(child);
    if (!w) continue;
    if (Widget* found = w->findOptionalWidget(name)) return found;
  }
  return nullptr;
}

Widget* WidgetLayer::getWidgetByName(const std::string& name) {
  Widget* w = findQuietly(name);
  if (!w) reportWidgetMiss(name, nullptr);
  return w;
}

Widget* WidgetLayer::widgetForTouchAt(const Vec2& world) const {
  if (!isVisible()) return nullptr;
  const std::vector<Node*>& children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Widget* w = topmostClaimer(*it, world)) return w;
  return nullptr;
}

bool WidgetLayer::onTouchBegan(Touch* touch) {
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  Widget* w = widgetForTouchAt(touch->getLocation());
  if (!w) return false;
  // Stored before the widget is told, so that if its listener takes the layer off the stage,
  // onExit() clears this entry too.
  held_[touch->getId()] = w;
  w->handleTouch(TouchEventType::Began, touch->getLocation());
  return true;
}

Widget* WidgetLayer::holder(Touch* touch) {
  auto it = held_.find(touch->getId());
  if (it == held_.end()) return nullptr;
  Widget* w = it->second.get();
  // A widget taken out of the layer meanwhile (a dialog closing) hears no more of the touch.
  for (const Node* n = w; n; n = n->getParent())
    if (n == this) return w;
  return nullptr;
}

void WidgetLayer::onTouchMoved(Touch* touch) {
  if (Widget* w = holder(touch)) w->handleTouch(TouchEventType::Moved, touch->getLocation());
}

void WidgetLayer::onTouchEnded(Touch* touch) {
  // The reference in held_ may be the last one, so a second is taken before the erase. The entry
  // goes even when holder() finds nothing, which frees the id.
  RefPtr<Widget> w = holder(touch);
  held_.erase(touch->getId());
  if (!w) return;
  // Ended is sent only for a release inside the widget, so a listener can take it as a completed
  // tap.
  bool inside = w->hitTest(touch->getLocation());
  w->handleTouch(inside ? TouchEventType::Ended : TouchEventType::Cancelled, touch->getLocation());
}

void WidgetLayer::onTouchCancelled(Touch* touch) {
  RefPtr<Widget> w = holder(touch);
  held_.erase(touch->getId());
  if (w) w->handleTouch(TouchEventType::Cancelled, touch->getLocation());
}

void WidgetLayer::onExit() {
  held_.clear();
  Layer::onExit();
}

}  // namespace engine
