#pragma once
// How a screen or dialog reports to its owner that it has finished: it calls removeThisNode
// with a code (usually the tag of the button that ended it) instead of removing itself. A
// screen with no delegate removes itself from its parent.

namespace engine {
class Node;
}

class UiDelegate {
 public:
  virtual ~UiDelegate();
  /// `node` is the reporting screen; the owner decides whether and how it goes away.
  virtual void removeThisNode(int code, engine::Node* node) = 0;
};
