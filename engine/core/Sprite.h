#pragma once
// A textured quad. Anchor point (0.5, 0.5). A sprite whose picture cannot be loaded is still
// created, empty and of size zero, and the miss is reported (see services/Log.h).

#include <string>

#include "engine/core/Node.h"
#include "engine/services/Texture.h"

namespace engine {

class Sprite : public Node {
 public:
  /// An empty sprite (no texture, size zero): a positioned container.
  static Sprite* create();
  /// The picture at `path` (resolved through the file utilities and the texture cache).
  static Sprite* create(const std::string& path);
  /// A sub-rectangle (in pixels, origin top-left of the picture) of the picture.
  static Sprite* create(const std::string& path, const Rect& rectInPixels);
  static Sprite* createWithTexture(Texture* texture);

  /// Replaces the picture; the content size becomes the picture's.
  bool setTexture(const std::string& path);
  void setTexture(Texture* texture);
  Texture* getTexture() const { return texture_.get(); }
  /// Pixel rectangle (origin top-left) of the texture that is drawn; sets the content size.
  void setTextureRect(const Rect& rectInPixels);
  const Rect& getTextureRect() const { return textureRect_; }
  void setFlipX(bool f) { flipX_ = f; }
  void setFlipY(bool f) { flipY_ = f; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            const Color3B& color) override;

 protected:
  Sprite();
  ~Sprite() override;

 private:
  RefPtr<Texture> texture_;
  Rect textureRect_;
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
