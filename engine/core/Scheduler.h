#pragma once
// Per-frame updates and timers of nodes. Lists are changed only after a walk: anything
// scheduled or unscheduled from inside a callback takes effect safely (an unscheduled callback
// is not called again, not even later in the same walk).

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
 public:
  /// `target->update(dt)` every frame; lower priority first, equal in scheduling order.
  void scheduleUpdate(Node* target, int priority = 0);
  void unscheduleUpdate(Node* target);
  /// Every `interval` s (0: every frame), `repeat` extra times (-1: forever), first after
  /// `delay` s (the interval when delay < 0). An existing key of the target is replaced.
  void schedule(Node* target, const std::string& key, std::function<void(float)> fn,
                float interval, int repeat = -1, float delay = -1.f);
  void unschedule(Node* target, const std::string& key);
  void unscheduleAll(Node* target);
  /// unscheduleAll of each of `targets` (no node twice), in one walk of the lists instead of
  /// one walk per target: a tree of thousands of nodes leaves the stage in one cleanup.
  void unscheduleAll(const std::vector<const Node*>& targets);
  bool isScheduled(const Node* target, const std::string& key) const;
  /// Paused targets keep their timers but are not called.
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  /// Runs the frame: timers, then updates (targets that are not running are skipped).
  void update(float dt);
  /// Time scale applied to dt (1 by default).
  void setTimeScale(float s) { timeScale_ = s; }

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

 private:
  struct Impl;
  Impl* impl_;
  float timeScale_ = 1.f;
};

}  // namespace engine
