// Draws every picture of the game into the folder given as the only argument.
// Usage: bj_art OUTPUT_DIR [--list]

#include <cstdio>
#include <cstring>

#include "Pictures.h"

namespace art {

void PictureSet::save(const Canvas& canvas, const std::string& rel) {
  if (!canvas.save(root_ + "/" + rel)) {
    std::fprintf(stderr, "bj_art: cannot write %s/%s\n", root_.c_str(), rel.c_str());
    failed_ = true;
    return;
  }
  written_.push_back(rel);
}

}  // namespace art

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [--list]\n", argv[0]);
    return 2;
  }
  art::PictureSet out(argv[1]);
  art::drawBubbleArt(out);
  art::drawFieldArt(out);
  art::drawInterfaceArt(out);
  if (argc > 2 && std::strcmp(argv[2], "--list") == 0) {
    for (const auto& p : out.written()) std::printf("%s\n", p.c_str());
  }
  if (out.failed()) return 1;
  std::printf("bj_art: %zu pictures in %s\n", out.written().size(), argv[1]);
  return 0;
}
