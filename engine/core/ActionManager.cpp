#include "engine/core/ActionManager.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

struct Slot {
  Action* action;  // retained
  bool removed;
  bool fresh;  // added during the current walk: first stepped in the next frame
};

struct TargetEntry {
  Node* target;
  std::vector<Slot> slots;
  bool paused = false;
  bool dead = false;  // every action removed; the entry goes at the next sweep
};

}  // namespace

struct ActionManager::Impl {
  std::vector<std::unique_ptr<TargetEntry>> entries;  // in order of first action
  std::unordered_map<const Node*, TargetEntry*> byTarget;
  std::unordered_set<const Node*> pausedTargets;  // kept even while a node has no actions
  bool walking = false;
  bool sweepNeeded = false;
  bool freshAdded = false;

  TargetEntry* find(const Node* target) const {
    auto it = byTarget.find(target);
    return it == byTarget.end() ? nullptr : it->second;
  }

  bool sweeping = false;

  // A removed action is stopped at once (an action stopped from inside its own step sees its
  // target cleared and does nothing more), but released only by the sweep: an action being
  // stepped is never freed under its own feet, and releasing one (whose call-back may own the
  // last reference of a node) cannot re-enter a sweep.
  bool deferring() const { return walking || sweeping; }

  void removeSlot(Slot& s) {
    if (s.removed) return;
    s.removed = true;
    sweepNeeded = true;
    s.action->stop();
  }

  void compact(TargetEntry& e) {
    for (size_t i = 0; i < e.slots.size(); ++i) {
      if (!e.slots[i].removed || !e.slots[i].action) continue;
      Action* a = e.slots[i].action;
      e.slots[i].action = nullptr;
      a->release();
    }
    auto& v = e.slots;
    v.erase(std::remove_if(v.begin(), v.end(), [](const Slot& s) { return s.removed; }), v.end());
    if (v.empty()) e.dead = true;
  }

  void sweep() {
    if (sweeping) {
      sweepNeeded = true;
      return;
    }
    sweeping = true;
    do {
      sweepNeeded = false;
      for (size_t i = 0; i < entries.size(); ++i) compact(*entries[i]);
      for (auto it = entries.begin(); it != entries.end();) {
        if ((*it)->dead) {
          byTarget.erase((*it)->target);
          it = entries.erase(it);
        } else {
          ++it;
        }
      }
    } while (sweepNeeded);
    sweeping = false;
  }

  // An entry without live actions is marked dead at once (its node may be about to go away,
  // and a dead entry's node is never looked at); it is erased now or after the walk.
  void removeIfEmpty(TargetEntry& e) {
    bool anyLive = std::any_of(e.slots.begin(), e.slots.end(),
                               [](const Slot& s) { return !s.removed; });
    if (!anyLive) e.dead = true;
    if (!deferring()) sweep();
  }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() {
  removeAllActions();
  delete impl_;
}

void ActionManager::addAction(Action* action, Node* target) {
  if (!action || !target) return;
  TargetEntry* e = impl_->find(target);
  if (!e || e->dead) {
    if (e) {  // a dead entry of the same node still waits for the sweep: revive it
      e->dead = false;
    } else {
      impl_->entries.push_back(std::make_unique<TargetEntry>());
      e = impl_->entries.back().get();
      e->target = target;
      e->paused = impl_->pausedTargets.count(target) != 0;
      impl_->byTarget[target] = e;
    }
  }
  action->retain();
  e->slots.push_back(Slot{action, false, impl_->walking});
  if (impl_->walking) impl_->freshAdded = true;
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action || !action->getTarget()) return;
  TargetEntry* e = impl_->find(action->getTarget());
  if (!e) return;
  for (Slot& s : e->slots) {
    if (s.action == action && !s.removed) {
      impl_->removeSlot(s);
      break;
    }
  }
  impl_->removeIfEmpty(*e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  TargetEntry* e = impl_->find(target);
  if (!e) return;
  for (Slot& s : e->slots) {
    if (!s.removed && s.action->getTag() == tag) {
      impl_->removeSlot(s);
      break;
    }
  }
  impl_->removeIfEmpty(*e);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  TargetEntry* e = impl_->find(target);
  if (!e) return;
  for (Slot& s : e->slots) impl_->removeSlot(s);
  impl_->removeIfEmpty(*e);
}

void ActionManager::removeAllActions() {
  for (auto& e : impl_->entries) {
    for (Slot& s : e->slots) impl_->removeSlot(s);
    e->dead = true;
  }
  if (impl_->deferring()) return;
  impl_->sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  TargetEntry* e = impl_->find(target);
  if (!e) return nullptr;
  for (const Slot& s : e->slots) {
    if (!s.removed && s.action->getTag() == tag) return s.action;
  }
  return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  TargetEntry* e = impl_->find(target);
  if (!e) return 0;
  int n = 0;
  for (const Slot& s : e->slots) n += s.removed ? 0 : 1;
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  impl_->pausedTargets.insert(target);
  if (TargetEntry* e = impl_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (!impl_->pausedTargets.empty()) impl_->pausedTargets.erase(target);
  if (TargetEntry* e = impl_->find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
  Impl& m = *impl_;
  m.walking = true;
  // Index loops over lists that only grow at their ends while walked; entries are heap objects,
  // so a reallocation of the outer vector moves no entry.
  for (size_t i = 0; i < m.entries.size(); ++i) {
    TargetEntry* e = m.entries[i].get();
    if (e->dead || e->paused || !e->target->isRunning()) continue;
    RefPtr<Node> keep(e->target);  // an action may remove its own node
    for (size_t k = 0; k < e->slots.size(); ++k) {
      if (e->dead) break;
      Slot& s = e->slots[k];
      if (s.removed || s.fresh) continue;
      Action* a = s.action;
      a->step(dt);
      Slot& after = e->slots[k];  // the slot vector may have grown during the step
      if (!after.removed && a->isDone()) m.removeSlot(after);
    }
  }
  m.walking = false;
  if (m.freshAdded) {
    for (auto& e : m.entries) {
      for (Slot& s : e->slots) s.fresh = false;
    }
    m.freshAdded = false;
  }
  if (m.sweepNeeded) m.sweep();
}

}  // namespace engine
