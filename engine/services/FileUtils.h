#pragma once
// Content files by relative path ("CSV/Bubble.csv"), resolved against search paths in order.

#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils& instance();

  void setSearchPaths(const std::vector<std::string>& paths);
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
  /// The first existing file of `relative` under the search paths; an absolute path that exists
  /// is returned as it is; "" when nothing is found.
  std::string fullPathForFilename(const std::string& relative) const;
  bool isFileExist(const std::string& path) const;
  /// Whole file as bytes; false (and out emptied) when it cannot be read.
  bool getData(const std::string& path, std::string& out) const;
  /// Whole file; "" when it cannot be read.
  std::string getStringFromFile(const std::string& path) const;
  /// A folder the program may write to (ends with '/').
  std::string getWritablePath() const { return writablePath_; }
  void setWritablePath(const std::string& path);

 private:
  FileUtils();
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
};

}  // namespace engine
