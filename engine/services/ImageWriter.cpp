/*
 * Wraps RGBA bytes in an SDL surface without copying them and has SDL_image save it as a PNG.
 */
#include "engine/services/ImageWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/services/Log.h"

namespace engine {

// Rows must be packed without padding: the pitch is width * 4, so a picture 100 wide takes 400
// bytes per row and rgba must hold 400 * height.
bool writePNG(const std::string& path, int width, int height, const unsigned char* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The error code keeps this from throwing; if the folder cannot be made, the save below fails
  // and is logged.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // The surface only borrows the bytes; IMG_SavePNG does not write to them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log("image: cannot wrap %dx%d pixels for \"%s\" (%s)", width, height, path.c_str(),
        SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) log("image: cannot write \"%s\" (%s)", path.c_str(), IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
