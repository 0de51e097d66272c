/*
 * Keeps the text's attributes in its own fields and mirrors them onto a LabelTTF child. Most
 * setters update that child in place, but a new font goes through rebuild(), which replaces the
 * child and reapplies the stored values. resize() then takes the widget's size from the label, or
 * from the fixed size, and centres the label in it.
 */
#include "engine/ui/Text.h"

#include "engine/core/Label.h"
#include "engine/ui/WidgetInternals.h"

namespace engine {

Text* Text::create() { return static_cast<Text*>((new Text())->autorelease()); }

Text::Text() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  rebuild();
}

const std::string& Text::getText() const { return text_; }

void Text::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  if (label_) label_->setString(text);
  resize();
}

void Text::setFontName(const std::string& font) {
  if (font == font_) return;
  font_ = font;
  rebuild();
}

void Text::setFontSize(float size) {
  fontSize_ = size;
  if (label_) label_->setFontSize(size);
  resize();
}

void Text::setTextColor(const Color3B& color) {
  textColor_ = color;
  if (label_) label_->setColor(color);
}

void Text::setAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  if (label_) label_->setHorizontalAlignment(alignment);
}

void Text::setFixedSize(const Size& size) {
  fixedSize_ = true;
  fixed_ = size;
  if (label_) label_->setDimensions(size);
  resize();
}

void Text::rebuild() {
  if (label_) label_->removeFromParent();
  label_ = LabelTTF::create(text_, font_, fontSize_);
  // Without a label the setters still store their values, and the next rebuild() that gets one
  // applies them.
  if (!label_) return;
  label_->setColor(textColor_);
  label_->setHorizontalAlignment(alignment_);
  if (fixedSize_) label_->setDimensions(fixed_);
  addChild(label_, kInternalZ);
  resize();
}

void Text::resize() {
  if (!label_) return;
  setContentSize(fixedSize_ ? fixed_ : label_->getContentSize());
  label_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

}  // namespace engine
