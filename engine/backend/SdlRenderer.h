#pragma once
// The scene graph drawn through an SDL_Renderer: every sprite is two triangles with its exact
// affine transform (SDL_RenderGeometry), and consecutive draws of one texture go out as one
// batch. Design points (origin bottom-left, y up) are mapped onto the target's pixels.

#include <SDL.h>

#include <vector>

#include "engine/core/Renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
 public:
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// The design size after the resolution policy; the runner keeps it current.
  void setDesignSize(Size design) { design_ = design; }
  Size designSize() const { return design_; }

  void prepareTexture(Texture& texture) override;
  void beginFrame(const Color3B& clear) override;
  void drawTexture(const Texture& texture, const Rect& source, const Size& quad,
                   const AffineTransform& toWorld, const Color4B& tint, bool flipX,
                   bool flipY) override;
  void fillRect(const Rect& rect, const AffineTransform& toWorld, const Color4B& color) override;
  void pushClip(const Rect& worldRect) override;
  void popClip() override;
  void endFrame() override;

  /// Batches (geometry submissions) and quads of the last frame.
  int lastFrameBatches() const { return lastBatches_; }
  int lastFrameQuads() const { return lastQuads_; }
  /// Where the design area lies on the target now, in target pixels (origin top-left).
  SDL_FRect designArea() const;

 protected:
  /// `letterbox`: keep the design aspect (black bars) instead of stretching to the target.
  SdlRenderer(SDL_Renderer* renderer, Size design, bool letterbox);
  SDL_Renderer* sdl() const { return renderer_; }
  /// Ends this renderer's life early (the base destructor then has nothing left to do).
  void destroyRenderer();
  /// How textures are sampled when scaled: the window smooths, the off-screen target samples
  /// the nearest pixel (exact, and the same result on every machine).
  virtual SDL_ScaleMode textureScaleMode() const { return SDL_ScaleModeNearest; }
  /// Called at the end of the frame once everything is submitted.
  virtual void present() {}

 private:
  void flushBatch();
  void addQuad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
               const Color4B& color);
  SDL_FPoint toPixels(const Vec2& world) const;

  SDL_Renderer* renderer_ = nullptr;
  unsigned serial_ = 0;
  Size design_;
  bool letterbox_ = true;
  SDL_FRect area_{0, 0, 0, 0};

  std::vector<SDL_Rect> clips_;  // nested clip rectangles in target pixels, innermost last

  SDL_Texture* batchTexture_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int batches_ = 0, quads_ = 0;
  int lastBatches_ = 0, lastQuads_ = 0;
};

}  // namespace engine
