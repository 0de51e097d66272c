/*
 * Delivers named notifications to registered callbacks and lets those callbacks add or remove
 * observers while a post is running. During a post, new observers wait in a second list and
 * removed ones are only marked. When the outermost post ends, settle sweeps out the marked ones
 * and moves the waiting ones into the main list. Outside a post, a removal settles at once.
 */
#include "engine/services/NotificationCenter.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Observer {
  const void* target;
  std::string name;
  NotificationCenter::Callback callback;
  bool removed = false;
};

}  // namespace

struct NotificationCenter::Impl {
  std::vector<Observer> observers;
  std::vector<Observer> pending;  // added while a post runs
  // Posts can nest, so this is a depth, not a flag: a post made from a callback takes it from 1 to
  // 2 and back, and the lists change only when it reaches 0.
  int posting = 0;
  bool settling = false;
  bool sweepNeeded = false;

  // Visits both lists, so an observer added during a post can be found or removed before it has
  // joined the main list. The visitor must not add observers, as that could move the elements
  // being walked.
  template <class Fn>
  void forEachLive(Fn fn) {
    for (Observer& o : observers) {
      if (!o.removed) fn(o);
    }
    for (Observer& o : pending) {
      if (!o.removed) fn(o);
    }
  }

  // Callbacks of removed observers are destroyed once the lists are consistent again:
  // destroying one may free an object that removes its own observers.
  void settle() {
    if (posting > 0 || settling) return;
    settling = true;
    // Destroyed on return, after settling is false again, so a removal triggered by a dying
    // callback can run a full settle of its own.
    std::vector<NotificationCenter::Callback> graveyard;
    if (sweepNeeded) {
      for (Observer& o : observers) {
        if (o.removed) graveyard.push_back(std::move(o.callback));
      }
      observers.erase(std::remove_if(observers.begin(), observers.end(),
                                     [](const Observer& o) { return o.removed; }),
                      observers.end());
      sweepNeeded = false;
    }
    // An observer both added and removed within one post ends here without ever having been
    // called.
    for (Observer& o : pending) {
      if (o.removed) {
        graveyard.push_back(std::move(o.callback));
      } else {
        observers.push_back(std::move(o));
      }
    }
    pending.clear();
    settling = false;
  }
};

NotificationCenter& NotificationCenter::instance() {
  // Allocated and never deleted, so objects destroyed at program exit can still remove their
  // observers.
  static NotificationCenter* center = new NotificationCenter();
  return *center;
}

NotificationCenter::NotificationCenter() : impl_(new Impl) {}

NotificationCenter::~NotificationCenter() { delete impl_; }

bool NotificationCenter::addObserver(const void* target, const std::string& name,
                                     Callback callback) {
  // Marked observers do not count as observing, so a callback can remove a target and add it again
  // within the same post.
  if (isObserving(target, name)) return false;
  Observer o{target, name, std::move(callback)};
  if (impl_->posting > 0) {
    impl_->pending.push_back(std::move(o));
  } else {
    impl_->observers.push_back(std::move(o));
  }
  return true;
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
  impl_->forEachLive([&](Observer& o) {
    if (o.target == target && o.name == name) {
      o.removed = true;
      impl_->sweepNeeded = true;
    }
  });
  impl_->settle();
}

int NotificationCenter::removeAllObservers(const void* target) {
  int n = 0;
  impl_->forEachLive([&](Observer& o) {
    if (o.target == target) {
      o.removed = true;
      impl_->sweepNeeded = true;
      ++n;
    }
  });
  // While a post runs this returns at once and the sweep waits for the end of that post.
  impl_->settle();
  return n;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  Impl& s = *impl_;
  ++s.posting;
  // Observers added during the post wait in `pending`, so this vector does not grow; a removed
  // observer is marked and skipped, and its callback object lives until the post is over.
  for (size_t i = 0; i < s.observers.size(); ++i) {
    Observer& o = s.observers[i];
    // The removed mark is read just before each call, so an observer removed by an earlier
    // callback of this post is no longer called.
    if (o.removed || o.name != name || !o.callback) continue;
    o.callback(object);
  }
  --s.posting;
  s.settle();
}

bool NotificationCenter::isObserving(const void* target, const std::string& name) const {
  bool found = false;
  impl_->forEachLive([&](Observer& o) {
    if (o.target == target && o.name == name) found = true;
  });
  return found;
}

void NotificationCenter::clear() {
  // Marking instead of emptying the vectors keeps a clear made from inside a callback from
  // destroying that callback while it runs.
  impl_->forEachLive([&](Observer& o) { o.removed = true; });
  impl_->sweepNeeded = true;
  impl_->settle();
}

}  // namespace engine
