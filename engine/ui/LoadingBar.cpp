/*
 * Draws a picture cut to a percentage; the size comes from the picture unless setFixedSize() is
 * called, before or after loadTexture().
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace engine {

LoadingBar* LoadingBar::create() {
  return static_cast<LoadingBar*>((new LoadingBar())->autorelease());
}

LoadingBar::LoadingBar() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

void LoadingBar::loadTexture(const std::string& path) {
  picture_ = loadPicture(path);
  if (!fixedSize_) setContentSize(picture_ ? picture_->contentSize() : Size());
}

void LoadingBar::setFixedSize(const Size& size) {
  fixedSize_ = true;
  setContentSize(size);
}

void LoadingBar::setPercent(int percent) { percent_ = std::clamp(percent, 0, 100); }

void LoadingBar::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                      const Color3B& color) {
  if (!picture_ || percent_ == 0) return;
  const Size& s = getContentSize();
  float part = float(percent_) / 100.f;
  float pw = float(picture_->pixelWidth());
  // The same share is cut from the picture and from the widget, so the picture is revealed, not
  // squeezed. At 25 %, a 200 pixel picture on a 100 point wide bar puts 50 pixels on 25 points;
  // filling from the right starts them at 150 and 75.
  float sourceWidth = pw * part;
  float width = s.width * part;
  Rect source(fromRight_ ? pw - sourceWidth : 0.f, 0, sourceWidth, float(picture_->pixelHeight()));
  Rect quad(fromRight_ ? s.width - width : 0.f, 0, width, s.height);
  drawPicture(renderer, picture_.get(), source, quad, toWorld, opacity, color);
}

}  // namespace engine
