#pragma once
// Shared helpers of the test suites.

#include <string>

namespace testsupport {

/// A fresh empty folder under the system's temporary folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  /// path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

/// Writes `bytes` to `path` (creating folders as needed); false on failure.
bool writeFile(const std::string& path, const std::string& bytes);

/// The repository's folder and the build's generated content folder.
std::string sourceDir();
std::string contentDir();
/// Twelve level files and their configuration (tutorial pages) that the match, HUD and field
/// tests were written against; searched before contentDir(), so that the shipped levels can
/// change without changing what those tests play.
std::string matchLevelsDir();

/// `text` as a test's name: letters and digits kept, everything else '_'.
std::string testName(std::string text);
/// Names the instances of a parameterised suite after their parameters' `name` member.
struct ParamName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return testName(info.param.name);
  }
};

}  // namespace testsupport
