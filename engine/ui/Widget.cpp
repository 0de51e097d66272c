/*
 * Gives UI nodes look-up by name, touch handling and picture drawing. The look-ups share
 * findInSubtree(), and the reporting ones add a content miss when it finds nothing.
 * claimsTouchAt() decides whether a touch may start here; handleTouch() then updates the
 * highlight, runs the kind's own reaction and calls the listener, in that order. A widget with a
 * layout file stays registered in LayoutRegistry until its file changes or it is destroyed.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Renderer.h"
#include "engine/services/Log.h"
#include "engine/services/TextureCache.h"
#include "engine/ui/LayoutRegistry.h"

namespace engine {

Widget* Widget::create() { return static_cast<Widget*>((new Widget())->autorelease()); }

Widget::Widget() = default;

Widget::~Widget() {
  if (!layoutFile_.empty()) LayoutRegistry::instance().forgetRoot(this);
}

void Widget::setLayoutFile(const std::string& file) {
  // The old entry is removed while layoutFile_ still holds the old name, and the new one is added
  // after the change, so the name matches the registration at both calls.
  if (!layoutFile_.empty()) LayoutRegistry::instance().forgetRoot(this);
  layoutFile_ = file;
  if (!layoutFile_.empty()) LayoutRegistry::instance().rememberRoot(this);
}

void reportWidgetMiss(const std::string& name, const char* wantedKind) {
  // With a kind, the name "ok" is reported as "ok (a widget of another kind)".
  reportContentMiss("widget", wantedKind ? name + " (" + wantedKind + ")" : name);
}

std::vector<Widget*> Widget::getWidgetChildren() const {
  std::vector<Widget*> out;
  for (Node* child : getChildren())
    if (Widget* w = dynamic_cast<Widget*>(child)) out.push_back(w);
  return out;
}

Widget* Widget::findInSubtree(const std::string& name) {
  if (getName() == name) return this;
  for (Node* child : getChildren()) {
    Widget* w = dynamic_cast<Widget*>(child);
    // A child that is not a widget is skipped with everything below it, so a widget under a plain
    // node is not found.
    if (!w) continue;
    if (Widget* found = w->findInSubtree(name)) return found;
  }
  return nullptr;
}

Widget* Widget::findOptionalWidget(const std::string& name) { return findInSubtree(name); }

Widget* Widget::findWidget(const std::string& name) {
  Widget* w = findInSubtree(name);
  if (!w) reportWidgetMiss(name, nullptr);
  return w;
}

bool Widget::hitTest(const Vec2& world) const {
  Vec2 local = convertToNodeSpace(world);
  const Size& s = getContentSize();
  return Rect(0, 0, s.width, s.height).containsPoint(local);
}

bool Widget::claimsTouchAt(const Vec2& world) const {
  if (!touchEnabled_ || !enabled_) return false;
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return hitTest(world);
}

void Widget::handleTouch(TouchEventType type, const Vec2& world) {
  RefPtr<Widget> keep(this);  // the listener may remove the widget
  // Ended and Cancelled always clear the highlight, wherever the finger is. A Moved event can
  // switch it off and on again as the finger leaves and re-enters.
  bool highlight =
      (type == TouchEventType::Began || type == TouchEventType::Moved) && hitTest(world);
  if (highlight != highlighted_) {
    highlighted_ = highlight;
    onHighlightChanged();
  }
  onTouchEvent(type, convertToNodeSpace(world));
  if (touchListener_) {
    TouchCallback cb = touchListener_;  // survives the listener replacing itself
    cb(this, type);
  }
}

void Widget::onTouchEvent(TouchEventType, const Vec2&) {}

void Widget::drawPicture(Renderer& renderer, Texture* texture, const Rect& source, const Rect& rect,
                         const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) {
  if (!texture || rect.size.width <= 0.f || rect.size.height <= 0.f) return;
  if (!texture->backendData()) renderer.prepareTexture(*texture);
  // drawTexture() gets a size but no position, so the corner of the rectangle goes in through the
  // transform.
  AffineTransform shift;
  shift.tx = rect.origin.x;
  shift.ty = rect.origin.y;
  renderer.drawTexture(*texture, source, rect.size, toWorld.concat(shift), Color4B(color, opacity),
                       false, false);
}

void Widget::drawPicture(Renderer& renderer, Texture* texture, const Rect& rect,
                         const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) {
  if (!texture) return;
  Rect source(0, 0, float(texture->pixelWidth()), float(texture->pixelHeight()));
  drawPicture(renderer, texture, source, rect, toWorld, opacity, color);
}

Texture* Widget::loadPicture(const std::string& path) {
  if (path.empty()) return nullptr;
  return TextureCache::instance().addImage(path);
}

}  // namespace engine
