#pragma once
// The desktop program's services for one run: content search paths, the settings store in the
// profile folder, the random seed and the audio device; run() drives the application and
// reports a missing display in one line.

#include <string>

#include "DesktopOptions.h"

namespace engine {
class Application;
}

class DesktopSession {
 public:
  explicit DesktopSession(const DesktopOptions& options);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  /// Runs the application; returns the program's exit status.
  int run(engine::Application& app);
  /// Where the settings store lives in this run.
  const std::string& storePath() const { return storePath_; }

 private:
  DesktopOptions options_;
  std::string storePath_;
  std::string freshProfileDir_;
};
