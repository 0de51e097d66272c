#pragma once
// A layer that shows widget trees and hands them touches. It takes part in the engine's touch
// dispatch at its own touch priority (Layer::setTouchPriority) and claims a touch only when it
// goes down on a widget that takes touches; other touches pass on to lower layers.

#include <map>

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {

class WidgetLayer : public Layer {
 public:
  /// Touches enabled, priority 0, swallowing what it claims.
  static WidgetLayer* create();

  /// Adds a widget tree (usually a loaded layout's root).
  void addWidget(Widget* root);
  void addWidget(Widget* root, int zOrder);
  /// The first widget with the name in any tree of the layer; nullptr and a reported miss.
  Widget* getWidgetByName(const std::string& name);
  template <class T>
  T* getWidgetAs(const std::string& name) {
    T* t = dynamic_cast<T*>(findQuietly(name));
    if (!t) reportWidgetMiss(name, nullptr);
    return t;
  }

  /// The top-most widget that would take a touch going down at `world`, or nullptr.
  Widget* widgetForTouchAt(const Vec2& world) const;

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;

 protected:
  WidgetLayer();

 private:
  Widget* findQuietly(const std::string& name) const;
  /// The widget holding the touch, if it is still part of this layer.
  Widget* holder(Touch* touch);
  std::map<int, RefPtr<Widget>> held_;  // touch id -> widget
};

}  // namespace engine
