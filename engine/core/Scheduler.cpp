#include "engine/core/Scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Node.h"

namespace engine {
namespace {

// Accumulated time is compared with this slack so that sixty ticks of 1/60 s make one second
// even though the float sum falls a hair short.
constexpr double kTimeSlack = 1e-6;

struct UpdateEntry {
  Node* target;
  int priority;
  unsigned order;
  bool paused;
  bool removed;
};

struct Timer {
  Node* target;
  std::string key;
  std::function<void(float)> fn;
  double interval;
  double delay;
  int repeatsLeft;  // extra calls after the first; -1 forever
  double elapsed = 0;
  bool fired = false;
  bool paused = false;
  bool removed = false;
};

}  // namespace

struct Scheduler::Impl {
  std::vector<UpdateEntry> updates;
  std::vector<UpdateEntry> pendingUpdates;
  std::vector<Timer> timers;
  std::vector<Timer> pendingTimers;
  std::unordered_set<const Node*> pausedTargets;
  // Live entries per target, so that the many nodes that never schedule anything are
  // unscheduled (on cleanup and destruction) without a walk of the lists.
  std::unordered_map<const Node*, int> liveCount;
  unsigned nextOrder = 0;
  bool walking = false;
  bool settling = false;
  bool sweepNeeded = false;

  bool isPaused(const Node* t) const { return pausedTargets.count(t) != 0; }

  template <class Fn>
  void forEachTimer(Fn fn) {
    for (Timer& t : timers) fn(t);
    for (Timer& t : pendingTimers) fn(t);
  }
  template <class Fn>
  void forEachUpdate(Fn fn) {
    for (UpdateEntry& u : updates) fn(u);
    for (UpdateEntry& u : pendingUpdates) fn(u);
  }

  void added(const Node* target) { ++liveCount[target]; }
  void dropped(const Node* target) {
    auto it = liveCount.find(target);
    if (it != liveCount.end() && --it->second <= 0) liveCount.erase(it);
  }
  bool hasEntries(const Node* target) const { return liveCount.count(target) != 0; }

  void removeTimer(Timer& t) {
    t.removed = true;
    sweepNeeded = true;
    dropped(t.target);
  }
  void removeUpdate(UpdateEntry& u) {
    u.removed = true;
    sweepNeeded = true;
    dropped(u.target);
  }

  void insertUpdate(const UpdateEntry& e) {
    auto at = std::upper_bound(updates.begin(), updates.end(), e,
                               [](const UpdateEntry& l, const UpdateEntry& r) {
                                 return l.priority < r.priority;
                               });
    updates.insert(at, e);
  }

  // Applies what callbacks changed during the walk: drops removed entries and adds new ones.
  // The functions of removed timers are destroyed only once the lists are consistent again:
  // destroying one may release a node, whose destructor unschedules (and settles) in turn.
  void settle() {
    if (settling) return;
    settling = true;
    std::vector<std::function<void(float)>> graveyard;
    if (sweepNeeded) {
      for (Timer& t : timers) {
        if (t.removed && t.fn) graveyard.push_back(std::move(t.fn));
      }
      timers.erase(std::remove_if(timers.begin(), timers.end(),
                                  [](const Timer& t) { return t.removed; }),
                   timers.end());
      updates.erase(std::remove_if(updates.begin(), updates.end(),
                                   [](const UpdateEntry& u) { return u.removed; }),
                    updates.end());
      sweepNeeded = false;
    }
    for (Timer& t : pendingTimers) {
      if (!t.removed) {
        timers.push_back(std::move(t));
      } else if (t.fn) {
        graveyard.push_back(std::move(t.fn));
      }
    }
    pendingTimers.clear();
    for (const UpdateEntry& u : pendingUpdates) {
      if (!u.removed) insertUpdate(u);
    }
    pendingUpdates.clear();
    settling = false;
  }  // the graveyard goes here

  void runTimer(Timer& t, float dt);
};

Scheduler::Scheduler() : impl_(new Impl) {}

Scheduler::~Scheduler() { delete impl_; }

void Scheduler::scheduleUpdate(Node* target, int priority) {
  if (!target) return;
  unscheduleUpdate(target);
  UpdateEntry e{target, priority, impl_->nextOrder++, impl_->isPaused(target), false};
  impl_->added(target);
  if (impl_->walking) {
    impl_->pendingUpdates.push_back(e);
  } else {
    impl_->insertUpdate(e);
  }
}

void Scheduler::unscheduleUpdate(Node* target) {
  if (!impl_->hasEntries(target)) return;
  impl_->forEachUpdate([&](UpdateEntry& u) {
    if (u.target == target && !u.removed) impl_->removeUpdate(u);
  });
  if (!impl_->walking) impl_->settle();
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn,
                         float interval, int repeat, float delay) {
  if (!target || !fn) return;
  unschedule(target, key);
  Timer t;
  t.target = target;
  t.key = key;
  t.fn = std::move(fn);
  t.interval = interval > 0.f ? interval : 0.0;
  t.delay = delay < 0.f ? t.interval : delay;
  t.repeatsLeft = repeat < 0 ? -1 : repeat;
  t.paused = impl_->isPaused(target);
  impl_->added(target);
  if (impl_->walking) {
    impl_->pendingTimers.push_back(std::move(t));
  } else {
    impl_->timers.push_back(std::move(t));
  }
}

void Scheduler::unschedule(Node* target, const std::string& key) {
  if (!impl_->hasEntries(target)) return;
  impl_->forEachTimer([&](Timer& t) {
    if (t.target == target && !t.removed && t.key == key) impl_->removeTimer(t);
  });
  if (!impl_->walking) impl_->settle();
}

void Scheduler::unscheduleAll(Node* target) {
  if (!impl_->pausedTargets.empty()) impl_->pausedTargets.erase(target);
  if (!impl_->hasEntries(target)) return;
  impl_->forEachTimer([&](Timer& t) {
    if (t.target == target && !t.removed) impl_->removeTimer(t);
  });
  impl_->forEachUpdate([&](UpdateEntry& u) {
    if (u.target == target && !u.removed) impl_->removeUpdate(u);
  });
  if (!impl_->walking) impl_->settle();
}

void Scheduler::unscheduleAll(const std::vector<const Node*>& targets) {
  if (!impl_->pausedTargets.empty())
    for (const Node* target : targets) impl_->pausedTargets.erase(target);
  // Most nodes never schedule anything: only those with entries are looked for in the lists,
  // in one sorted array (a hash set would allocate for each of thousands of armatures).
  std::vector<const Node*> scheduled;
  for (const Node* target : targets)
    if (impl_->hasEntries(target)) scheduled.push_back(target);
  if (scheduled.empty()) return;
  const std::less<const Node*> before;
  std::sort(scheduled.begin(), scheduled.end(), before);
  auto listed = [&](const Node* target) {
    return std::binary_search(scheduled.begin(), scheduled.end(), target, before);
  };
  impl_->forEachTimer([&](Timer& t) {
    if (!t.removed && listed(t.target)) impl_->removeTimer(t);
  });
  impl_->forEachUpdate([&](UpdateEntry& u) {
    if (!u.removed && listed(u.target)) impl_->removeUpdate(u);
  });
  if (!impl_->walking) impl_->settle();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  if (!impl_->hasEntries(target)) return false;
  bool found = false;
  impl_->forEachTimer([&](Timer& t) {
    if (t.target == target && !t.removed && t.key == key) found = true;
  });
  return found;
}

void Scheduler::pauseTarget(Node* target) {
  impl_->pausedTargets.insert(target);
  impl_->forEachTimer([&](Timer& t) { if (t.target == target) t.paused = true; });
  impl_->forEachUpdate([&](UpdateEntry& u) { if (u.target == target) u.paused = true; });
}

void Scheduler::resumeTarget(Node* target) {
  impl_->pausedTargets.erase(target);
  impl_->forEachTimer([&](Timer& t) { if (t.target == target) t.paused = false; });
  impl_->forEachUpdate([&](UpdateEntry& u) { if (u.target == target) u.paused = false; });
}

void Scheduler::Impl::runTimer(Timer& t, float dt) {
  t.elapsed += dt;
  double due = t.fired ? t.interval : t.delay;
  if (t.elapsed + kTimeSlack < due) return;
  // One call per frame at most; the time past the due moment counts towards the next call, but
  // a long stall does not pile up a backlog of calls.
  float sinceLast = static_cast<float>(t.elapsed);
  t.elapsed = t.interval > 0 ? std::min(std::max(t.elapsed - due, 0.0), t.interval) : 0.0;
  bool last = t.repeatsLeft == 0;
  if (t.repeatsLeft > 0) --t.repeatsLeft;
  t.fired = true;
  if (last) removeTimer(t);
  // The callback may unschedule or replace this timer (that only marks it; the function lives
  // until the walk ends) or release its target (kept alive here).
  RefPtr<Node> keep(t.target);
  t.fn(sinceLast);
}

void Scheduler::update(float dt) {
  dt *= timeScale_;
  Impl& s = *impl_;
  s.walking = true;
  // Index loops: entries added by callbacks wait in the pending lists, so these vectors do not
  // grow while walked.
  for (size_t i = 0; i < s.timers.size(); ++i) {
    Timer& t = s.timers[i];
    if (t.removed || t.paused || !t.target->isRunning()) continue;
    s.runTimer(t, dt);
  }
  for (size_t i = 0; i < s.updates.size(); ++i) {
    UpdateEntry& u = s.updates[i];
    if (u.removed || u.paused || !u.target->isRunning()) continue;
    RefPtr<Node> keep(u.target);
    u.target->update(dt);
  }
  s.walking = false;
  s.settle();
}

}  // namespace engine
