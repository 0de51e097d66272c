/*
 * Runs an inner timed action on bent time: update maps linear progress through a sine curve and
 * hands the result to the inner action, which does the visible work. The wrapper copies the inner
 * duration at creation, keeps it retained until its destructor and forwards start and stop, so
 * both run as one.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kPi = 3.14159265359f;

// The ends are exact, so an eased move lands exactly on its target.
float endsExact(float t, float eased) {
  // Progress outside 0 to 1 is pinned too. An inner Sequence or Spawn relies on t >= 1 to finish
  // its parts.
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  return eased;
}

template <class E>
E* makeEase() {
  auto* e = new E();
  e->autorelease();
  return e;
}

}  // namespace

ActionEase::~ActionEase() {
  if (inner_) inner_->release();
}

void ActionEase::initWithAction(ActionInterval* inner) {
  inner_ = inner;
  // A null inner is allowed: the wrapper then runs with nothing to drive.
  if (inner_) {
    inner_->retain();
    initWithDuration(inner_->getDuration());
  }
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
  if (inner_) inner_->stop();
  ActionInterval::stop();
}

EaseSineIn* EaseSineIn::create(ActionInterval* inner) {
  auto* e = makeEase<EaseSineIn>();
  e->initWithAction(inner);
  return e;
}

void EaseSineIn::update(float t) {
  // Slow start: halfway through, the inner action is only at about 0.29.
  if (inner_) inner_->update(endsExact(t, 1.f - std::cos(t * kHalfPi)));
}

Action* EaseSineIn::clone() const {
  return create(inner_ ? static_cast<ActionInterval*>(inner_->clone()) : nullptr);
}

EaseSineOut* EaseSineOut::create(ActionInterval* inner) {
  auto* e = makeEase<EaseSineOut>();
  e->initWithAction(inner);
  return e;
}

void EaseSineOut::update(float t) {
  // Fast start: halfway through, the inner action is already at about 0.71.
  if (inner_) inner_->update(endsExact(t, std::sin(t * kHalfPi)));
}

Action* EaseSineOut::clone() const {
  return create(inner_ ? static_cast<ActionInterval*>(inner_->clone()) : nullptr);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
  auto* e = makeEase<EaseSineInOut>();
  e->initWithAction(inner);
  return e;
}

void EaseSineInOut::update(float t) {
  // Slow at both ends: 0.25 becomes about 0.15, while 0.5 stays 0.5.
  if (inner_) inner_->update(endsExact(t, -0.5f * (std::cos(kPi * t) - 1.f)));
}

Action* EaseSineInOut::clone() const {
  return create(inner_ ? static_cast<ActionInterval*>(inner_->clone()) : nullptr);
}

}  // namespace engine
