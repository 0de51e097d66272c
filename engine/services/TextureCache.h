#pragma once
// Decoded pictures by path, shared by every sprite that shows them.

#include <string>

namespace engine {

class Texture;

class TextureCache {
 public:
  static TextureCache& instance();
  /// The texture of the picture (loaded on first use), or nullptr when it cannot be read (the
  /// miss is reported as a "picture").
  Texture* addImage(const std::string& path);
  /// The cached texture, or nullptr, without loading.
  Texture* textureForKey(const std::string& path) const;
  bool contains(const std::string& path) const;
  /// Drops the cache's references: textures still used by sprites live on until released.
  void removeAllTextures();
  /// Drops the textures that nothing but the cache uses.
  void removeUnusedTextures();
  int count() const;

 private:
  TextureCache();
  ~TextureCache();
  struct Impl;
  Impl* impl_;
};

}  // namespace engine
