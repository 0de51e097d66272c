#pragma once
// The desktop program's services for one run: content search paths, the settings store in the
// profile folder, the random seed and the audio device; run() drives the application and
// reports a missing display in one line.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "DesktopOptions.h"

namespace engine {
class Application;
}

/// Frames a run without a window lasts at most unless --frames says otherwise (an hour of play).
constexpr int kUnattendedFrameCap = 216000;

/// Whether the content folders can carry the game: each one a folder, and the catalogues
/// (CSV/) found in one of them. Says what is wrong on `err` otherwise.
bool contentFoldersUsable(const std::vector<std::string>& dirs, std::ostream& err);

class DesktopSession {
 public:
  explicit DesktopSession(const DesktopOptions& options);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  /// Runs the application; returns the program's exit status. The optional hooks see every
  /// frame and the end of the run (see engine::RunOptions); `fixedStep` gives a window run
  /// fixed 1/60 s frames.
  int run(engine::Application& app, std::function<bool(int)> beforeFrame = nullptr,
          std::function<void(int)> afterFrames = nullptr, bool fixedStep = false);
  /// Where the settings store lives in this run.
  const std::string& storePath() const { return storePath_; }

 private:
  DesktopOptions options_;
  std::string storePath_;
  std::string freshProfileDir_;
};
