/*
 * Implements a node that draws one picture, or nothing while it has no texture. Every way of
 * setting a picture ends in setTextureRect, which keeps the drawn rectangle and the node's content
 * size in step, so a new texture discards an earlier sub-rectangle.
 */
#include "engine/core/Sprite.h"

#include "engine/core/Renderer.h"
#include "engine/services/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
  Sprite* s = new Sprite();
  s->autorelease();
  return s;
}

Sprite* Sprite::create(const std::string& path) {
  Sprite* s = create();
  s->setTexture(path);
  return s;
}

Sprite* Sprite::create(const std::string& path, const Rect& rectInPixels) {
  Sprite* s = create();
  // The rectangle goes in after the texture, which would reset it to the whole picture; after a
  // failed load it is skipped, so the sprite keeps size zero.
  if (s->setTexture(path)) s->setTextureRect(rectInPixels);
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  Sprite* s = create();
  s->setTexture(texture);
  return s;
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() = default;

bool Sprite::setTexture(const std::string& path) {
  // A picture that cannot be loaded leaves an empty sprite; the cache reports the miss.
  Texture* t = TextureCache::instance().addImage(path);
  setTexture(t);
  return t != nullptr;
}

void Sprite::setTexture(Texture* texture) {
  texture_ = texture;
  if (texture) {
    setTextureRect(Rect(0, 0, float(texture->pixelWidth()), float(texture->pixelHeight())));
  } else {
    setTextureRect(Rect());
  }
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
  textureRect_ = rectInPixels;
  setContentSize(rectInPixels.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                  const Color3B& color) {
  if (!texture_ || opacity == 0) return;
  // Backend data is made on the first draw that finds none, so loading a texture needs no
  // renderer.
  if (!texture_->backendData()) renderer.prepareTexture(*texture_);
  renderer.drawTexture(*texture_, textureRect_, getContentSize(), toWorld,
                       Color4B(color, opacity), flipX_, flipY_);
}

}  // namespace engine
