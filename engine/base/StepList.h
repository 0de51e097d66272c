#pragma once
// Work split into steps that run in order, one at a time or all at once. A step may add steps
// of its own: they run right after it, before the steps that were already waiting, as the calls
// a function makes come before its caller's next line. Something big built this way can be
// spread over frames and still does its work in exactly the order of one long call.

#include <deque>
#include <functional>
#include <vector>

namespace engine {

class StepList {
 public:
  using Step = std::function<void()>;

  /// From inside a running step: after the steps that step has added so far. Otherwise at the
  /// end of the list.
  void add(Step step);
  /// Runs the next step; false when none was waiting (or when called from inside a step).
  bool runNext();
  /// Runs every step left, and those they add.
  void runAll();
  bool empty() const { return waiting_.empty() && added_.empty(); }
  /// Steps waiting (those a running step has added included).
  std::size_t size() const { return waiting_.size() + added_.size(); }

 private:
  std::deque<Step> waiting_;
  std::vector<Step> added_;  // by the running step, in the order added
  bool running_ = false;
};

}  // namespace engine
