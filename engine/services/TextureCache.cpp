/*
 * Maps resolved file paths, or keys given by code, to textures, holding one reference on each.
 * Loading resolves the path, looks for an entry, then takes a prepared surface from the picture
 * decoder or decodes the file on the spot, and wraps it in a Texture whose backend data owns the
 * surface. Removal releases the cache's reference, so a texture retained elsewhere outlives its
 * entry.
 */
#include "engine/services/TextureCache.h"

#include <SDL_image.h>

#include <cstring>
#include <map>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/PictureDecoder.h"
#include "engine/services/Texture.h"
#include "engine/services/TexturePixels.h"

namespace engine {

struct TextureCache::Impl {
  // Keyed by the resolved file path, so that two spellings of one file share a texture.
  std::map<std::string, Texture*> textures;

  // Takes over the creator's reference, which is why nothing is retained here. The texture held
  // under the key before gives up its reference first, or it would leak when its pointer is
  // overwritten.
  void put(const std::string& key, Texture* texture) {
    auto it = textures.find(key);
    if (it != textures.end()) it->second->release();
    textures[key] = texture;
  }
};

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

TextureCache::TextureCache() : impl_(new Impl) {}

TextureCache::~TextureCache() {
  removeAllTextures();
  delete impl_;
}

namespace {
std::string cacheKey(const std::string& path) {
  std::string full = FileUtils::instance().fullPathForFilename(path);
  return full.empty() ? path : full;
}
}  // namespace

Texture* TextureCache::addImage(const std::string& path) {
  std::string full = FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) {
    // Not a file: perhaps a picture made in code under that key.
    auto made = impl_->textures.find(path);
    if (made != impl_->textures.end()) return made->second;
    reportContentMiss("picture", path);
    return nullptr;
  }
  auto it = impl_->textures.find(full);
  if (it != impl_->textures.end()) return it->second;

  SDL_Surface* surface = PictureDecoder::instance().take(full);
  // toRGBA32 passes a null surface through, so the one check below covers both a failed load and a
  // failed conversion.
  if (!surface) surface = toRGBA32(IMG_Load(full.c_str()));
  if (!surface) {
    log("texture: cannot decode \"%s\" (%s)", full.c_str(), IMG_GetError());
    reportContentMiss("picture", path);
    return nullptr;
  }
  // The texture remembers the path as it was asked for, while the map key is the resolved one.
  auto* texture = new Texture(path, surface->w, surface->h);
  texture->setBackendData(std::make_unique<TexturePixels>(surface));
  impl_->put(full, texture);
  return texture;
}

void TextureCache::prepareImage(const std::string& path) {
  PictureDecoder::instance().start(FileUtils::instance().fullPathForFilename(path));
}

bool TextureCache::isPreparing(const std::string& path) const {
  return PictureDecoder::instance().busyWith(FileUtils::instance().fullPathForFilename(path));
}

Texture* TextureCache::addImageFromRGBA(const std::string& key, int width, int height,
                                        const unsigned char* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    // Rows are copied one by one because the surface's pitch may exceed width * 4 bytes, while the
    // source rows are packed: at width 3, row 2 starts at source byte 24.
    std::memcpy(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch,
                rgba + size_t(y) * size_t(width) * 4, size_t(width) * 4);
  }
  auto* texture = new Texture(key, width, height);
  texture->setBackendData(std::make_unique<TexturePixels>(surface));
  impl_->put(key, texture);
  return texture;
}

Texture* TextureCache::textureForKey(const std::string& path) const {
  auto it = impl_->textures.find(cacheKey(path));
  // A picture made in code stays under its raw key even when that key also resolves to a file, so
  // the raw key is tried second.
  if (it == impl_->textures.end()) it = impl_->textures.find(path);
  return it == impl_->textures.end() ? nullptr : it->second;
}

bool TextureCache::contains(const std::string& path) const { return textureForKey(path) != nullptr; }

void TextureCache::removeAllTextures() {
  std::map<std::string, Texture*> dropped;
  // The map is emptied before the first release, so nothing that runs during a release can find an
  // entry whose texture is gone.
  dropped.swap(impl_->textures);
  for (auto& entry : dropped) entry.second->release();
}

void TextureCache::removeAllTexturesExcept(const std::vector<std::string>& kept) {
  std::map<std::string, Texture*> keep;
  for (const std::string& path : kept) {
    auto it = impl_->textures.find(cacheKey(path));
    // A path listed twice lands here the second time, its entry having already moved to `keep`.
    if (it == impl_->textures.end()) continue;
    keep.insert(*it);
    // Erasing without a release moves the cache's reference to `keep` along with the pointer.
    impl_->textures.erase(it);
  }
  removeAllTextures();
  impl_->textures.swap(keep);
}

void TextureCache::removeUnusedTextures() {
  for (auto it = impl_->textures.begin(); it != impl_->textures.end();) {
    // A count of 1 is the cache's own reference.
    if (it->second->referenceCount() == 1) {
      it->second->release();
      it = impl_->textures.erase(it);
    } else {
      ++it;
    }
  }
}

int TextureCache::count() const { return static_cast<int>(impl_->textures.size()); }

std::vector<std::string> TextureCache::keys() const {
  std::vector<std::string> out;
  out.reserve(impl_->textures.size());
  for (const auto& entry : impl_->textures) out.push_back(entry.first);
  return out;
}

}  // namespace engine
