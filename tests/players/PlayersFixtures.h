#pragma once
// Helpers of the players suite: fixture files and a captured log.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/Log.h"
#include "support/TestSupport.h"

namespace players {

inline std::string fixtureDir() { return testsupport::sourceDir() + "/tests/fixtures/players"; }

inline std::string readFixture(const std::string& relative) {
  std::ifstream in(fixtureDir() + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
  }
  ~LogCapture() { engine::setLogSink(nullptr); }
  const std::vector<std::string>& lines() const { return lines_; }
  /// Whether some line holds every one of the parts.
  bool has(std::initializer_list<std::string> parts) const {
    for (const std::string& l : lines_) {
      bool all = true;
      for (const std::string& p : parts) all = all && l.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace players
