#pragma once
// Timed actions: move, scale, rotate, fade, Bezier, delay, sequence, spawn, repeat.
// "By" actions are relative to the node's value when the action starts; ScaleBy multiplies the
// current scale (so ScaleBy 1.0 is a pause).

#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Action.h"

namespace engine {

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Action* clone() const override;

 protected:
  Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Action* clone() const override;

 protected:
  Vec2 start_, delta_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Action* clone() const override;

 protected:
  float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  void startWithTarget(Node* target) override;
  Action* clone() const override;

 protected:
  float factorX_ = 1, factorY_ = 1;
};

class RotateTo : public ActionInterval {
 public:
  /// Turns the short way to the angle (degrees, clockwise).
  static RotateTo* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Action* clone() const override;

 protected:
  float start_ = 0, end_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Action* clone() const override;

 protected:
  float start_ = 0, delta_ = 0;
};

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Action* clone() const override;

 protected:
  uint8_t from_ = 255, to_ = 255;
};

/// FadeTo 255.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  Action* clone() const override;
};

/// FadeTo 0.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  Action* clone() const override;
};

struct BezierConfig {
  Vec2 controlPoint1;
  Vec2 controlPoint2;
  Vec2 endPosition;
};

/// A cubic Bezier from the start position; BezierBy's points are relative to it.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Action* clone() const override;

 protected:
  BezierConfig config_;
  Vec2 start_;
};

/// Control points and end are absolute positions.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  Action* clone() const override;

 protected:
  BezierConfig absolute_;
};

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  void update(float) override {}
  Action* clone() const override;
};

/// Runs actions one after the other.
class Sequence : public ActionInterval {
 public:
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
  static Sequence* create(A*... actions) { return create({actions...}); }
  ~Sequence() override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  void update(float t) override;
  void stop() override;
  Action* clone() const override;

 protected:
  std::vector<FiniteTimeAction*> actions_;
  size_t current_ = 0;
  bool started_ = false;
  float partStart_ = 0.f;  // when the current part began, in seconds from the start
};

/// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
  static Spawn* create(A*... actions) { return create({actions...}); }
  ~Spawn() override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  void update(float t) override;
  void stop() override;
  Action* clone() const override;

 protected:
  std::vector<FiniteTimeAction*> actions_;
  std::vector<char> finished_;
};

/// Runs an action `times` times.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  void update(float t) override;
  void stop() override;
  Action* clone() const override;

 protected:
  FiniteTimeAction* inner_ = nullptr;
  unsigned times_ = 1, done_ = 0;
};

/// Runs an action again and again until stopped.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* action);
  ~RepeatForever() override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;
  Action* clone() const override;

 protected:
  FiniteTimeAction* inner_ = nullptr;
};

}  // namespace engine
