/*
 * Actions whose whole effect happens in one execute call: running a function, or showing, hiding
 * or removing the target node. The create functions return autoreleased objects, so a caller that
 * wants to keep one must retain it.
 */
#include "engine/actions/InstantActions.h"

#include "engine/core/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
  auto* a = new CallFunc();
  a->fn_ = std::move(fn);
  a->autorelease();
  return a;
}

CallFunc* CallFunc::create(std::function<void(Node*)> fn) {
  auto* a = new CallFunc();
  a->fnNode_ = std::move(fn);
  a->autorelease();
  return a;
}

void CallFunc::execute() {
  // Each create fills just one of the two functions, so one call-back runs per execute.
  if (fn_) fn_();
  if (fnNode_) fnNode_(target_);
}

Action* CallFunc::clone() const {
  auto* a = new CallFunc();
  // Copying both members spares the clone from knowing which create was used. Values captured by
  // the function are copied with it.
  a->fn_ = fn_;
  a->fnNode_ = fnNode_;
  a->autorelease();
  return a;
}

Show* Show::create() {
  auto* a = new Show();
  a->autorelease();
  return a;
}

void Show::execute() {
  if (target_) target_->setVisible(true);
}

Action* Show::clone() const { return create(); }

Hide* Hide::create() {
  auto* a = new Hide();
  a->autorelease();
  return a;
}

void Hide::execute() {
  if (target_) target_->setVisible(false);
}

Action* Hide::clone() const { return create(); }

RemoveSelf* RemoveSelf::create() {
  auto* a = new RemoveSelf();
  a->autorelease();
  return a;
}

void RemoveSelf::execute() {
  if (target_) target_->removeFromParent(true);
}

Action* RemoveSelf::clone() const { return create(); }

}  // namespace engine
