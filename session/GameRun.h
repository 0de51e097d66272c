#pragma once
// One run of the game in this process on the desktop's services: the content folders, a
// profile folder with its settings store (a fresh one in a temporary folder if asked), the
// random seed, and the engine's frames with a chain of hooks. The desktop program, the
// scripted runs, the level simulator and the soak all run the game through it.

#include <string>
#include <vector>

#include "engine/backend/Runner.h"
#include "session/FrameHooks.h"

namespace engine {
class Application;
}

namespace session {

struct RunSetup {
  /// Content folders, searched in this order.
  std::vector<std::string> contentDirs;
  /// The profile folder (the settings store's); "" is the user's default one.
  std::string profileDir;
  /// A new, empty profile in a temporary folder, removed after the run (profileDir is ignored).
  bool freshProfile = false;
  /// The seed of lrand48; without one the time seeds it.
  bool hasSeed = false;
  long seed = 0;
};

class GameRun {
 public:
  /// Brings the engine and the game up (session::bringUp) on the setup's services.
  explicit GameRun(const RunSetup& setup);
  /// Takes them down, drops the decoded pictures and removes a fresh profile.
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  /// Runs the application with `options`, its frame hooks taken from `hooks` (which must
  /// outlive the call); returns engine::run's status, with its reason in `error`.
  int run(engine::Application& app, engine::RunOptions options, const FrameHooks& hooks,
          std::string& error);
  /// Where the settings store lives in this run.
  const std::string& storePath() const { return storePath_; }

 private:
  std::string storePath_;
  std::string freshProfileDir_;
};

}  // namespace session
