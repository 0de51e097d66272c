#pragma once
// What the scene graph draws through. Backends: SDL window, SDL off-screen, null.

#include <string>

#include "engine/base/Types.h"

namespace engine {

class Texture;

class Renderer {
 public:
  virtual ~Renderer() = default;

  /// Makes this renderer's form of the texture's decoded pixels (a GPU texture) if it has none
  /// yet. Renderers call it themselves when a texture is first drawn; calling it earlier only
  /// moves the upload out of the frame.
  virtual void prepareTexture(Texture& texture) = 0;

  virtual void beginFrame(const Color3B& clear) = 0;
  /// Draws the pixel rectangle `source` (origin top-left) of the texture as the quad
  /// (0, 0)-(quad.width, quad.height) of node space, mapped to world space by `toWorld`.
  virtual void drawTexture(const Texture& texture, const Rect& source, const Size& quad,
                           const AffineTransform& toWorld, const Color4B& tint, bool flipX,
                           bool flipY) = 0;
  /// Fills the node-space rectangle.
  virtual void fillRect(const Rect& rect, const AffineTransform& toWorld,
                        const Color4B& color) = 0;
  /// Limits the drawing that follows to the world-space rectangle (intersected with the limit
  /// already in force) until the matching popClip. Renderers without pixels ignore it.
  virtual void pushClip(const Rect& worldRect) { (void)worldRect; }
  virtual void popClip() {}
  virtual void endFrame() = 0;
  /// Writes the last frame as PNG; false when this renderer keeps no pixels.
  virtual bool saveScreenshot(const std::string& pngPath) { (void)pngPath; return false; }
};

}  // namespace engine
