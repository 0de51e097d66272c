/*
 * Pairs a memory surface with an SDL software renderer that draws into it, and reads the result
 * back from the surface. The base class does the drawing; at the end of a frame present() flushes,
 * after which screenshots and pixel reads see that frame.
 */
#include "engine/backend/OffscreenRenderer.h"

#include <SDL_image.h>

#include <cmath>

#include "engine/services/Log.h"

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int pixelWidth, int pixelHeight,
                                                             Size design) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
  // One check covers both failures: without a surface no renderer is tried, and freeing a null
  // surface below does nothing.
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    log("renderer: cannot make a %dx%d off-screen target (%s)", pixelWidth, pixelHeight,
        SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(renderer, surface, design));
}

OffscreenRenderer::OffscreenRenderer(SDL_Renderer* renderer, SDL_Surface* surface, Size design)
    : SdlRenderer(renderer, design, /*letterbox=*/false), surface_(surface) {}

OffscreenRenderer::~OffscreenRenderer() {
  // The renderer draws into the surface: it must go first.
  destroyRenderer();
  SDL_FreeSurface(surface_);
}

// SDL queues render commands, so without the flush the surface could still lack the last draws.
void OffscreenRenderer::present() { SDL_RenderFlush(sdl()); }

bool OffscreenRenderer::saveScreenshot(const std::string& pngPath) {
  if (IMG_SavePNG(surface_, pngPath.c_str()) != 0) {
    log("renderer: cannot save screenshot \"%s\" (%s)", pngPath.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

Color4B OffscreenRenderer::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color4B(0, 0, 0, 0);
  // RGBA32 stores the bytes as R, G, B, A on either byte order. Rows are stepped by pitch, which
  // may be larger than width * 4.
  const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
  return Color4B(p[0], p[1], p[2], p[3]);
}

Color4B OffscreenRenderer::pixelAtDesign(Vec2 designPoint) const {
  SDL_FRect area = designArea();
  Size design = designSize();
  float x = area.x + designPoint.x * area.w / design.width;
  // Design y goes up and rows go down: on a 720x1280 target of the same design size, y = 1 gives
  // row 1279, while y = 0 gives 1280, which is outside and reads as transparent black.
  float y = area.y + area.h - designPoint.y * area.h / design.height;
  return pixelAt(int(std::floor(x)), int(std::floor(y)));
}

}  // namespace engine
