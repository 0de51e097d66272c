#pragma once
// SDL's software renderer drawing into a surface in memory: no display needed. The last frame
// can be saved as PNG and its pixels read (screenshots, pixel checks in tests).

#include <memory>
#include <string>

#include "engine/backend/SdlRenderer.h"

namespace engine {

class OffscreenRenderer : public SdlRenderer {
 public:
  /// A target of `pixelWidth` x `pixelHeight`; the design size is stretched onto it (the
  /// resolution policies keep the aspect, so this is the phone's own mapping). nullptr when
  /// SDL cannot make the target (logged).
  static std::unique_ptr<OffscreenRenderer> create(int pixelWidth, int pixelHeight, Size design);
  ~OffscreenRenderer() override;

  bool saveScreenshot(const std::string& pngPath) override;
  int pixelWidth() const { return surface_->w; }
  int pixelHeight() const { return surface_->h; }
  /// The pixel at (x, y) of the target (origin top-left); transparent black outside.
  Color4B pixelAt(int x, int y) const;
  /// The pixel under a design point (origin bottom-left).
  Color4B pixelAtDesign(Vec2 designPoint) const;

 private:
  OffscreenRenderer(SDL_Renderer* renderer, SDL_Surface* surface, Size design);
  void present() override;
  SDL_Surface* surface_;
};

}  // namespace engine
