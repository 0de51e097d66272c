/*
 * Counts draw requests and, when recording is on, keeps path, centre and tint of each; beginFrame
 * resets both, so results stay readable after the frame ends.
 */
#include "engine/backend/NullRenderer.h"

#include "engine/services/Texture.h"

namespace engine {

void NullRenderer::beginFrame(const Color3B&) {
  drawCount_ = 0;
  draws_.clear();
}

void NullRenderer::drawTexture(const Texture& texture, const Rect&, const Size& quad,
                               const AffineTransform& toWorld, const Color4B& tint, bool, bool) {
  ++drawCount_;
  if (recording_) {
    // The quad starts at the local origin, so a 100x40 one has its centre at (50, 20) before the
    // transform.
    draws_.push_back({texture.path(), toWorld.apply({quad.width * 0.5f, quad.height * 0.5f}), tint});
  }
}

void NullRenderer::fillRect(const Rect& rect, const AffineTransform& toWorld,
                            const Color4B& color) {
  ++drawCount_;
  if (recording_) draws_.push_back({"", toWorld.apply({rect.midX(), rect.midY()}), color});
}

}  // namespace engine
