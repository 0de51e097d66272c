#include "engine/core/Sprite.h"

#include "engine/backend/Renderer.h"

namespace engine {

Sprite* Sprite::create() {
  Sprite* s = new Sprite();
  s->autorelease();
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  Sprite* s = create();
  s->setTexture(texture);
  return s;
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() = default;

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
  if (!texture_->backendData()) renderer.prepareTexture(*texture_);
  renderer.drawTexture(*texture_, textureRect_, getContentSize(), toWorld,
                       Color4B(color, opacity), flipX_, flipY_);
}

}  // namespace engine
