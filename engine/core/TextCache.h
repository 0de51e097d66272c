#pragma once
// Text measured and rasterised once: the dialogs of a match show the same strings in every
// match (labels of the layouts, the guide's pages), and measuring a wrapped paragraph with the
// font library or drawing its glyphs costs far more than a frame can spare. Entries are keyed by
// everything that shapes the result, so a hit gives exactly what measuring or drawing again
// would. Both caches are bounded and drop their least recently used entries first.

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/Texture.h"

namespace engine {

/// What shapes the lines of a text: the font file, its pixel size, the text and the width it
/// wraps at (0: no wrapping).
struct TextShapeKey {
  std::string fontPath;
  int pixelSize = 0;
  std::string text;
  float wrapWidth = 0.f;
  bool operator<(const TextShapeKey& o) const;
};

/// The lines of a text and the size they take before any fixed dimensions apply.
struct TextShape {
  std::vector<std::string> lines;
  float width = 0.f;
  float height = 0.f;
};

/// What shapes a text's pixels beyond its lines: the box it is drawn in, whether that box has a
/// fixed height (lines centred vertically) and the alignment.
struct TextPixelsKey {
  TextShapeKey shape;
  int width = 0;
  int height = 0;
  bool fixedHeight = false;
  int alignment = 0;
  bool operator<(const TextPixelsKey& o) const;
};

class TextCache {
 public:
  static TextCache& instance();

  /// The cached shape, or nullptr.
  const TextShape* findShape(const TextShapeKey& key);
  void addShape(const TextShapeKey& key, TextShape shape);

  /// The cached pixels, or nullptr. The texture is shared: it is never changed once made.
  Texture* findPixels(const TextPixelsKey& key);
  void addPixels(const TextPixelsKey& key, Texture* texture);

  /// Drops every entry (labels keep the textures they show).
  void clear();
  std::size_t shapeCount() const { return shapes_.size(); }
  std::size_t pixelBytes() const { return pixelBytes_; }

  static constexpr std::size_t kMaxShapes = 512;
  static constexpr std::size_t kMaxPixelBytes = 8u << 20;

 private:
  TextCache() = default;
  struct ShapeEntry {
    TextShape shape;
    std::list<TextShapeKey>::iterator use;
  };
  struct PixelsEntry {
    RefPtr<Texture> texture;
    std::size_t bytes = 0;
    std::list<TextPixelsKey>::iterator use;
  };
  std::map<TextShapeKey, ShapeEntry> shapes_;
  std::list<TextShapeKey> shapeUse_;  // most recent first
  std::map<TextPixelsKey, PixelsEntry> pixels_;
  std::list<TextPixelsKey> pixelsUse_;
  std::size_t pixelBytes_ = 0;
};

}  // namespace engine
