#pragma once
// Writes pictures made in code (tools, demo scenes, tests) as PNG files.

#include <string>

namespace engine {

/// Writes `width` x `height` RGBA bytes (rows from the top) as a PNG file, creating its
/// folder; false on failure (logged).
bool writePNG(const std::string& path, int width, int height, const unsigned char* rgba);

}  // namespace engine
