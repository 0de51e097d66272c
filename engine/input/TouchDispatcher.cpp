/*
 * Offers each new touch to the registered delegates in priority order and sends its later events
 * to those that claimed it; the back key goes to a separate list. Callbacks may register,
 * unregister or start and end touches, so during a dispatch removals only set flags and additions
 * wait in pending lists. Once the outermost dispatch is over, settle applies both. Code that walks
 * the lists therefore raises the dispatching count first and calls settle after lowering it.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/services/Log.h"

namespace engine {

struct TouchDispatcher::Entry {
  TouchDelegate* delegate;
  // May be null. Registration does not retain it; it is retained only while a callback of the
  // delegate runs.
  Ref* owner;
  int priority;
  bool swallows;
  unsigned order;  // registration order: among equal priorities the latest comes first
  // Marked rather than erased, so the indices of a running walk stay right.
  bool removed;
};

struct TouchDispatcher::LiveTouch {
  Touch touch;
  std::vector<TouchDelegate*> claimants;  // in claim order; null once unregistered
  bool over = false;  // ended or cancelled during a dispatch; erased after it
};

namespace {

struct KeypadEntry {
  KeypadDelegate* delegate;
  Ref* owner;
  bool removed;
};

// Keeps a delegate's owner alive while the delegate's callback runs.
class OwnerGuard {
 public:
  explicit OwnerGuard(Ref* owner) : owner_(owner) {
    if (owner_) owner_->retain();
  }
  ~OwnerGuard() {
    if (owner_) owner_->release();
  }
  OwnerGuard(const OwnerGuard&) = delete;
  OwnerGuard& operator=(const OwnerGuard&) = delete;

 private:
  Ref* owner_;
};

}  // namespace

struct TouchDispatcher::Impl {
  // Lower priorities first; among equal priorities the delegate registered last, which is the
  // one added on top of the others, first.
  static bool comesBefore(const Entry& l, const Entry& r) {
    // Priority 0 with orders 3 and 5 and priority -1 with order 7 are offered as 7, 5, 3.
    return l.priority != r.priority ? l.priority < r.priority : l.order > r.order;
  }

  std::vector<Entry> entries;  // in offering order (see comesBefore)
  std::vector<Entry> pending;  // registered during a dispatch
  std::vector<std::unique_ptr<LiveTouch>> live;  // heap objects: callbacks may add touches
  std::vector<KeypadEntry> keypad;
  std::vector<KeypadEntry> keypadPending;
  unsigned nextOrder = 0;
  // A depth, not a flag: a callback can start another dispatch, and the lists must stay put until
  // the outer one is done as well.
  int dispatching = 0;
  bool sweepNeeded = false;

  // Searches the pending list too, so a delegate added inside a callback counts as registered at
  // once. The pointer is good only until either list changes.
  Entry* find(const TouchDelegate* d) {
    for (Entry& e : entries) {
      if (e.delegate == d && !e.removed) return &e;
    }
    for (Entry& e : pending) {
      if (e.delegate == d && !e.removed) return &e;
    }
    return nullptr;
  }

  // Finished touches are skipped, so an id can be used again before settle has erased the old
  // touch.
  LiveTouch* findTouch(int id) {
    for (auto& t : live) {
      if (t->touch.getId() == id && !t->over) return t.get();
    }
    return nullptr;
  }

  void insertSorted(const Entry& e) {
    auto at = std::upper_bound(entries.begin(), entries.end(), e, comesBefore);
    entries.insert(at, e);
  }

  // Changes made by callbacks land once the outermost dispatch is over.
  void settle() {
    // An inner dispatch leaves the work to the outer one, whose indices and touch references would
    // otherwise break.
    if (dispatching > 0) return;
    live.erase(std::remove_if(live.begin(), live.end(), [](const auto& t) { return t->over; }),
               live.end());
    if (sweepNeeded) {
      entries.erase(std::remove_if(entries.begin(), entries.end(),
                                   [](const Entry& e) { return e.removed; }),
                    entries.end());
      keypad.erase(std::remove_if(keypad.begin(), keypad.end(),
                                  [](const KeypadEntry& e) { return e.removed; }),
                   keypad.end());
      sweepNeeded = false;
    }
    for (const Entry& e : pending) {
      if (!e.removed) insertSorted(e);
    }
    pending.clear();
    for (const KeypadEntry& e : keypadPending) {
      if (!e.removed) keypad.push_back(e);
    }
    keypadPending.clear();
  }

  void resort() { std::sort(entries.begin(), entries.end(), comesBefore); }  // total order

  // Sends one event of a claimed touch to every claimant still registered.
  template <class Fn>
  void toClaimants(LiveTouch& t, Fn fn) {
    ++dispatching;
    for (size_t i = 0; i < t.claimants.size(); ++i) {
      // Read afresh at each step, because an earlier callback may have unregistered this delegate
      // and nulled its slot.
      TouchDelegate* d = t.claimants[i];
      if (!d) continue;
      Entry* e = find(d);
      if (!e) continue;
      // The entry is not used once the callback has run: a registration made there can reallocate
      // the pending list that it may lie in.
      OwnerGuard guard(e->owner);
      fn(d, &t.touch);
    }
    --dispatching;
  }

  // Outside any other dispatch, settle destroys t, so the caller must not use it afterwards.
  void cancel(LiveTouch& t) {
    t.over = true;  // a callback that cancels again finds nothing to cancel
    toClaimants(t, [](TouchDelegate* d, Touch* touch) { d->onTouchCancelled(touch); });
    settle();
  }
};

TouchDispatcher& TouchDispatcher::instance() {
  // Never deleted, like the state in impl(), so destructors of static objects can still unregister
  // at exit.
  static TouchDispatcher* dispatcher = new TouchDispatcher();
  return *dispatcher;
}

TouchDispatcher::Impl* TouchDispatcher::impl() {
  static Impl* state = new Impl();
  return state;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows,
                                          Ref* owner) {
  if (!delegate) return;
  Impl& s = *impl();
  // The first registration stands, with its priority and swallow setting unchanged.
  if (s.find(delegate)) {
    log("touch: delegate already registered; ignored");
    return;
  }
  Entry e{delegate, owner, priority, swallows, s.nextOrder++, false};
  if (s.dispatching > 0) {
    s.pending.push_back(e);
  } else {
    s.insertSorted(e);
  }
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
  Impl& s = *impl();
  // The search skips marked entries, so the loop ends once none is left, and an unknown delegate
  // is simply not found.
  for (Entry* e = s.find(delegate); e; e = s.find(delegate)) {
    e->removed = true;
    s.sweepNeeded = true;
  }
  // It takes no further events of the touches it claimed.
  for (auto& t : s.live) {
    for (TouchDelegate*& c : t->claimants) {
      if (c == delegate) c = nullptr;
    }
  }
  s.settle();
}

void TouchDispatcher::removeAllDelegates() {
  Impl& s = *impl();
  for (Entry& e : s.entries) e.removed = true;
  for (Entry& e : s.pending) e.removed = true;
  for (KeypadEntry& e : s.keypad) e.removed = true;
  for (KeypadEntry& e : s.keypadPending) e.removed = true;
  for (auto& t : s.live) {
    // The claimants are dropped without onTouchCancelled being called, unlike in cancelAllTouches.
    std::fill(t->claimants.begin(), t->claimants.end(), nullptr);
    t->over = true;
  }
  s.sweepNeeded = true;
  s.settle();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
  return const_cast<TouchDispatcher*>(this)->impl()->find(delegate) != nullptr;
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
  Impl& s = *impl();
  Entry* e = s.find(delegate);
  if (!e || e->priority == priority) return;
  if (s.dispatching > 0) {
    // Re-register after the dispatch so the walk keeps its order.
    Entry moved = *e;
    // The copy was taken before this mark, so it stays registered. It also keeps its order number,
    // which still decides its place among equal priorities.
    e->removed = true;
    s.sweepNeeded = true;
    moved.priority = priority;
    s.pending.push_back(moved);
    return;
  }
  e->priority = priority;
  s.resort();
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
  Impl& s = *impl();
  if (LiveTouch* old = s.findTouch(id)) s.cancel(*old);  // that touch was never ended
  s.live.push_back(std::make_unique<LiveTouch>(LiveTouch{Touch(id, location), {}, false}));
  LiveTouch& t = *s.live.back();
  ++s.dispatching;
  // If A claims without swallowing and B claims and swallows, both become claimants and C, after
  // them, is not asked. The walk also stops when a callback cancels this very touch. Delegates
  // registered meanwhile are pending and do not see this touch begin.
  for (size_t i = 0; i < s.entries.size() && !t.over; ++i) {
    Entry e = s.entries[i];
    if (e.removed) continue;
    bool claimed;
    {
      OwnerGuard guard(e.owner);
      claimed = e.delegate->onTouchBegan(&t.touch);
    }
    if (!claimed) continue;
    // Looks at the list entry, not the copy made before the call: the callback, or the release of
    // the owner just after it, may have unregistered the delegate, which must then not become a
    // claimant.
    if (!s.entries[i].removed) t.claimants.push_back(e.delegate);
    if (e.swallows) break;
  }
  --s.dispatching;
  if (t.claimants.empty()) t.over = true;  // nobody wants its later events
  s.settle();
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
  Impl& s = *impl();
  LiveTouch* t = s.findTouch(id);
  if (!t) return;
  t->touch.moveTo(location);
  s.toClaimants(*t, [](TouchDelegate* d, Touch* touch) { d->onTouchMoved(touch); });
  s.settle();
}

void TouchDispatcher::touchEnded(int id, Vec2 location) {
  Impl& s = *impl();
  LiveTouch* t = s.findTouch(id);
  if (!t) return;
  t->touch.moveTo(location);
  // Set before the callbacks, so one that begins a touch with the same id gets a new object and
  // one that cancels all touches skips this one. The object itself lasts until settle.
  t->over = true;
  s.toClaimants(*t, [](TouchDelegate* d, Touch* touch) { d->onTouchEnded(touch); });
  s.settle();
}

void TouchDispatcher::touchCancelled(int id, Vec2 location) {
  Impl& s = *impl();
  // A negative id stands for all touches, and the location is then ignored.
  if (id < 0) {
    cancelAllTouches();
    return;
  }
  if (LiveTouch* t = s.findTouch(id)) {
    t->touch.moveTo(location);
    s.cancel(*t);
  }
}

void TouchDispatcher::cancelAllTouches() {
  Impl& s = *impl();
  ++s.dispatching;  // keeps every touch object in place while the claimants hear of it
  // The size is read at each step, so touches begun by the callbacks are reached and cancelled
  // too.
  for (size_t i = 0; i < s.live.size(); ++i) {
    if (!s.live[i]->over) s.cancel(*s.live[i]);
  }
  --s.dispatching;
  s.settle();
}

void TouchDispatcher::addKeypadDelegate(KeypadDelegate* delegate, Ref* owner) {
  if (!delegate) return;
  Impl& s = *impl();
  auto registered = [&](const std::vector<KeypadEntry>& v) {
    return std::any_of(v.begin(), v.end(), [&](const KeypadEntry& e) {
      return e.delegate == delegate && !e.removed;
    });
  };
  // Both lists are checked, so adding a delegate twice within one callback still registers it
  // once.
  if (registered(s.keypad) || registered(s.keypadPending)) return;
  KeypadEntry e{delegate, owner, false};
  if (s.dispatching > 0) {
    s.keypadPending.push_back(e);
  } else {
    s.keypad.push_back(e);
  }
}

void TouchDispatcher::removeKeypadDelegate(KeypadDelegate* delegate) {
  Impl& s = *impl();
  for (KeypadEntry& e : s.keypad) {
    if (e.delegate == delegate && !e.removed) e.removed = true, s.sweepNeeded = true;
  }
  for (KeypadEntry& e : s.keypadPending) {
    if (e.delegate == delegate) e.removed = true;
  }
  s.settle();
}

void TouchDispatcher::backKey() {
  Impl& s = *impl();
  ++s.dispatching;
  // Nothing swallows the key: it goes to every delegate still registered, in registration order.
  // Those added by a callback wait for the next press.
  for (size_t i = 0; i < s.keypad.size(); ++i) {
    KeypadEntry e = s.keypad[i];
    if (e.removed) continue;
    OwnerGuard guard(e.owner);
    e.delegate->keyBackClicked();
  }
  --s.dispatching;
  s.settle();
}

}  // namespace engine
