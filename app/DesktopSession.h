#pragma once
// The desktop program's run: the game session on the options' services (content folders,
// profile, seed), the touch script and the autoplayer as the first frame hooks, the window
// or headless frames, and a one-line report of a run that failed (a missing display, a script
// that could not be played as written).

#include <memory>
#include <string>

#include "app/DesktopOptions.h"
#include "session/FrameHooks.h"

namespace engine {
class Application;
}

namespace session {
class GameRun;
}

/// Asks the desktop program's window to close (what leaving from the main menu does).
void quitDesktopProgram();

class DesktopSession {
 public:
  explicit DesktopSession(const DesktopOptions& options);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  /// Runs the application; returns the program's exit status. `hooks` run after the script's
  /// and the autoplayer's in every frame; `fixedStep` gives a window run fixed 1/60 s frames.
  int run(engine::Application& app, const session::FrameHooks& hooks = {},
          bool fixedStep = false);
  /// Where the settings store lives in this run.
  const std::string& storePath() const;

 private:
  DesktopOptions options_;
  std::unique_ptr<session::GameRun> game_;
};
