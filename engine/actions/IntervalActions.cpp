/*
 * Timed actions that move, scale, turn and fade a node, and containers that play other actions in
 * order, together or repeatedly. A property action reads the node's state when it starts and
 * computes each update from that start and the progress t, instead of adding to the previous
 * frame, so uneven frames cause no drift. Sequence, Spawn and Repeat turn t back into seconds and
 * share them out among their parts, while RepeatForever steps its inner action directly.
 * Containers retain their parts until destroyed, and clones are built from the creation values,
 * not from running state.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {
namespace {

template <class A>
A* autoreleased(A* a) {
  a->autorelease();
  return a;
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

// Cubic Bezier in one coordinate. At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8.
float cubicBezier(float a, float b, float c, float d, float t) {
  float u = 1.f - t;
  return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}

// Retains the non-null parts and returns their summed duration.
float adoptParts(std::vector<FiniteTimeAction*>& parts, const std::vector<FiniteTimeAction*>& in,
                 bool longest) {
  float total = 0.f;
  for (FiniteTimeAction* a : in) {
    // Nulls are dropped here, so the containers can use their parts unchecked.
    if (!a) continue;
    a->retain();
    parts.push_back(a);
    // Parts of 1 s and 2 s give 3 s in a sequence, but 2 s in a spawn (longest set).
    total = longest ? std::max(total, a->getDuration()) : total + a->getDuration();
  }
  return total;
}

std::vector<FiniteTimeAction*> cloneParts(const std::vector<FiniteTimeAction*>& parts) {
  std::vector<FiniteTimeAction*> out;
  out.reserve(parts.size());
  // Each part is cloned, because a part holds its own target and start values and cannot serve two
  // containers at once. The new container's adoptParts then retains the clones.
  for (FiniteTimeAction* a : parts) out.push_back(static_cast<FiniteTimeAction*>(a->clone()));
  return out;
}

void releaseParts(std::vector<FiniteTimeAction*>& parts) {
  for (FiniteTimeAction* a : parts) a->release();
  parts.clear();
}

}  // namespace

// ---- move -------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  auto* a = new MoveTo();
  a->initWithDuration(duration);
  a->end_ = position;
  return autoreleased(a);
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at start, not at creation, so a move later in a sequence begins where the earlier parts
  // left the node. The target must not be null.
  start_ = target->getPosition();
}

void MoveTo::update(float t) {
  if (target_) target_->setPosition(lerp(start_, end_, t));
}

Action* MoveTo::clone() const { return create(duration_, end_); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* a = new MoveBy();
  a->initWithDuration(duration);
  a->delta_ = delta;
  return autoreleased(a);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveBy::update(float t) {
  // The position is set, not added to, so two MoveBy running on one node overwrite each other
  // instead of summing.
  if (target_) target_->setPosition(start_ + delta_ * t);
}

Action* MoveBy::clone() const { return create(duration_, delta_); }

// ---- scale ------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* a = new ScaleTo();
  a->initWithDuration(duration);
  a->endX_ = scaleX;
  a->endY_ = scaleY;
  return autoreleased(a);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScaleX(startX_ + (endX_ - startX_) * t);
  target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

Action* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  auto* a = new ScaleBy();
  a->initWithDuration(duration);
  a->factorX_ = factorX;
  a->factorY_ = factorY;
  return autoreleased(a);
}

void ScaleBy::startWithTarget(Node* target) {
  // The base call must come first, since it reads the current scale the factors apply to. A node
  // at 0.5 with factor 2 ends at 1.0, and a second run would take it to 2.0. ScaleTo::update does
  // the rest.
  ScaleTo::startWithTarget(target);
  endX_ = startX_ * factorX_;
  endY_ = startY_ * factorY_;
}

Action* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

// ---- rotate -----------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
  auto* a = new RotateTo();
  a->initWithDuration(duration);
  a->end_ = degrees;
  return autoreleased(a);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Whole turns are dropped from the start angle: a node at 730 degrees continues from 10, which
  // looks the same.
  start_ = std::fmod(target->getRotation(), 360.f);
  diff_ = end_ - start_;
  // The remainder lies between -360 and 360, so one correction is enough to choose the shorter way
  // round. From 350 to 10 the difference is -340, which becomes +20, and the node turns on to 370.
  // A difference of exactly 180 keeps its sign.
  diff_ = std::fmod(diff_, 360.f);
  if (diff_ > 180.f) diff_ -= 360.f;
  if (diff_ < -180.f) diff_ += 360.f;
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + diff_ * t);
}

Action* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float duration, float degrees) {
  auto* a = new RotateBy();
  a->initWithDuration(duration);
  a->delta_ = degrees;
  return autoreleased(a);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Unlike RotateTo, the angle is not reduced, so a delta of 720 really makes two full turns.
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

Action* RotateBy::clone() const { return create(duration_, delta_); }

// ---- fade -------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* a = new FadeTo();
  a->initWithDuration(duration);
  a->to_ = opacity;
  return autoreleased(a);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!target_) return;
  float v = from_ + (float(to_) - float(from_)) * t;
  // The clamp keeps the narrowing cast in range if t leaves 0 to 1, as a curve that overshoots
  // could cause. Rounding to nearest turns 127.5 into 128.
  target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f))));
}

Action* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(float duration) {
  auto* a = new FadeIn();
  a->initWithDuration(duration);
  // Only the end value is fixed. The fade starts from the node's current opacity, so a node that
  // should appear from nothing must be at 0 beforehand.
  a->to_ = 255;
  return autoreleased(a);
}

Action* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) {
  auto* a = new FadeOut();
  a->initWithDuration(duration);
  a->to_ = 0;
  return autoreleased(a);
}

Action* FadeOut::clone() const { return create(duration_); }

// ---- Bezier -----------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  auto* a = new BezierBy();
  a->initWithDuration(duration);
  a->config_ = config;
  return autoreleased(a);
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void BezierBy::update(float t) {
  if (!target_) return;
  const BezierConfig& c = config_;
  // The curve begins at the origin and its points are offsets from the start position, which is
  // added afterwards.
  float x = cubicBezier(0.f, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t);
  float y = cubicBezier(0.f, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t);
  target_->setPosition(start_ + Vec2(x, y));
}

Action* BezierBy::clone() const { return create(duration_, config_); }

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  auto* a = new BezierTo();
  a->initWithDuration(duration);
  a->absolute_ = config;
  return autoreleased(a);
}

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  // The offsets are rebuilt from the untouched absolute points at every start, so a repeated run
  // from another place still ends at the same point. The base call above must have set start_
  // first.
  config_.controlPoint1 = absolute_.controlPoint1 - start_;
  config_.controlPoint2 = absolute_.controlPoint2 - start_;
  config_.endPosition = absolute_.endPosition - start_;
}

Action* BezierTo::clone() const { return create(duration_, absolute_); }

// ---- delay ------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
  auto* a = new DelayTime();
  a->initWithDuration(duration);
  return autoreleased(a);
}

Action* DelayTime::clone() const { return create(duration_); }

// ---- sequence ---------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* a = new Sequence();
  // adoptParts both fills the part list and returns the summed duration.
  a->initWithDuration(adoptParts(a->actions_, actions, false));
  return autoreleased(a);
}

Sequence::~Sequence() { releaseParts(actions_); }

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Only the bookkeeping is reset. Parts are started one by one in update, so each sees the node
  // as its predecessors left it.
  current_ = 0;
  started_ = false;
  partStart_ = 0.f;
}

void Sequence::step(float dt) { ActionInterval::step(dt); }

bool Sequence::isDone() const { return ActionInterval::isDone(); }

void Sequence::update(float t) {
  // Every part that ends by now is finished in order (instant parts run here), then the part
  // that holds `now` is brought to its share of time.
  float now = t * duration_;
  // With parts of 1 s, 0 s and 2 s, t = 0.5 means now = 1.5: the first part is finished, the
  // instant one runs, and the third gets (1.5 - 1) / 2 = 0.25. The target is tested again on each
  // pass, so the loop ends if a part has cleared it.
  while (current_ < actions_.size() && target_) {
    FiniteTimeAction* part = actions_[current_];
    if (!started_) {
      part->startWithTarget(target_);
      started_ = true;
    }
    float d = part->getDuration();
    // The test on t makes sure all parts finish at the end, even if rounding in the summed part
    // times puts the last boundary slightly after now.
    if (t >= 1.f || now >= partStart_ + d) {
      part->update(1.f);
      part->stop();
      partStart_ += d;
      ++current_;
      started_ = false;
      continue;
    }
    part->update(d > 0.f ? (now - partStart_) / d : 1.f);
    break;
  }
}

void Sequence::stop() {
  // Finished parts were already stopped in update, so only a part that is under way is stopped
  // here.
  if (started_ && current_ < actions_.size()) actions_[current_]->stop();
  started_ = false;
  ActionInterval::stop();
}

Action* Sequence::clone() const { return create(cloneParts(actions_)); }

// ---- spawn ------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* a = new Spawn();
  a->initWithDuration(adoptParts(a->actions_, actions, true));
  // Sized after adoptParts, because dropped nulls make the list shorter than the argument.
  a->finished_.assign(a->actions_.size(), 0);
  return autoreleased(a);
}

Spawn::~Spawn() { releaseParts(actions_); }

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  std::fill(finished_.begin(), finished_.end(), 0);
  for (FiniteTimeAction* part : actions_) part->startWithTarget(target);
}

void Spawn::step(float dt) { ActionInterval::step(dt); }

bool Spawn::isDone() const { return ActionInterval::isDone(); }

void Spawn::update(float t) {
  float now = t * duration_;
  for (size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* part = actions_[i];
    float d = part->getDuration();
    // Parts of 1 s and 2 s make a 2 s spawn. At t = 0.75, now is 1.5: the short part is capped at
    // 1 and finishes, the long one gets 0.75. Testing d first avoids dividing by zero for instant
    // parts.
    float local = (t >= 1.f || d <= 0.f) ? 1.f : std::min(1.f, now / d);
    part->update(local);
    if (local >= 1.f) {
      // Marked before the call, so a stop of the whole spawn from inside it will not stop this
      // part again.
      finished_[i] = 1;
      part->stop();
    }
  }
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!finished_[i]) actions_[i]->stop();
    finished_[i] = 1;
  }
  ActionInterval::stop();
}

Action* Spawn::clone() const { return create(cloneParts(actions_)); }

// ---- repeat -----------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  auto* a = new Repeat();
  a->inner_ = action;
  // With no action the count becomes 0, so the duration is 0 and no round is ever due.
  a->times_ = action ? times : 0;
  if (action) action->retain();
  a->initWithDuration(action ? action->getDuration() * float(a->times_) : 0.f);
  return autoreleased(a);
}

Repeat::~Repeat() {
  if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  done_ = 0;
  if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::step(float dt) { ActionInterval::step(dt); }

bool Repeat::isDone() const { return ActionInterval::isDone(); }

void Repeat::update(float t) {
  if (!inner_ || !target_) return;
  float d = inner_->getDuration();
  float now = t * duration_;
  unsigned due = times_;
  // Counts the rounds that should be complete by now. An inner action of 2 s repeated 3 times
  // lasts 6 s; at t = 0.75, now is 4.5, so 2 rounds are due and the third gets (4.5 - 4) / 2 =
  // 0.25. At the end, or with a zero-length inner action, all rounds are due at once.
  if (t < 1.f && d > 0.f) due = std::min(times_, static_cast<unsigned>(now / d));
  while (done_ < due && target_) {
    inner_->update(1.f);
    inner_->stop();
    ++done_;
    // Restarting lets relative actions build on the last round: a MoveBy reads its new start
    // position here. After the final round the inner action stays stopped.
    if (done_ < times_ && target_) inner_->startWithTarget(target_);
  }
  if (done_ < times_ && target_ && d > 0.f) inner_->update((now - float(done_) * d) / d);
}

void Repeat::stop() {
  // A round is open only while done_ is below times_. Setting them equal afterwards keeps a second
  // stop from reaching the inner action.
  if (inner_ && done_ < times_) inner_->stop();
  done_ = times_;
  ActionInterval::stop();
}

Action* Repeat::clone() const {
  return create(inner_ ? static_cast<FiniteTimeAction*>(inner_->clone()) : nullptr, times_);
}

// ---- repeat forever ---------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  auto* a = new RepeatForever();
  a->inner_ = action;
  if (action) action->retain();
  return autoreleased(a);
}

RepeatForever::~RepeatForever() {
  if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  if (!inner_ || !target_) return;
  // The inner action keeps its own clock, since an endless action has no total duration from which
  // to derive a progress.
  inner_->step(dt);
  if (!inner_->isDone() || !target_) return;
  // Start the next round, carrying the time that ran past the end of this one. A round of
  // zero length starts its next run on the next step, never twice in one.
  float over = 0.f;
  if (auto* timed = dynamic_cast<ActionInterval*>(inner_)) {
    // Taken before the restart, while the elapsed time still belongs to the finished round: a 1 s
    // round that has reached 1.02 s passes on 0.02 s, which keeps a loop from slipping behind.
    over = timed->getElapsed() - timed->getDuration();
  }
  inner_->stop();
  inner_->startWithTarget(target_);
  if (inner_->getDuration() > 0.f) {
    inner_->step(0.f);
    // There is one restart per step. An overrun longer than a whole round is not split up; the
    // following restart waits for the next step.
    if (over > 0.f) inner_->step(over);
  }
}

void RepeatForever::stop() {
  if (inner_) inner_->stop();
  Action::stop();
}

Action* RepeatForever::clone() const {
  return create(inner_ ? static_cast<FiniteTimeAction*>(inner_->clone()) : nullptr);
}

}  // namespace engine
