#pragma once
// Text: a TrueType label, and a digit label drawn from a character-map picture.

#include <string>
#include <vector>

#include "engine/core/Sprite.h"

namespace engine {

struct TextShapeKey;
enum class TextAlignment { Left, Center, Right };

/// TTF text. Anchor (0.5, 0.5). The content size is the rendered text's size (or the fixed
/// dimensions, when set: a positive width wraps the text at word breaks, a positive height
/// fixes the height and centres the lines vertically). Drawn white and tinted by the node's
/// colour. Measured at once and rasterised at the first draw; neither needs a display.
class LabelTTF : public Sprite {
 public:
  /// `font` is a TTF file path (resolved through the file utilities) or a family name; an
  /// unknown font falls back to the engine's default font.
  static LabelTTF* create(const std::string& text, const std::string& font, float fontSize);
  static LabelTTF* create(const std::string& text, const std::string& font, float fontSize,
                          const Size& dimensions, TextAlignment alignment);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  const std::string& getFontName() const { return font_; }
  void setDimensions(const Size& d);
  void setHorizontalAlignment(TextAlignment a);

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            const Color3B& color) override;

  /// Makes the pixels now instead of at the next draw (a text seen before, with the same font,
  /// size, dimensions and alignment, comes from the text cache: see TextCache).
  void rasteriseNow();

 protected:
  LabelTTF() = default;
  /// Measures the text (lines, wrapping, content size); the pixels are made at the next draw.
  void relayout();

 private:
  void rasterise();
  int pixelSize() const;
  TextShapeKey shapeKey() const;
  std::string text_;
  std::string fontPath_;
  std::vector<std::string> lines_;
  bool pixelsStale_ = true;
  std::string font_;
  float fontSize_ = 20.f;
  Size dimensions_;
  TextAlignment alignment_ = TextAlignment::Center;
};

/// Rasterises every TTF label of a tree now: a tree built ahead of time (off the stage) leaves
/// its texts in the text cache for the labels that show them later.
void prepareTexts(Node* tree);

/// Text drawn glyph by glyph from a character map: a picture holding equal cells of
/// `itemWidth` x `itemHeight` pixels, left to right and top to bottom, the first cell being
/// `startChar`. Anchor (0, 0), like the engine's other atlas text.
class LabelAtlas : public Node {
 public:
  static LabelAtlas* create(const std::string& text, const std::string& charMapPath,
                            int itemWidth, int itemHeight, char startChar);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  /// The character map (nullptr when its picture could not be loaded: nothing is drawn, the
  /// content size still follows the text).
  Texture* getTexture() const { return charMap_.get(); }

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            const Color3B& color) override;

 protected:
  LabelAtlas() = default;
  ~LabelAtlas() override;

 private:
  std::string text_;
  RefPtr<Texture> charMap_;
  int itemWidth_ = 0;
  int itemHeight_ = 0;
  char startChar_ = '0';
};

}  // namespace engine
