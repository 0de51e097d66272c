#pragma once
// A digit label: text drawn from a character map whose first glyph is `startChar` (with '0'
// the glyph after '9' is ':', the separator of texts such as "3:10"). Its size follows the text.

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class LabelAtlas;

class DigitLabel : public Widget {
 public:
  static DigitLabel* create();
  /// Sets the character map (a content path, glyphs of itemWidth x itemHeight pixels) and text.
  void setProperty(const std::string& text, const std::string& charMap, int itemWidth,
                   int itemHeight, char startChar);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  LabelAtlas* getLabel() const { return label_; }

 protected:
  DigitLabel();

 private:
  void resize();
  LabelAtlas* label_ = nullptr;  // a child
  std::string text_;
  int itemWidth_ = 0;
  int itemHeight_ = 0;
};

}  // namespace engine
