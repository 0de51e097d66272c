#pragma once
// A TrueType text widget; its size follows the text.

#include <string>

#include "engine/core/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

class Text : public Widget {
 public:
  static Text* create();
  void setText(const std::string& text);
  const std::string& getText() const;
  /// A TTF path or family name; unknown fonts fall back to the engine's font.
  void setFontName(const std::string& font);
  const std::string& getFontName() const { return font_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  void setTextColor(const Color3B& color);
  const Color3B& getTextColor() const { return textColor_; }
  void setAlignment(TextAlignment alignment);
  /// Lays the text out in a box of this size (the widget keeps the size).
  void setFixedSize(const Size& size);
  LabelTTF* getLabel() const { return label_; }

 protected:
  Text();

 private:
  void rebuild();
  void resize();
  LabelTTF* label_ = nullptr;  // a child
  std::string text_;
  std::string font_;
  float fontSize_ = 20.f;
  Color3B textColor_;
  TextAlignment alignment_ = TextAlignment::Center;
  bool fixedSize_ = false;
  Size fixed_;
};

}  // namespace engine
