#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() {
  Layer* l = new Layer();
  l->autorelease();
  return l;
}

Layer::Layer() {
  // A layer covers the window; its anchor is only a pivot, its position its bottom-left corner.
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::instance().getWinSize());
}

Layer::~Layer() {
  TouchDispatcher& d = TouchDispatcher::instance();
  if (touchRegistered_) d.removeDelegate(this);
  if (keypadRegistered_) d.removeKeypadDelegate(this);
}

void Layer::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  updateTouchRegistration();
}

void Layer::setTouchPriority(int priority) {
  if (priority == touchPriority_) return;
  touchPriority_ = priority;
  if (touchRegistered_) TouchDispatcher::instance().setPriority(this, priority);
}

void Layer::setSwallowsTouches(bool swallows) {
  if (swallows == swallowsTouches_) return;
  swallowsTouches_ = swallows;
  if (touchRegistered_) {
    TouchDispatcher::instance().removeDelegate(this);
    touchRegistered_ = false;
    updateTouchRegistration();
  }
}

void Layer::registerTargetedTouches(int priority, bool swallows) {
  setTouchPriority(priority);
  setSwallowsTouches(swallows);
  setTouchEnabled(true);
}

void Layer::setKeypadEnabled(bool enabled) {
  keypadEnabled_ = enabled;
  updateTouchRegistration();
}

void Layer::updateTouchRegistration() {
  setRegistration(touchEnabled_ && isRunning(), keypadEnabled_ && isRunning());
}

void Layer::setRegistration(bool wantTouch, bool wantKeypad) {
  TouchDispatcher& d = TouchDispatcher::instance();
  if (wantTouch && !touchRegistered_) {
    d.addTargetedDelegate(this, touchPriority_, swallowsTouches_, this);
    touchRegistered_ = true;
  } else if (!wantTouch && touchRegistered_) {
    d.removeDelegate(this);
    touchRegistered_ = false;
  }
  if (wantKeypad && !keypadRegistered_) {
    d.addKeypadDelegate(this, this);
    keypadRegistered_ = true;
  } else if (!wantKeypad && keypadRegistered_) {
    d.removeKeypadDelegate(this);
    keypadRegistered_ = false;
  }
}

bool Layer::onTouchBegan(Touch*) { return false; }
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}
void Layer::keyBackClicked() {}

void Layer::onEnter() {
  // Touches register before the children enter: among equal priorities the dispatcher offers a
  // touch to the delegate registered last first, so the layers inside this one, drawn above it,
  // hear of a touch before it does (a scene layer that swallows everything would otherwise take
  // the touches of the buttons it holds).
  setRegistration(touchEnabled_, false);
  Node::onEnter();
  updateTouchRegistration();
}

void Layer::onExit() {
  // Unregistered before the children leave, so no touch reaches a layer that is going away;
  // the flags stay, so the layer registers again when it comes back.
  setRegistration(false, false);
  Node::onExit();
}

// ---- colour layer -------------------------------------------------------------------------

ColorLayer* ColorLayer::create(const Color4B& color) {
  Size s = Director::instance().getWinSize();
  return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
  ColorLayer* l = new ColorLayer();
  l->setColor(Color3B(color.r, color.g, color.b));
  l->setOpacity(color.a);
  l->setContentSize(Size(width, height));
  l->autorelease();
  return l;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                      const Color3B& color) {
  const Size& s = getContentSize();
  if (opacity == 0 || s.width <= 0.f || s.height <= 0.f) return;
  renderer.fillRect(Rect(0, 0, s.width, s.height), toWorld, Color4B(color, opacity));
}

}  // namespace engine
