#include "DesktopSession.h"

#include <SDL.h>

#include <cstdio>

#include "app/DesktopScript.h"
#include "session/GameRun.h"
#include "session/MatchAutoplay.h"

namespace {
// A script that could not be played as written fails the run, with one line saying why.
bool scriptFailed(const DesktopScript& script) {
  if (script.failedScreenshots() > 0) {
    std::fprintf(stderr, "bubblejar: %d screenshot(s) of the script could not be saved\n",
                 script.failedScreenshots());
    return true;
  }
  if (script.missedTargets() > 0) {
    std::fprintf(stderr, "bubblejar: %d touch(es) of the script found no node to touch\n",
                 script.missedTargets());
    return true;
  }
  if (const ScriptStep* wait = script.pendingWait()) {
    std::fprintf(stderr,
                 "bubblejar: the run ended while the script (line %d) waited for a node "
                 "tagged %d\n", wait->line, wait->tag);
    return true;
  }
  return false;
}
}  // namespace

void quitDesktopProgram() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

DesktopSession::DesktopSession(const DesktopOptions& options) : options_(options) {
  session::RunSetup setup;
  setup.contentDirs = options_.contentDirs;
  setup.profileDir = options_.profileDir;
  setup.freshProfile = options_.freshProfile;
  setup.hasSeed = options_.hasSeed;
  setup.seed = options_.seed;
  game_ = std::make_unique<session::GameRun>(setup);
}

DesktopSession::~DesktopSession() {
  // SDL goes last: the session's tear-down still releases textures and the audio device.
  game_.reset();
  SDL_Quit();
}

const std::string& DesktopSession::storePath() const { return game_->storePath(); }

int DesktopSession::run(engine::Application& app, const session::FrameHooks& hooks,
                        bool fixedStep) {
  engine::RunOptions run;
  run.fixedStep = fixedStep;
  run.backend = options_.backend;
  run.frameSize = options_.frameSize;
  run.frames = options_.frames;
  run.screenshot = options_.screenshot;
  run.silent = options_.silent;
  std::string error;
  DesktopScript script;
  if (!options_.script.empty()) {
    if (!script.load(options_.script, error)) {
      std::fprintf(stderr, "bubblejar: %s\n", error.c_str());
      return 2;
    }
  }
  // Unattended runs last until the script is played out, unless told otherwise; how long a
  // script that waits lasts shows only as it runs.
  const bool untilPlayedOut = !options_.script.empty() && run.frames <= 0 &&
                              run.backend != engine::Backend::Window;
  const bool endWithScript = untilPlayedOut && script.waits();
  if (untilPlayedOut && !endWithScript) run.frames = script.length() + 1;
  session::FrameHooks chain;
  if (!options_.script.empty()) {
    chain.beforeEachFrame([&script, endWithScript](int frame) {
      // The frame after the last step still runs, so that its touches are taken in.
      if (endWithScript && script.finished()) return false;
      script.runFrame(frame);
      return !script.ended();
    });
  }
  MatchAutoplay autoplayer;
  if (options_.autoplay) {
    chain.beforeEachFrame([&autoplayer](int frame) {
      autoplayer.runFrame(frame);
      return true;
    });
  }
  chain.add(hooks);
  int status = game_->run(app, run, chain, error);
  if (status == engine::kRunOk && scriptFailed(script)) return 2;
  if (status == engine::kRunNoDisplay) {
    std::fprintf(stderr,
                 "bubblejar: no display available (%s); run with --offscreen (or --headless) "
                 "instead\n", error.c_str());
    return 1;
  }
  if (status != engine::kRunOk) {
    std::fprintf(stderr, "bubblejar: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
