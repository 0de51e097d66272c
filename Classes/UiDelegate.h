#pragma once
// How a screen reports to the menu scene that it has finished: the code says which screen (or
// which of its buttons) it was.

namespace engine {
class Node;
}

class UiDelegate {
 public:
  virtual ~UiDelegate() = default;
  /// `node` has finished with `code`; the delegate takes it off the screen.
  virtual void removeThisNode(int code, engine::Node* node) = 0;
};
