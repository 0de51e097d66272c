#pragma once
// The renderer that draws nothing: fast headless runs (tests, benchmarks, the autoplay bot).
// It counts what it was asked to draw, and on request records each draw, so that tests can
// check the drawing order without pixels.

#include <string>
#include <vector>

#include "engine/core/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  struct Draw {
    /// The texture's path, or "" for a filled rectangle.
    std::string texture;
    /// The centre of the drawn quad in world space.
    Vec2 worldCenter;
    Color4B tint;
  };

  void prepareTexture(Texture&) override {}
  void beginFrame(const Color3B& clear) override;
  void drawTexture(const Texture& texture, const Rect& source, const Size& quad,
                   const AffineTransform& toWorld, const Color4B& tint, bool flipX,
                   bool flipY) override;
  void fillRect(const Rect& rect, const AffineTransform& toWorld, const Color4B& color) override;
  void endFrame() override { ++frames_; }

  /// Records every draw of the following frames (kept until the next beginFrame).
  void setRecording(bool on) { recording_ = on; }
  const std::vector<Draw>& lastFrameDraws() const { return draws_; }
  /// Draw requests of the frame in progress or last ended.
  int drawCount() const { return drawCount_; }
  unsigned long frameCount() const { return frames_; }

 private:
  bool recording_ = false;
  std::vector<Draw> draws_;
  int drawCount_ = 0;
  unsigned long frames_ = 0;
};

}  // namespace engine
