#pragma once
// Layers: window-sized nodes that can take touches (as a targeted delegate of the touch
// dispatcher) and the back key; ColorLayer fills its rectangle with a colour. A layer's position
// is its bottom-left corner whatever its anchor, which is only the pivot of scaling and rotation
// (the centre by default).

#include "engine/core/Node.h"
#include "engine/input/Touch.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
 public:
  static Layer* create();

  /// While enabled and running, the layer is registered with the touch dispatcher at its touch
  /// priority with its swallow flag (registration happens on enter, removal on exit).
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  /// Lower priorities receive touches first. Default 0.
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  /// A claimed touch is not offered to later delegates. Default true.
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return swallowsTouches_; }
  /// Registers the layer for touches now with the given priority and swallow flag (what a layer
  /// does from its own registration hook); equivalent to setting both and enabling touches.
  void registerTargetedTouches(int priority, bool swallows);

  virtual void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return keypadEnabled_; }

  // TouchDelegate: a layer claims nothing unless a subclass says so.
  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  // KeypadDelegate
  void keyBackClicked() override;

  void onEnter() override;
  void onExit() override;

 protected:
  Layer();
  ~Layer() override;

 private:
  void updateTouchRegistration();
  void setRegistration(bool touch, bool keypad);
  bool touchEnabled_ = false;
  int touchPriority_ = 0;
  bool swallowsTouches_ = true;
  bool keypadEnabled_ = false;
  bool touchRegistered_ = false;
  bool keypadRegistered_ = false;
};

class ColorLayer : public Layer {
 public:
  /// A layer of the window's size.
  static ColorLayer* create(const Color4B& color);
  static ColorLayer* create(const Color4B& color, float width, float height);

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            const Color3B& color) override;

 protected:
  ColorLayer() = default;
};

}  // namespace engine
