#pragma once
// Actions change a node over time. They are reference-counted; `create()` returns an
// autoreleased action and running it on a node retains it until it is done or stopped.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  Node* getTarget() const { return target_; }

  /// Called when the action starts on `target`.
  virtual void startWithTarget(Node* target);
  /// Advances by dt seconds.
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  /// Called when the action ends or is stopped; the target is cleared.
  virtual void stop();
  /// A fresh copy that can run on another node.
  virtual Action* clone() const = 0;

 protected:
  Action() = default;
  Node* target_ = nullptr;

 private:
  int tag_ = kInvalidTag;
};

/// An action with a duration (instant actions have duration 0).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float d) { duration_ = d; }
  /// Sets the state for the completed fraction t in [0, 1]; sequences and repeats drive their
  /// parts through it. Instant actions act on their first call.
  virtual void update(float t) = 0;

 protected:
  float duration_ = 0.f;
};

/// An action that maps elapsed time onto update(t), t in [0, 1].
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  /// t is the completed fraction, 0 to 1 (1 is always delivered exactly once at the end).
  virtual void update(float t) = 0;
  float getElapsed() const { return elapsed_; }

 protected:
  void initWithDuration(float d);
  float elapsed_ = 0.f;
  bool firstTick_ = true;
};

/// An action that happens at once when first stepped.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }
  void update(float t) override;
  /// Does the action's work.
  virtual void execute() = 0;

 protected:
  bool done_ = false;
};

}  // namespace engine
