#pragma once
// Actions that act at once: call-back, show, hide, remove-self.

#include <functional>

#include "engine/core/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  /// The call-back receives the node the action runs on.
  static CallFunc* create(std::function<void(Node*)> fn);
  void execute() override;
  Action* clone() const override;

 protected:
  std::function<void()> fn_;
  std::function<void(Node*)> fnNode_;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  void execute() override;
  Action* clone() const override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  void execute() override;
  Action* clone() const override;
};

/// Removes the node from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create();
  void execute() override;
  Action* clone() const override;
};

}  // namespace engine
