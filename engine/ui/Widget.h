#pragma once
// The base of every UI widget built from a layout file: a node with a name, touch settings and a
// touch listener. Widgets are looked up by name anywhere below a root; the widget layer
// (WidgetLayer) hands them the touches of the engine's dispatcher.

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/services/Texture.h"

namespace engine {

enum class TouchEventType { Began, Moved, Ended, Cancelled };

class Widget : public Node {
 public:
  using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;

  /// An empty container (anchor (0, 0)).
  static Widget* create();
  ~Widget() override;

  // ---- look-up ----------------------------------------------------------------------------
  /// The first widget of this subtree (this one included, then children depth-first in
  /// drawing order) with the name; nullptr and a reported missing "widget" when there is none.
  Widget* findWidget(const std::string& name);
  /// The same look-up cast to a kind; a widget of another kind counts as missing.
  template <class T>
  T* findWidgetAs(const std::string& name);
  /// The same look-up that reports nothing (for widgets a layout may leave out).
  Widget* findOptionalWidget(const std::string& name);
  /// Widget children in drawing order (internal pictures and labels are not widgets).
  std::vector<Widget*> getWidgetChildren() const;

  // ---- touches ----------------------------------------------------------------------------
  /// Whether the widget takes touches (the layout's "touchable").
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }
  /// Buttons, check boxes and sliders take no touches while disabled.
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  /// Called on every touch event the widget receives (began, moved, ended or cancelled).
  void addTouchEventListener(TouchCallback cb) { touchListener_ = std::move(cb); }
  /// Whether a touch going down at `world` would be taken by this widget (touchable, enabled,
  /// visible with its ancestors, the point inside its content rectangle).
  bool claimsTouchAt(const Vec2& world) const;
  /// The point (world space) lies inside the content rectangle.
  bool hitTest(const Vec2& world) const;
  /// Delivers one touch event (the widget layer calls this); `world` is the finger's place.
  void handleTouch(TouchEventType type, const Vec2& world);
  /// The finger is down on the widget and inside it (buttons show their pressed picture).
  bool isHighlighted() const { return highlighted_; }

  /// The layout file this widget was built from, set on the root of a loaded tree.
  const std::string& getLayoutFile() const { return layoutFile_; }
  void setLayoutFile(const std::string& file);

 protected:
  Widget();
  /// Kind-specific reaction before the listener is called.
  virtual void onTouchEvent(TouchEventType type, const Vec2& local);
  virtual void onHighlightChanged() {}
  /// Draws the picture stretched over `rect` (node space), the source cut to `source` (pixels).
  static void drawPicture(Renderer& renderer, Texture* texture, const Rect& source,
                          const Rect& rect, const AffineTransform& toWorld, uint8_t opacity,
                          const Color3B& color);
  /// The whole picture stretched over `rect`.
  static void drawPicture(Renderer& renderer, Texture* texture, const Rect& rect,
                          const AffineTransform& toWorld, uint8_t opacity, const Color3B& color);
  /// The texture of the content path, nullptr for "" (a missing picture is reported).
  static Texture* loadPicture(const std::string& path);

 private:
  Widget* findInSubtree(const std::string& name);
  bool touchEnabled_ = false;
  bool enabled_ = true;
  bool highlighted_ = false;
  TouchCallback touchListener_;
  std::string layoutFile_;
};

void reportWidgetMiss(const std::string& name, const char* wantedKind);

template <class T>
T* Widget::findWidgetAs(const std::string& name) {
  Widget* w = findOptionalWidget(name);
  T* t = dynamic_cast<T*>(w);
  if (!t) reportWidgetMiss(name, w ? "a widget of another kind" : nullptr);
  return t;
}

}  // namespace engine
