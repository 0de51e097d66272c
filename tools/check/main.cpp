// Checks a content folder: prints every problem as "file: place: message" and exits with 1
// when there is any. Usage: bj_check CONTENT_DIR

#include <cstdio>

#include "ContentChecker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
    return 2;
  }
  const auto problems = contentcheck::checkContent(argv[1]);
  for (const auto& p : problems) std::printf("%s\n", contentcheck::describe(p).c_str());
  if (!problems.empty()) {
    std::printf("bj_check: %zu problem(s) in %s\n", problems.size(), argv[1]);
    return 1;
  }
  std::printf("bj_check: %s is complete\n", argv[1]);
  return 0;
}
