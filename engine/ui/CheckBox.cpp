/*
 * Draws a box with a cross over it while selected, and flips the selection when a touch ends
 * inside its bounds. The box picture gives the size until a fixed one is set.
 */
#include "engine/ui/CheckBox.h"

namespace engine {

CheckBox* CheckBox::create() { return static_cast<CheckBox*>((new CheckBox())->autorelease()); }

CheckBox::CheckBox() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setTouchEnabled(true);
}

void CheckBox::loadTextures(const std::string& box, const std::string& cross,
                            const std::string& disabled) {
  box_ = loadPicture(box);
  cross_ = loadPicture(cross);
  disabled_ = disabled.empty() || disabled == box ? box_ : RefPtr<Texture>(loadPicture(disabled));
  if (!fixedSize_) setContentSize(box_ ? box_->contentSize() : Size());
}

void CheckBox::setFixedSize(const Size& size) {
  fixedSize_ = true;
  setContentSize(size);
}

void CheckBox::onTouchEvent(TouchEventType type, const Vec2& local) {
  const Size& s = getContentSize();
  if (type != TouchEventType::Ended || !Rect(0, 0, s.width, s.height).containsPoint(local)) return;
  selected_ = !selected_;
  if (listener_) {
    // The listener runs from a copy, so it may replace itself without destroying the function
    // being executed. The selection has already flipped, so isSelected() gives it the new state.
    Callback cb = listener_;
    cb(this, selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
  }
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                    const Color3B& color) {
  const Size& s = getContentSize();
  Rect all(0, 0, s.width, s.height);
  // The disabled picture replaces the box alone; the cross is still drawn over it.
  drawPicture(renderer, isEnabled() ? box_.get() : disabled_.get(), all, toWorld, opacity, color);
  if (selected_) drawPicture(renderer, cross_.get(), all, toWorld, opacity, color);
}

}  // namespace engine
