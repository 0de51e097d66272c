#include "DesktopSession.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "app/DesktopScript.h"
#include "engine/services/Log.h"
#include "session/GameRun.h"
#include "session/MatchAutoplay.h"

namespace fs = std::filesystem;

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

bool contentFoldersUsable(const std::vector<std::string>& dirs, std::ostream& err) {
  for (const std::string& dir : dirs) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      err << "bubblejar: the content folder \"" << dir << "\" is not a folder\n";
      return false;
    }
  }
  static const char* const kCatalogues[] = {"CSV/Bubble.csv", "CSV/BubbleUp.csv",
                                            "CSV/BubbleDown.csv", "CSV/Point.csv"};
  std::vector<std::string> searched = dirs;
  searched.push_back(".");  // files are also looked up from the working folder
  for (const std::string& dir : searched) {
    for (const char* file : kCatalogues) {
      std::error_code ec;
      if (fs::is_regular_file(fs::path(dir) / file, ec)) return true;
    }
  }
  err << "bubblejar: no game content in";
  for (const std::string& dir : searched) err << " \"" << dir << "\"";
  err << " (none holds CSV/Bubble.csv or another catalogue); give the build's content folder "
         "with --content\n";
  return false;
}

void quitDesktopProgram() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

DesktopSession::DesktopSession(const DesktopOptions& options) : options_(options) {
  engine::setTracesShown(options_.verbose);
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
  // Nobody watches an off-screen or headless run with frame hooks (a script, the autoplayer, a
  // scenario): one that would go on for ever (a wait for a node that never comes, a scenario
  // without an end) stops at a cap. Without hooks the engine's default budget stands.
  const bool capped = run.frames <= 0 && run.backend != engine::Backend::Window &&
                      !chain.empty();
  if (capped) run.frames = kUnattendedFrameCap;
  int framesRun = 0;
  if (capped) chain.afterRun([&framesRun](int frames) { framesRun = frames; });
  int status = game_->run(app, run, chain, error);
  if (status == engine::kRunOk && scriptFailed(script)) return 2;
  if (status == engine::kRunOk && capped && framesRun >= kUnattendedFrameCap) {
    std::fprintf(stderr,
                 "bubblejar: stopped after %d frames, the limit of a run without a window "
                 "(--frames sets another)\n", kUnattendedFrameCap);
    return 2;
  }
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
