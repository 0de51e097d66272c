#pragma once
// Touches and the interfaces of the objects that receive them.

#include "engine/base/Types.h"

namespace engine {

/// One finger. Locations are in design points (origin bottom-left, y up). A mouse is id 0.
class Touch {
 public:
  Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location),
                                 start_(location) {}
  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  void moveTo(Vec2 location) { previous_ = location_; location_ = location; }

 private:
  int id_;
  Vec2 location_;
  Vec2 previous_;
  Vec2 start_;
};

/// A targeted touch receiver. Returning true from onTouchBegan claims the touch: the moved,
/// ended and cancelled events of that touch then come to this delegate.
class TouchDelegate {
 public:
  virtual ~TouchDelegate() = default;
  virtual bool onTouchBegan(Touch* touch) = 0;
  virtual void onTouchMoved(Touch*) {}
  virtual void onTouchEnded(Touch*) {}
  virtual void onTouchCancelled(Touch*) {}
};

/// Receives the back key (Android's back button; Escape or Backspace on the desktop).
class KeypadDelegate {
 public:
  virtual ~KeypadDelegate() = default;
  virtual void keyBackClicked() {}
};

}  // namespace engine
