#pragma once
// The live widget trees built from each layout file, so that a UI action named by file can
// find the tree it animates. Roots register themselves when built and leave when destroyed.

#include <string>
#include <vector>

namespace engine {

class Widget;

class LayoutRegistry {
 public:
  static LayoutRegistry& instance();
  void rememberRoot(Widget* root);
  void forgetRoot(Widget* root);
  /// The most recently built live tree of the file, or nullptr.
  Widget* latestRoot(const std::string& file) const;

 private:
  LayoutRegistry() = default;
  std::vector<Widget*> roots_;  // oldest first
};

}  // namespace engine
