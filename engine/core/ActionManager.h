#pragma once
// Runs the actions of all nodes. Actions added or removed while the manager is stepping take
// effect safely (a removed action is not stepped again; a target removed from inside its own
// action's callback stays alive until the step returns).

#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  void addAction(Action* action, Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  int getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  /// Steps every action of every running, unpaused target by dt; finished actions are removed.
  void update(float dt);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace engine
