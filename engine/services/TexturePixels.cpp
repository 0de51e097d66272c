/*
 * Ties the decoded surface to its texture's life and tracks by serial which renderers still exist.
 * A renderer registers to get a serial, hands it over with each texture it uploads, and
 * unregisters when it goes.
 */
#include "engine/services/TexturePixels.h"

#include <set>

#include "engine/services/PictureDecoder.h"

namespace engine {
namespace {
// Never destroyed: textures released by static destructors at exit still consult it.
std::set<unsigned>& liveRenderers() {
  static auto* live = new std::set<unsigned>;
  return *live;
}
unsigned nextSerial = 0;
}  // namespace

TexturePixels::~TexturePixels() {
  setUploaded(nullptr, 0);
  PictureDecoder::release(surface_);
}

void TexturePixels::setUploaded(SDL_Texture* texture, unsigned rendererSerial) {
  // SDL destroys a renderer's textures along with it, so destroying one afterwards would free it
  // twice.
  if (uploaded_ && liveRenderers().count(serial_)) SDL_DestroyTexture(uploaded_);
  uploaded_ = texture;
  serial_ = rendererSerial;
}

unsigned TexturePixels::registerRenderer() {
  // The first serial is 1, so the initial serial_ of 0 matches no renderer.
  unsigned serial = ++nextSerial;
  liveRenderers().insert(serial);
  return serial;
}

void TexturePixels::unregisterRenderer(unsigned serial) { liveRenderers().erase(serial); }

SDL_Surface* toRGBA32(SDL_Surface* surface) {
  if (!surface) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}

}  // namespace engine
