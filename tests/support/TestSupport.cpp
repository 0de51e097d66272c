/*
 * Gives the test suites temporary folders, file writing, content paths and cleaned-up test names.
 */
#include "support/TestSupport.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "bubblejar-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer.
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::string testName(std::string text) {
  // isalnum is undefined for negative values, hence the cast; "a-b c" becomes "a_b_c".
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::path p(path);
  // A folder that could not be made shows up as a failed open below.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return bool(out);
}

std::string sourceDir() { return BJ_SOURCE_DIR; }

std::string contentDir() {
  const char* env = std::getenv("BJ_CONTENT_DIR");
  // A variable that is set but empty counts as unset.
  return env && *env ? env : BJ_CONTENT_DIR;
}

std::string matchLevelsDir() { return sourceDir() + "/tests/fixtures/match/content"; }

}  // namespace testsupport
