/*
 * Derives the design size and the pixels per design point from the frame, the requested resolution
 * and the policy. Both setters end in recompute, so they may be called in either order.
 */
#include "engine/core/View.h"

namespace engine {

View::View(Size frameSizeInPixels) : frame_(frameSizeInPixels) { recompute(); }

void View::setFrameSize(Size s) {
  frame_ = s;
  recompute();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  requested_ = Size(width, height);
  policy_ = policy;
  hasDesign_ = width > 0.f && height > 0.f;
  recompute();
}

void View::recompute() {
  bool usable = frame_.width > 0.f && frame_.height > 0.f;
  // An empty frame would otherwise lead to a division by zero.
  if (!hasDesign_ || !usable) {
    design_ = frame_;
    scaleX_ = scaleY_ = 1.f;
    return;
  }
  // Computed in double so that exact ratios (1920 * 720 / 1080) come out exact.
  double fw = frame_.width, fh = frame_.height;
  double rw = requested_.width, rh = requested_.height;
  switch (policy_) {
    case ResolutionPolicy::FixedWidth:
      // A 1080 x 1920 frame with width 720 gives a height of 1280 and a scale of 1.5.
      design_ = Size(requested_.width, static_cast<float>(fh * rw / fw));
      break;
    case ResolutionPolicy::FixedHeight:
      design_ = Size(static_cast<float>(fw * rh / fh), requested_.height);
      break;
    case ResolutionPolicy::ExactFit:
      design_ = requested_;
      break;
  }
  scaleX_ = static_cast<float>(fw / design_.width);
  scaleY_ = static_cast<float>(fh / design_.height);
}

Vec2 View::screenToDesign(Vec2 pixels) const {
  // With that scale, pixel (540, 480) becomes (360, 1280 - 320) = (360, 960).
  return Vec2(pixels.x / scaleX_, design_.height - pixels.y / scaleY_);
}

}  // namespace engine
