/*
 * Builds a window-sized root node whose position places its corner while rotation and scale pivot
 * about its centre.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
  Scene* s = new Scene();
  s->autorelease();
  return s;
}

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::instance().getWinSize());
}

}  // namespace engine
