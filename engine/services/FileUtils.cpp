/*
 * Turns relative content names into paths of existing files and reads them whole. The search
 * folders are tried in list order and the first regular file wins, so a folder placed in front
 * overrides the same name in later ones. Existence checks and reads both go through
 * fullPathForFilename, so they agree on which file is meant. The writable path is kept apart and
 * is not searched.
 */
#include "engine/services/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
  // stat follows symbolic links, so a link to a regular file counts, while a folder does not.
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Search paths are kept ending with '/', so that joining is plain concatenation; the empty
// path stands for the working folder.
std::string asFolder(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + "/";
}

// XDG_DATA_HOME is used only when absolute, then HOME, then the working folder. With only
// HOME=/home/a set, the result is "/home/a/.local/share/bubblejar/". The folder is not created
// here.
std::string defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return asFolder(xdg) + "bubblejar/";
  const char* home = std::getenv("HOME");
  if (home && *home) return asFolder(home) + ".local/share/bubblejar/";
  return "./";
}

}  // namespace

FileUtils& FileUtils::instance() {
  static FileUtils utils;
  return utils;
}

FileUtils::FileUtils() : writablePath_(defaultWritablePath()) {}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_.clear();
  for (const std::string& p : paths) addSearchPath(p);
}

// Duplicates are found after the slash is added, so "a" and "a/" are one folder. Adding a known
// folder at the back leaves its rank alone; with front set it moves: {"a/", "b/"} plus "b" becomes
// {"b/", "a/"}.
void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::string folder = asFolder(path);
  auto it = std::find(searchPaths_.begin(), searchPaths_.end(), folder);
  if (it != searchPaths_.end()) {
    if (!front) return;
    searchPaths_.erase(it);
  }
  if (front) {
    searchPaths_.insert(searchPaths_.begin(), folder);
  } else {
    searchPaths_.push_back(folder);
  }
}

std::string FileUtils::fullPathForFilename(const std::string& relative) const {
  if (relative.empty()) return "";
  if (relative.front() == '/') return isRegularFile(relative) ? relative : "";
  for (const std::string& folder : searchPaths_) {
    std::string candidate = folder + relative;
    if (isRegularFile(candidate)) return candidate;
  }
  // Last, the path as it stands (relative to the working folder).
  return isRegularFile(relative) ? relative : "";
}

bool FileUtils::isFileExist(const std::string& path) const {
  return !fullPathForFilename(path).empty();
}

bool FileUtils::getData(const std::string& path, std::string& out) const {
  out.clear();
  std::string full = fullPathForFilename(path);
  if (full.empty()) return false;
  std::ifstream in(full, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Only a read error on the input counts as failure. An empty file makes the insertion set
  // failbit on bytes, not on in, so it still succeeds with an empty string.
  if (in.bad()) return false;
  out = bytes.str();
  return true;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
  std::string out;
  getData(path, out);
  return out;
}

void FileUtils::setWritablePath(const std::string& path) { writablePath_ = asFolder(path); }

}  // namespace engine
