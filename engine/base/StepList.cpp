/*
 * Keeps two queues, so that steps added by a running step are spliced in ahead of the waiting ones
 * once it returns.
 */
#include "engine/base/StepList.h"

#include <utility>

namespace engine {

void StepList::add(Step step) {
  if (!step) return;
  if (running_) {
    added_.push_back(std::move(step));
  } else {
    waiting_.push_back(std::move(step));
  }
}

bool StepList::runNext() {
  if (running_ || waiting_.empty()) return false;
  Step step = std::move(waiting_.front());
  waiting_.pop_front();
  running_ = true;
  step();
  running_ = false;
  // With B waiting, a step that adds X then Y leaves X, Y, B.
  waiting_.insert(waiting_.begin(), std::make_move_iterator(added_.begin()),
                  std::make_move_iterator(added_.end()));
  added_.clear();
  return true;
}

void StepList::runAll() {
  while (runNext()) {
  }
}

}  // namespace engine
