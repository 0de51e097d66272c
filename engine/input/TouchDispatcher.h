#pragma once
// Targeted touch dispatch and the back key.
//
// A touch going down is offered to the delegates in priority order: lower first; among equal
// priorities the one registered last first (layers register when they enter the stage, so the
// layer added on top of the others hears of a touch before those beneath it). A delegate that
// claims the touch receives its later events; if it swallows, the touch goes no further,
// otherwise it is offered to the next delegates too (each claimant gets the later events).
// Delegates added or removed during a dispatch take effect after it. Ref-counted delegates are
// retained for the duration of their callback, so a delegate may remove itself from inside it.

#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class Ref;

class TouchDispatcher {
 public:
  static TouchDispatcher& instance();

  /// `owner` (may be null) is retained around each callback so the delegate survives
  /// removing itself; pass the Ref that the delegate is part of.
  void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows,
                           Ref* owner = nullptr);
  void removeDelegate(TouchDelegate* delegate);
  void removeAllDelegates();
  bool hasDelegate(const TouchDelegate* delegate) const;
  void setPriority(TouchDelegate* delegate, int priority);

  /// Dispatch now. Locations are design points.
  void touchBegan(int id, Vec2 location);
  void touchMoved(int id, Vec2 location);
  void touchEnded(int id, Vec2 location);
  /// Cancels every live touch (or one id).
  void touchCancelled(int id, Vec2 location);
  void cancelAllTouches();

  // ---- back key ---------------------------------------------------------------------------
  /// Every registered keypad delegate gets the back key, in registration order.
  void addKeypadDelegate(KeypadDelegate* delegate, Ref* owner = nullptr);
  void removeKeypadDelegate(KeypadDelegate* delegate);
  void backKey();

 private:
  TouchDispatcher() = default;
  struct Entry;
  struct LiveTouch;
  struct Impl;
  Impl* impl();
};

}  // namespace engine
