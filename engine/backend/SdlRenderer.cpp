/*
 * Turns textured sprites and filled rectangles into quads and collects them in one vertex and
 * index buffer until the texture or the clip changes, or the frame ends. beginFrame must come
 * first, since it measures the target area that toPixels maps into. The draw calls transform
 * corners to pixels and hand them to addQuad; flushBatch submits what has gathered, so the drawing
 * order is kept. endFrame flushes the rest, publishes the counters and calls present(). Textures
 * are uploaded on demand, with the upload tied to this renderer's serial.
 */
#include "engine/backend/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Log.h"
#include "engine/services/Texture.h"
#include "engine/services/TexturePixels.h"

namespace engine {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size design, bool letterbox)
    : renderer_(renderer), serial_(TexturePixels::registerRenderer()), design_(design),
      letterbox_(letterbox) {
  // Room for 1024 quads, at 4 vertices and 6 indices each, before the buffers have to grow.
  vertices_.reserve(4096);
  indices_.reserve(6144);
}

SdlRenderer::~SdlRenderer() { destroyRenderer(); }

void SdlRenderer::destroyRenderer() {
  // Textures uploaded by this renderer die with it; tell them before they could be touched.
  TexturePixels::unregisterRenderer(serial_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  // A derived destructor may call this before the base one does; the null pointer keeps the SDL
  // renderer from being destroyed twice.
  renderer_ = nullptr;
}

void SdlRenderer::prepareTexture(Texture& texture) {
  TexturePixels* pixels = pixelsOf(texture);
  // An upload counts only for the serial it was made under, so a texture uploaded by another
  // renderer is uploaded again here.
  if (!pixels || pixels->uploadedFor(serial_)) return;
  SDL_Texture* uploaded = SDL_CreateTextureFromSurface(renderer_, pixels->surface());
  if (!uploaded) {
    log("renderer: cannot upload \"%s\" (%s)", texture.path().c_str(), SDL_GetError());
    return;
  }
  SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(uploaded, textureScaleMode());
  pixels->setUploaded(uploaded, serial_);
}

SDL_FRect SdlRenderer::designArea() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (!letterbox_) return {0, 0, float(w), float(h)};
  float dw = design_.width > 0 ? design_.width : float(w);
  float dh = design_.height > 0 ? design_.height : float(h);
  // The smaller ratio makes the whole design fit. A 720x1280 design on a 1000x1000 target gets
  // min(1.389, 0.781) = 0.781, so the area is 562.5x1000 with bars of 218.75 pixels left and
  // right.
  float scale = std::min(float(w) / dw, float(h) / dh);
  SDL_FRect area;
  area.w = dw * scale;
  area.h = dh * scale;
  area.x = (float(w) - area.w) * 0.5f;
  area.y = (float(h) - area.h) * 0.5f;
  return area;
}

// Works from area_ as measured in beginFrame, so one frame keeps one mapping. y is flipped: with a
// 720x1280 design on a 360x640 area at the origin, (0, 1280) lands on row 0 and (0, 0) on 640.
SDL_FPoint SdlRenderer::toPixels(const Vec2& p) const {
  float sx = design_.width > 0 ? area_.w / design_.width : 1.f;
  float sy = design_.height > 0 ? area_.h / design_.height : 1.f;
  return {area_.x + p.x * sx, area_.y + area_.h - p.y * sy};
}

void SdlRenderer::beginFrame(const Color3B& clear) {
  area_ = designArea();  // the window may have been resized
  batches_ = quads_ = 0;
  clips_.clear();
  // A clip left from the frame before would cut off the background fill below.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  // The whole target was cleared to black first, so whatever lies outside the area stays as black
  // bars.
  SDL_RenderFillRectF(renderer_, &area_);
  // Untextured geometry (filled rectangles) blends with the draw blend mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& source, const Size& quad,
                              const AffineTransform& toWorld, const Color4B& tint, bool flipX,
                              bool flipY) {
  // The first draw of a texture uploads it, which changes its pixel record but not the picture,
  // hence the cast. If the upload fails, the check below skips the draw.
  prepareTexture(const_cast<Texture&>(texture));
  TexturePixels* pixels = pixelsOf(texture);
  SDL_Texture* uploaded = pixels ? pixels->uploadedFor(serial_) : nullptr;
  if (!uploaded || texture.pixelWidth() <= 0 || texture.pixelHeight() <= 0) return;

  // Source rectangles are in texture pixels with y going down: x from 64 to 128 in a 256 wide
  // texture gives 0.25 to 0.5.
  float u0 = source.minX() / float(texture.pixelWidth());
  float u1 = source.maxX() / float(texture.pixelWidth());
  float vTop = source.minY() / float(texture.pixelHeight());
  float vBottom = source.maxY() / float(texture.pixelHeight());
  // Swapping the texture coordinates mirrors the picture and leaves the corners where they are.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  // Corners in node space: bottom-left, bottom-right, top-right, top-left.
  SDL_FPoint corners[4] = {toPixels(toWorld.apply({0, 0})),
                           toPixels(toWorld.apply({quad.width, 0})),
                           toPixels(toWorld.apply({quad.width, quad.height})),
                           toPixels(toWorld.apply({0, quad.height}))};
  SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
  addQuad(uploaded, corners, uv, tint);
}

void SdlRenderer::fillRect(const Rect& rect, const AffineTransform& toWorld,
                           const Color4B& color) {
  SDL_FPoint corners[4] = {toPixels(toWorld.apply({rect.minX(), rect.minY()})),
                           toPixels(toWorld.apply({rect.maxX(), rect.minY()})),
                           toPixels(toWorld.apply({rect.maxX(), rect.maxY()})),
                           toPixels(toWorld.apply({rect.minX(), rect.maxY()}))};
  SDL_FPoint uv[4] = {};
  addQuad(nullptr, corners, uv, color);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
  flushBatch();  // what was drawn before keeps the earlier limit
  // World y goes up, so the rectangle's largest y is its top edge on the target.
  SDL_FPoint topLeft = toPixels(Vec2(worldRect.minX(), worldRect.maxY()));
  SDL_FPoint bottomRight = toPixels(Vec2(worldRect.maxX(), worldRect.minY()));
  // Rounds outwards so that partly covered edge pixels stay visible: 10.3 to 20.2 becomes 10 to
  // 21.
  int x0 = int(std::floor(topLeft.x)), y0 = int(std::floor(topLeft.y));
  int x1 = int(std::ceil(bottomRight.x)), y1 = int(std::ceil(bottomRight.y));
  // A nested clip can only narrow the one around it. The stored rectangle is already the
  // intersection, so comparing with the innermost is enough.
  if (!clips_.empty()) {
    const SDL_Rect& outer = clips_.back();
    x0 = std::max(x0, outer.x);
    y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + outer.w);
    y1 = std::min(y1, outer.y + outer.h);
  }
  // Rectangles that do not overlap would give a negative size; it is held at 0.
  SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  clips_.push_back(clip);
  SDL_RenderSetClipRect(renderer_, &clips_.back());
}

void SdlRenderer::popClip() {
  if (clips_.empty()) return;
  // Quads gathered under the inner clip must go out before the outer one is restored.
  flushBatch();
  clips_.pop_back();
  SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
}

void SdlRenderer::addQuad(SDL_Texture* texture, const SDL_FPoint corners[4],
                          const SDL_FPoint uv[4], const Color4B& color) {
  // Filled rectangles use a null texture, so they form batches of their own and a rectangle
  // between two sprites splits their batch.
  if (texture != batchTexture_) {
    flushBatch();
    batchTexture_ = texture;
  }
  // Indices count from the start of the batch: the second quad has base 4 and gets 4, 5, 7, 5, 6,
  // 7.
  int base = static_cast<int>(vertices_.size());
  SDL_Color c{color.r, color.g, color.b, color.a};
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], c, uv[i]});
  // Split along the 1-3 diagonal: SDL's software renderer recognises an upright quad in this
  // order and blits it (about eight times faster than rasterising two triangles).
  for (int i : {0, 1, 3, 1, 2, 3}) indices_.push_back(base + i);
  ++quads_;
}

void SdlRenderer::flushBatch() {
  // An empty flush, as from two clip changes in a row, submits nothing and is not counted as a
  // batch.
  if (vertices_.empty()) return;
  SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()),
                     indices_.data(), int(indices_.size()));
  vertices_.clear();
  indices_.clear();
  ++batches_;
}

void SdlRenderer::endFrame() {
  flushBatch();
  batchTexture_ = nullptr;
  // Copied because beginFrame sets the running counters to zero; the getters thus keep describing
  // the last finished frame.
  lastBatches_ = batches_;
  lastQuads_ = quads_;
  present();
}

}  // namespace engine
