#pragma once
// The decoded pixels of a texture, and what an SDL renderer made of them. Internal to the
// engine's SDL code (the game never sees SDL).

#include <SDL.h>

#include "engine/services/Texture.h"

namespace engine {

/// A texture's backend data: the decoded picture (always present, in RGBA32 byte order) and the
/// renderer texture made from it by the renderer that last drew it.
class TexturePixels : public TextureBackendData {
 public:
  /// Takes ownership of the surface.
  explicit TexturePixels(SDL_Surface* surface) : surface_(surface) {}
  ~TexturePixels() override;
  TexturePixels(const TexturePixels&) = delete;
  TexturePixels& operator=(const TexturePixels&) = delete;

  SDL_Surface* surface() const { return surface_; }
  /// The renderer texture if it was made by the renderer with this serial, else nullptr.
  SDL_Texture* uploadedFor(unsigned rendererSerial) const {
    return rendererSerial == serial_ ? uploaded_ : nullptr;
  }
  /// Replaces the renderer texture (the previous one is destroyed if its renderer still lives).
  void setUploaded(SDL_Texture* texture, unsigned rendererSerial);

  /// Renderers announce their life so that textures never touch a destroyed renderer's data.
  static unsigned registerRenderer();
  static void unregisterRenderer(unsigned serial);

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* uploaded_ = nullptr;
  unsigned serial_ = 0;
};

/// The texture's pixels, or nullptr when it has none (a texture made without a picture).
inline TexturePixels* pixelsOf(const Texture& texture) {
  return dynamic_cast<TexturePixels*>(texture.backendData());
}

/// Converts any surface to RGBA32 (frees the original); nullptr on failure.
SDL_Surface* toRGBA32(SDL_Surface* surface);

}  // namespace engine
