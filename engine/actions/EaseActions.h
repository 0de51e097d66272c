/*
 * Declares wrappers that replay a timed action along a sine curve; the base class handles
 * ownership, start and stop, and the subclasses supply the curve and their own copy.
 */
#pragma once
// Easing wrappers: run an inner timed action with a remapped time.

#include "engine/core/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
 public:
  ~ActionEase() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  ActionInterval* getInner() const { return inner_; }

 protected:
  // Called by each create before the action is handed out, since it also sets the duration.
  void initWithAction(ActionInterval* inner);
  // Retained by initWithAction and released in the destructor; may be null.
  ActionInterval* inner_ = nullptr;
};

class EaseSineIn : public ActionEase {
 public:
  static EaseSineIn* create(ActionInterval* inner);
  void update(float t) override;
  Action* clone() const override;
};

class EaseSineOut : public ActionEase {
 public:
  static EaseSineOut* create(ActionInterval* inner);
  void update(float t) override;
  Action* clone() const override;
};

class EaseSineInOut : public ActionEase {
 public:
  static EaseSineInOut* create(ActionInterval* inner);
  void update(float t) override;
  Action* clone() const override;
};

}  // namespace engine
