#include "engine/core/Action.h"

#include <algorithm>

namespace engine {
namespace {
// Sixty steps of 1/60 s add up to a hair under one second in float; they still finish a
// one-second action on the sixtieth step.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void ActionInterval::initWithDuration(float d) { duration_ = d > 0.f ? d : 0.f; }

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0.f;
  firstTick_ = true;
}

void ActionInterval::step(float dt) {
  // The step that starts the action shows its first state; time counts from the next one.
  if (firstTick_) {
    firstTick_ = false;
    elapsed_ = 0.f;
  } else {
    elapsed_ += dt;
  }
  float t = isDone() ? 1.f : std::clamp(elapsed_ / duration_, 0.f, 1.f);
  update(t);
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_ - kTimeSlack; }

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) { update(1.f); }

void ActionInstant::update(float) {
  if (done_) return;
  done_ = true;
  execute();
}

}  // namespace engine
