/*
 * Copies a file into memory in 64 KiB pieces, giving up as soon as the next piece would pass the
 * limit.
 */
#include "session/TextFile.h"

#include <fstream>

bool readCommandFile(const std::string& path, std::string& out, std::string& error,
                     size_t limit) {
  out.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  char chunk[1 << 16];
  // The last, short piece makes read() fail, so gcount() is what still gets it appended.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    if (out.size() + static_cast<size_t>(in.gcount()) > limit) {
      error = "is larger than " + std::to_string(limit) + " bytes";
      out.clear();
      return false;
    }
    out.append(chunk, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  return true;
}
