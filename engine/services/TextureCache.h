#pragma once
// Decoded pictures by path, shared by every sprite that shows them. Pictures are decoded when
// they are loaded, whatever the renderer (the game's arithmetic uses their pixel sizes even
// when nothing is drawn); renderers upload the pixels when they first draw a texture.

#include <string>
#include <vector>

namespace engine {

class Texture;

class TextureCache {
 public:
  static TextureCache& instance();
  /// The texture of the picture (loaded on first use; a key given to addImageFromRGBA that is
  /// not a file finds that picture), or nullptr when it cannot be read (the miss is reported as
  /// a "picture").
  Texture* addImage(const std::string& path);
  /// Starts decoding the picture on a worker thread: the next addImage of it that has to load
  /// it (even after the cache was emptied) takes the decoded picture, waiting for the decode if
  /// it is still under way, instead of decoding on the engine thread. For a screen about to be
  /// shown in a frame that can spare no time.
  void prepareImage(const std::string& path);
  /// The picture is still being decoded after prepareImage: an addImage of it now would wait.
  bool isPreparing(const std::string& path) const;
  /// Caches a picture made in code under `key` (RGBA bytes, row by row from the top), replacing
  /// any texture cached under that key. Returns nullptr when the size is not positive.
  Texture* addImageFromRGBA(const std::string& key, int width, int height,
                            const unsigned char* rgba);
  /// The cached texture, or nullptr, without loading.
  Texture* textureForKey(const std::string& path) const;
  bool contains(const std::string& path) const;
  /// Drops the cache's references: textures still used by sprites live on until released.
  void removeAllTextures();
  /// The same, but keeps the pictures of `kept` that it holds (the next screen shows them).
  void removeAllTexturesExcept(const std::vector<std::string>& kept);
  /// Drops the textures that nothing but the cache uses.
  void removeUnusedTextures();
  int count() const;
  /// The keys of the cached textures (resolved file paths, or the keys of pictures made in
  /// code), in sorted order.
  std::vector<std::string> keys() const;

 private:
  TextureCache();
  ~TextureCache();
  struct Impl;
  Impl* impl_;
};

}  // namespace engine
