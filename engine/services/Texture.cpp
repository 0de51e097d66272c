/*
 * Builds a texture from its path and pixel size, without backend data yet.
 */
#include "engine/services/Texture.h"

#include <utility>

namespace engine {

Texture::Texture(std::string path, int pixelWidth, int pixelHeight)
    : path_(std::move(path)), width_(pixelWidth), height_(pixelHeight) {}

Texture::~Texture() = default;

}  // namespace engine
