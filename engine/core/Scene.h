#pragma once
// The root of what the director shows: a node sized to the window.

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();

 protected:
  Scene();
};

}  // namespace engine
