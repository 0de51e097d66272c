#include "engine/ui/LayoutRegistry.h"

#include <algorithm>

#include "engine/ui/Widget.h"

namespace engine {

LayoutRegistry& LayoutRegistry::instance() {
  // Never destroyed: widgets still alive at exit (in the director's last scene, say) leave the
  // registry from their destructors, whatever the order in which statics go.
  static LayoutRegistry* registry = new LayoutRegistry();
  return *registry;
}

void LayoutRegistry::rememberRoot(Widget* root) { roots_.push_back(root); }

void LayoutRegistry::forgetRoot(Widget* root) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
}

Widget* LayoutRegistry::latestRoot(const std::string& file) const {
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
    if ((*it)->getLayoutFile() == file) return *it;
  return nullptr;
}

}  // namespace engine
