/*
 * Draws one of three pictures stretched over the button, chosen at each draw from the enabled,
 * bright and highlighted state. The normal picture gives the size until a fixed size is set, and
 * both ways of sizing centre the title again.
 */
#include "engine/ui/Button.h"

#include "engine/core/Label.h"
#include "engine/ui/WidgetInternals.h"

namespace engine {

Button* Button::create() { return static_cast<Button*>((new Button())->autorelease()); }

Button::Button() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setTouchEnabled(true);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
  normal_ = loadPicture(normal);
  // normal_ must be loaded first, since an empty or repeated name shares it instead of loading
  // again.
  pressed_ = pressed.empty() || pressed == normal ? normal_ : RefPtr<Texture>(loadPicture(pressed));
  disabled_ =
      disabled.empty() || disabled == normal ? normal_ : RefPtr<Texture>(loadPicture(disabled));
  if (!fixedSize_) setContentSize(normal_ ? normal_->contentSize() : Size());
  if (title_) title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void Button::setFixedSize(const Size& size) {
  fixedSize_ = true;
  setContentSize(size);
  if (title_) title_->setPosition(size.width / 2, size.height / 2);
}

void Button::setTitle(const std::string& text, const std::string& font, float fontSize,
                      const Color3B& color) {
  // The label is made once and reused; title_ is a plain pointer, kept alive by the label being a
  // child.
  if (!title_) {
    title_ = LabelTTF::create(text, font, fontSize);
    addChild(title_, kInternalZ);
  } else {
    title_->setString(text);
    title_->setFontSize(fontSize);
  }
  title_->setColor(color);
  title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

Texture* Button::currentPicture() const {
  // Tested before the highlight, so a button that is not bright keeps its disabled picture even
  // while pressed.
  if (!isEnabled() || !bright_) return disabled_.get();
  if (isHighlighted()) return pressed_.get();
  return normal_.get();
}

void Button::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                  const Color3B& color) {
  const Size& s = getContentSize();
  drawPicture(renderer, currentPicture(), Rect(0, 0, s.width, s.height), toWorld, opacity, color);
}

}  // namespace engine
