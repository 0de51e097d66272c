#pragma once
// One bone of an armature: a node placed by the armature's movements that shows one of its
// displays (pictures, or nodes put in their place by the program).

#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

struct BoneData;

class Bone : public Node {
 public:
  /// Builds the bone's displays (pictures are loaded; a missing one is reported).
  static Bone* create(const BoneData& data);

  const std::string& getBoneName() const { return getName(); }
  /// Puts `display` in slot `index` (0 is the bone's first display); index == count appends.
  /// The node keeps its own position and anchor in the bone's box (content size), so (w/2,
  /// h/2) with anchor (0.5, 0.5) is the middle of the bone. Returns false for a bad index.
  bool replaceDisplay(int index, Node* display);
  /// Shows display `index`; -1 shows none.
  void changeDisplay(int index);
  int getDisplayIndex() const { return shown_; }
  int getDisplayCount() const { return static_cast<int>(displays_.size()); }
  /// The shown display node, or nullptr.
  Node* getDisplay() const;

 protected:
  Bone() = default;

 private:
  std::vector<RefPtr<Node>> displays_;
  int shown_ = -1;
};

}  // namespace engine
