// The sprite constructors that load a picture by path (through the texture cache).
#include "engine/core/Sprite.h"
#include "engine/services/TextureCache.h"

namespace engine {

Sprite* Sprite::create(const std::string& path) {
  Sprite* s = create();
  s->setTexture(path);
  return s;
}

Sprite* Sprite::create(const std::string& path, const Rect& rectInPixels) {
  Sprite* s = create();
  if (s->setTexture(path)) s->setTextureRect(rectInPixels);
  return s;
}

bool Sprite::setTexture(const std::string& path) {
  // A picture that cannot be loaded leaves an empty sprite; the cache reports the miss.
  Texture* t = TextureCache::instance().addImage(path);
  setTexture(t);
  return t != nullptr;
}

}  // namespace engine
