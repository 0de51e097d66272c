/*
 * Turns a finger's position into an integer percent and draws the bar, the filled part and the
 * thumb from it. onTouchEvent() stores the percent and tells the listener, while setPercent()
 * stores it silently. The widget's width, taken from the bar picture or fixed, is the scale for
 * both touch and drawing.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Slider* Slider::create() { return static_cast<Slider*>((new Slider())->autorelease()); }

Slider::Slider() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setTouchEnabled(true);
}

void Slider::loadBarTexture(const std::string& bar) {
  bar_ = loadPicture(bar);
  if (!fixedSize_) setContentSize(bar_ ? bar_->contentSize() : Size());
}

void Slider::loadProgressBarTexture(const std::string& progress) {
  progress_ = loadPicture(progress);
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
  // Loaded first because the other two states share it when their name is empty or the same.
  thumb_ = loadPicture(normal);
  thumbPressed_ =
      pressed.empty() || pressed == normal ? thumb_ : RefPtr<Texture>(loadPicture(pressed));
  thumbDisabled_ =
      disabled.empty() || disabled == normal ? thumb_ : RefPtr<Texture>(loadPicture(disabled));
}

void Slider::setFixedSize(const Size& size) {
  fixedSize_ = true;
  setContentSize(size);
}

void Slider::setPercent(int percent) { percent_ = std::clamp(percent, 0, 100); }

void Slider::onTouchEvent(TouchEventType type, const Vec2& local) {
  if (type != TouchEventType::Began && type != TouchEventType::Moved) return;
  float width = getContentSize().width;
  // With no bar picture and no fixed size the width is 0, which would be the divisor below.
  if (width <= 0.f) return;
  int percent = std::clamp(int(std::lround(local.x / width * 100.f)), 0, 100);
  if (percent == percent_) return;
  percent_ = percent;
  if (listener_) {
    // Calls a copy, so the listener may replace itself through addEventListener() while it runs.
    Callback cb = listener_;
    cb(this, SliderEventType::PercentChanged);
  }
}

void Slider::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                  const Color3B& color) {
  const Size& s = getContentSize();
  drawPicture(renderer, bar_.get(), Rect(0, 0, s.width, s.height), toWorld, opacity, color);
  float fill = s.width * float(percent_) / 100.f;
  if (progress_ && fill > 0.f) {
    Rect source(0, 0, progress_->pixelWidth() * float(percent_) / 100.f,
                float(progress_->pixelHeight()));
    drawPicture(renderer, progress_.get(), source, Rect(0, 0, fill, s.height), toWorld, opacity,
                color);
  }
  Texture* thumb =
      !isEnabled() ? thumbDisabled_.get() : (isHighlighted() ? thumbPressed_.get() : thumb_.get());
  if (thumb) {
    // The thumb is centred on the end of the fill: at 25 % of 200 points a 30 point thumb spans 35
    // to 65, and at 0 % half of it hangs over the left edge.
    Size t = thumb->contentSize();
    drawPicture(renderer, thumb,
                Rect(fill - t.width / 2, (s.height - t.height) / 2, t.width, t.height), toWorld,
                opacity, color);
  }
}

}  // namespace engine
