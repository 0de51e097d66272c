#pragma once
// The screen as the director sees it: the frame size in pixels and the design resolution with
// its policy, from which the visible size and origin follow.

#include "engine/base/Types.h"

namespace engine {

enum class ResolutionPolicy {
  /// Design size stretched to the frame.
  ExactFit,
  /// The design width fills the frame; the visible height grows or shrinks with the aspect.
  FixedWidth,
  /// The design height fills the frame; the visible width grows or shrinks with the aspect.
  FixedHeight,
};

class View {
 public:
  explicit View(Size frameSizeInPixels);

  Size getFrameSize() const { return frame_; }
  /// Until a design resolution is set the design size equals the frame size (scale 1).
  void setFrameSize(Size s);
  /// With FixedWidth/FixedHeight the design size grows along the free axis, so the window size
  /// becomes (720, frameH * 720 / frameW) resp. (frameW * 1280 / frameH, 1280).
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  ResolutionPolicy getPolicy() const { return policy_; }
  /// The design size after the policy (the "window size" of the scene graph).
  Size getDesignSize() const { return design_; }
  Size getVisibleSize() const { return design_; }
  Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
  /// Pixels per design point along x and y.
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  /// Converts a screen position (pixels, origin top-left) into design points (origin
  /// bottom-left).
  Vec2 screenToDesign(Vec2 pixels) const;

 private:
  void recompute();
  Size frame_;
  Size requested_;
  bool hasDesign_ = false;
  Size design_;
  ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
  float scaleX_ = 1.f, scaleY_ = 1.f;
};

}  // namespace engine
