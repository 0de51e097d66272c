/*
 * Turns strings into drawable labels, either from TrueType fonts or from a picture of equal
 * character cells. For a TTF label, creation and changes of text, size or dimensions run
 * relayout(), which breaks and measures the lines through the text cache and sets the content
 * size. The pixels are only marked stale then; rasterise() makes them or finds them in the cache
 * when the label is drawn or rasteriseNow() is called. Glyphs are rendered white so that one
 * texture serves every tint. The atlas label has no such step: its draw() cuts one cell per byte
 * straight from the character map.
 */
#include "engine/core/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Renderer.h"
#include "engine/core/TextCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/TextureCache.h"
#include "engine/services/TexturePixels.h"

namespace engine {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

bool endsWith(const std::string& s, const char* tail) {
  std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// A family name ("Arial", "Helvetica-Bold") maps onto the default family, keeping boldness.
std::string defaultFontFor(const std::string& name) {
  bool bold = name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
  return std::string(kFontFolder) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

// The result is never empty: a file that cannot be found is reported and then replaced by a
// default face, bold if the name says so.
std::string resolveFont(const std::string& name) {
  // The suffix test is case-sensitive, so "Title.TTF" counts as a family name unless it also holds
  // a slash.
  bool looksLikeFile = endsWith(name, ".ttf") || endsWith(name, ".otf") ||
                       name.find('/') != std::string::npos;
  if (looksLikeFile) {
    std::string full = FileUtils::instance().fullPathForFilename(name);
    if (!full.empty()) return full;
    reportContentMiss("font", name);
  }
  return defaultFontFor(name);
}

// Open fonts by file and pixel size; closed (and the library shut) at exit.
class FontCache {
 public:
  static FontCache& instance() {
    static FontCache cache;
    return cache;
  }
  ~FontCache() {
    // Fonts must be closed before TTF_Quit() shuts the library. Entries for fonts that failed to
    // open hold null and are skipped.
    for (auto& entry : fonts_) {
      if (entry.second) TTF_CloseFont(entry.second);
    }
    if (initialised_) TTF_Quit();
  }
  /// The font, or nullptr (logged once per file and size) when it cannot be opened.
  TTF_Font* font(const std::string& path, int size) {
    auto key = std::make_pair(path, size);
    auto it = fonts_.find(key);
    // A stored null is a hit too, which is what keeps a failed font from being opened and logged
    // again at each call.
    if (it != fonts_.end()) return it->second;
    if (!initialised_) {
      if (TTF_Init() != 0) {
        log("label: font library unavailable (%s)", TTF_GetError());
        // Only this file and size are marked as failed; initialised_ stays false, so a request for
        // another key tries TTF_Init() again.
        return fonts_[key] = nullptr;
      }
      initialised_ = true;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) log("label: cannot open font \"%s\" (%s)", path.c_str(), TTF_GetError());
    return fonts_[key] = f;
  }

 private:
  bool initialised_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

int textWidth(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  // Empty text, which has nothing to measure, keeps the width of 0.
  if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
  return w;
}

// Splits at newlines and, when maxWidth > 0, wraps at spaces (a word wider than the line
// stands on a line of its own).
std::vector<std::string> breakLines(TTF_Font* font, const std::string& text, float maxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    // At the last paragraph end is npos, and a count of npos takes the rest of the text. A
    // trailing newline gives one more, empty line: "a\n" becomes "a" and "".
    std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
    if (maxWidth <= 0.f) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      size_t pos = 0;
      // The bound is inclusive so that an empty paragraph, or one ending in a space, still gets a
      // last pass with an empty word and leaves through the break below.
      while (pos <= paragraph.size()) {
        size_t space = paragraph.find(' ', pos);
        std::string word = paragraph.substr(pos, space == std::string::npos ? space : space - pos);
        std::string candidate = line.empty() ? word : line + " " + word;
        // With maxWidth 100, words of 40, 50 and 60 and a space of 5, the first two join at 95;
        // the third would make 160, so the line is pushed and the third word starts the next.
        // Testing for an empty line avoids pushing a blank one before an over-wide first word.
        if (!line.empty() && float(textWidth(font, candidate)) > maxWidth) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        if (space == std::string::npos) break;
        pos = space + 1;
      }
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

// ---- LabelTTF -------------------------------------------------------------------------------

LabelTTF* LabelTTF::create(const std::string& text, const std::string& font, float fontSize) {
  return create(text, font, fontSize, Size(), TextAlignment::Center);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& font, float fontSize,
                           const Size& dimensions, TextAlignment alignment) {
  auto* label = new LabelTTF;
  label->autorelease();
  label->text_ = text;
  label->font_ = font;
  // Resolved once here; later changes of text or size reuse this path.
  label->fontPath_ = resolveFont(font);
  label->fontSize_ = fontSize;
  label->dimensions_ = dimensions;
  label->alignment_ = alignment;
  label->relayout();
  return label;
}

void LabelTTF::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void LabelTTF::setFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  relayout();
}

void LabelTTF::setDimensions(const Size& d) {
  if (d.width == dimensions_.width && d.height == dimensions_.height) return;
  dimensions_ = d;
  relayout();
}

void LabelTTF::setHorizontalAlignment(TextAlignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  // Alignment moves lines inside an unchanged box, so only the pixels need making again, not the
  // layout.
  pixelsStale_ = true;
}

// Rounds to whole pixels, at least 1, so sizes 19.6 and 20.4 both use the font opened at 20.
int LabelTTF::pixelSize() const { return std::max(1, int(std::lround(fontSize_))); }

TextShapeKey LabelTTF::shapeKey() const {
  // Negative widths become 0, since both mean no wrapping and can share one entry. Height and
  // alignment are left out because they do not affect line breaks.
  return TextShapeKey{fontPath_, pixelSize(), text_, std::max(0.f, dimensions_.width)};
}

void LabelTTF::relayout() {
  pixelsStale_ = true;
  lines_.clear();
  float width = 0.f, height = 0.f;
  if (!text_.empty()) {
    const TextShapeKey key = shapeKey();
    const TextShape* shape = TextCache::instance().findShape(key);
    if (!shape) {
      // The font is needed only on a cache miss. If it cannot be opened, nothing is cached and the
      // measured size stays zero.
      if (TTF_Font* font = FontCache::instance().font(fontPath_, pixelSize())) {
        TextShape made;
        made.lines = breakLines(font, text_, dimensions_.width);
        for (const std::string& line : made.lines)
          made.width = std::max(made.width, float(textWidth(font, line)));
        made.height = float(TTF_FontLineSkip(font)) * float(made.lines.size());
        TextCache::instance().addShape(key, std::move(made));
        // The shape was moved into the cache, so it is looked up again rather than read from made.
        shape = TextCache::instance().findShape(key);
      }
    }
    if (shape) {
      lines_ = shape->lines;
      width = shape->width;
      height = shape->height;
    }
  }
  // Fixed dimensions replace the measured ones, even when the text is empty.
  if (dimensions_.width > 0.f) width = dimensions_.width;
  if (dimensions_.height > 0.f) height = dimensions_.height;
  setContentSize(Size(width, height));
}

void LabelTTF::rasterise() {
  pixelsStale_ = false;
  // Kept so that it can be set again after each setTexture() below, holding the box that
  // relayout() measured.
  Size size = getContentSize();
  // Rounded up so that a fractional edge is not cut: 41.2 becomes 42 pixels.
  int w = int(std::ceil(size.width)), h = int(std::ceil(size.height));
  TTF_Font* font = FontCache::instance().font(fontPath_, pixelSize());
  if (!font || w <= 0 || h <= 0) {
    setTexture(static_cast<Texture*>(nullptr));
    setContentSize(size);
    return;
  }
  // Whether the height is fixed is part of the key because it decides where the lines start, even
  // for equal pixel sizes.
  const TextPixelsKey key{shapeKey(), w, h, dimensions_.height > 0.f, int(alignment_)};
  if (Texture* cached = TextCache::instance().findPixels(key)) {
    setTexture(cached);
    setContentSize(size);
    return;
  }
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!canvas) return;
  // The clear pixels are white as well, so mixing neighbouring pixels when scaling brings in no
  // dark fringe.
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
  int skip = TTF_FontLineSkip(font);
  // Three lines of 24 in a height of 100 start at (100 - 72) / 2 = 14. In a height of 50 they
  // start at -11, and the text is clipped at both ends.
  int y = (h - skip * int(lines_.size())) / 2;
  if (dimensions_.height <= 0.f) y = 0;
  for (const std::string& line : lines_) {
    if (!line.empty()) {
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
      if (glyphs) {
        int x = 0;
        if (alignment_ == TextAlignment::Center) x = (w - glyphs->w) / 2;
        if (alignment_ == TextAlignment::Right) x = w - glyphs->w;
        // Copies the glyphs' colour and alpha as they are instead of blending them with the
        // canvas.
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
        SDL_Rect at{x, y, glyphs->w, glyphs->h};
        SDL_BlitSurface(glyphs, nullptr, canvas, &at);
        SDL_FreeSurface(glyphs);
      }
    }
    // Empty lines advance too, which keeps blank rows in the text.
    y += skip;
  }
  // Shared through the text cache, not the texture cache: the pixels never change once made.
  auto* texture = new Texture("label:" + text_, w, h);
  texture->setBackendData(std::make_unique<TexturePixels>(canvas));
  TextCache::instance().addPixels(key, texture);
  setTexture(texture);
  // Gives up the reference from new, only after the cache and the sprite have received the
  // texture.
  texture->release();
  setContentSize(size);
}

void LabelTTF::rasteriseNow() {
  if (pixelsStale_) rasterise();
}

void prepareTexts(Node* tree) {
  if (!tree) return;
  if (auto* label = dynamic_cast<LabelTTF*>(tree)) label->rasteriseNow();
  // Hidden nodes are visited as well, so texts that appear later are ready.
  for (Node* child : tree->getChildren()) prepareTexts(child);
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                    const Color3B& color) {
  if (pixelsStale_) rasterise();
  if (getTexture()) Sprite::draw(renderer, toWorld, opacity, color);
}

// ---- LabelAtlas -----------------------------------------------------------------------------

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapPath,
                               int itemWidth, int itemHeight, char startChar) {
  auto* label = new LabelAtlas;
  label->autorelease();
  label->charMap_ = TextureCache::instance().addImage(charMapPath);
  // A negative cell size becomes 0, which draw() rejects before dividing by it.
  label->itemWidth_ = std::max(0, itemWidth);
  label->itemHeight_ = std::max(0, itemHeight);
  label->startChar_ = startChar;
  label->setString(text);
  return label;
}

LabelAtlas::~LabelAtlas() = default;

void LabelAtlas::setString(const std::string& text) {
  text_ = text;
  // Counts bytes, not characters: "125" with cells 16 wide measures 48, and a multi-byte UTF-8
  // character takes several cells.
  setContentSize(Size(float(itemWidth_) * float(text_.size()), float(itemHeight_)));
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                      const Color3B& color) {
  if (!charMap_ || itemWidth_ <= 0 || itemHeight_ <= 0) return;
  // Whole cells only; leftover pixels at the right or bottom edge are ignored.
  int columns = charMap_->pixelWidth() / itemWidth_;
  int rows = charMap_->pixelHeight() / itemHeight_;
  Size quad{float(itemWidth_), float(itemHeight_)};
  Color4B tint(color, opacity);
  for (size_t i = 0; i < text_.size(); ++i) {
    // Both sides go through unsigned char so that bytes above 127 do not turn negative where char
    // is signed.
    int index = static_cast<unsigned char>(text_[i]) - static_cast<unsigned char>(startChar_);
    if (index < 0 || index >= columns * rows) continue;  // not in the map: a blank cell
    // With '0' first, 5 columns and 16 x 20 cells, '7' has index 7: column 2, row 1, source corner
    // (32, 20).
    Rect source(float((index % columns) * itemWidth_), float((index / columns) * itemHeight_),
                quad.width, quad.height);
    AffineTransform cell = toWorld;
    // Steps along the label's own x axis in world space, so rotated or scaled text keeps its
    // baseline.
    cell.tx += toWorld.a * quad.width * float(i);
    cell.ty += toWorld.b * quad.width * float(i);
    renderer.drawTexture(*charMap_, source, quad, cell, tint, false, false);
  }
}

}  // namespace engine
