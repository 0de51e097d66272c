/*
 * Wraps an atlas label as a child and sizes the widget from the text, since both setting the
 * character map and changing the text end in resize().
 */
#include "engine/ui/DigitLabel.h"

#include "engine/core/Label.h"
#include "engine/ui/WidgetInternals.h"

namespace engine {

DigitLabel* DigitLabel::create() {
  return static_cast<DigitLabel*>((new DigitLabel())->autorelease());
}

DigitLabel::DigitLabel() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

void DigitLabel::setProperty(const std::string& text, const std::string& charMap, int itemWidth,
                             int itemHeight, char startChar) {
  // The old label must leave the children before its pointer is overwritten.
  if (label_) label_->removeFromParent();
  label_ = LabelAtlas::create(text, charMap, itemWidth, itemHeight, startChar);
  if (label_) addChild(label_, kInternalZ);
  itemWidth_ = itemWidth;
  itemHeight_ = itemHeight;
  text_ = text;
  resize();
}

void DigitLabel::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  if (label_) label_->setString(text);
  resize();
}

void DigitLabel::resize() {
  // With glyphs of 20 x 30, "3:10" has four characters and gives 80 x 30.
  setContentSize(Size(float(itemWidth_) * float(text_.size()), float(itemHeight_)));
  if (label_) {
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setPosition(0, 0);
  }
}

}  // namespace engine
