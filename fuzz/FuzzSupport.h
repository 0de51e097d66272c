#pragma once
// Shared set-up of the fuzz targets: a private content folder first in the search paths, a
// quiet log, and the bytes of one input written where a reader looks for them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

/// Creates the private content folder (once per process), puts it first in the search paths
/// and silences the log. Safe to call on every input.
void setUp();

/// Writes `size` bytes to `relative` inside the private content folder.
void writeContent(const std::string& relative, const uint8_t* data, size_t size);

/// Forgets content misses and anything else a reader keeps between inputs, so that a long run
/// does not grow.
void forgetBetweenInputs();

/// The input as text.
inline std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzsupport
