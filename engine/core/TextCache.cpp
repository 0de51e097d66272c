/*
 * Keeps measured text shapes and rasterised text textures in two maps, each paired with a list of
 * its keys in order of use. An entry stores its key's position in that list, so a hit moves to the
 * front without a search and eviction takes the back. Map and list must change together.
 */
#include "engine/core/TextCache.h"

#include <tuple>
#include <utility>

namespace engine {

bool TextShapeKey::operator<(const TextShapeKey& o) const {
  // The numbers come first, so strings are compared only when those tie.
  return std::tie(pixelSize, wrapWidth, text, fontPath) <
         std::tie(o.pixelSize, o.wrapWidth, o.text, o.fontPath);
}

bool TextPixelsKey::operator<(const TextPixelsKey& o) const {
  return std::tie(width, height, fixedHeight, alignment, shape) <
         std::tie(o.width, o.height, o.fixedHeight, o.alignment, o.shape);
}

TextCache& TextCache::instance() {
  static TextCache cache;
  return cache;
}

// The result points into the map, so it is valid only until the entry is evicted or the cache
// cleared.
const TextShape* TextCache::findShape(const TextShapeKey& key) {
  auto it = shapes_.find(key);
  if (it == shapes_.end()) return nullptr;
  shapeUse_.splice(shapeUse_.begin(), shapeUse_, it->second.use);
  return &it->second.shape;
}

void TextCache::addShape(const TextShapeKey& key, TextShape shape) {
  if (shapes_.count(key)) return;
  while (shapes_.size() >= kMaxShapes && !shapeUse_.empty()) {
    // The map entry goes first: the key passed to erase lives in the list node that pop_back
    // destroys.
    shapes_.erase(shapeUse_.back());
    shapeUse_.pop_back();
  }
  shapeUse_.push_front(key);
  shapes_.emplace(key, ShapeEntry{std::move(shape), shapeUse_.begin()});
}

Texture* TextCache::findPixels(const TextPixelsKey& key) {
  auto it = pixels_.find(key);
  if (it == pixels_.end()) return nullptr;
  pixelsUse_.splice(pixelsUse_.begin(), pixelsUse_, it->second.use);
  return it->second.texture.get();
}

void TextCache::addPixels(const TextPixelsKey& key, Texture* texture) {
  if (!texture || pixels_.count(key)) return;
  const std::size_t bytes =
      std::size_t(texture->pixelWidth()) * std::size_t(texture->pixelHeight()) * 4u;
  // A text larger than the whole budget is drawn but not kept.
  if (bytes > kMaxPixelBytes) return;
  // A 1024 x 512 texture counts as 2,097,152 bytes, so four fill the budget and a fifth evicts the
  // least recently used.
  while (pixelBytes_ + bytes > kMaxPixelBytes && !pixelsUse_.empty()) {
    auto victim = pixels_.find(pixelsUse_.back());
    pixelBytes_ -= victim->second.bytes;
    pixels_.erase(victim);
    pixelsUse_.pop_back();
  }
  pixelsUse_.push_front(key);
  pixels_.emplace(key, PixelsEntry{RefPtr<Texture>(texture), bytes, pixelsUse_.begin()});
  pixelBytes_ += bytes;
}

void TextCache::clear() {
  shapes_.clear();
  shapeUse_.clear();
  pixels_.clear();
  pixelsUse_.clear();
  pixelBytes_ = 0;
}

}  // namespace engine
