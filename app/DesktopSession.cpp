#include "DesktopSession.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ostream>

#include "DesktopScript.h"
#include "MatchAutoplay.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/TextureCache.h"

namespace fs = std::filesystem;

namespace {
std::string makeTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "bubblejar-profile-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : "";
}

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

DesktopSession::DesktopSession(const DesktopOptions& options) : options_(options) {
  engine::FileUtils& files = engine::FileUtils::instance();
  for (const std::string& dir : options_.contentDirs) files.addSearchPath(dir);

  std::string profile = options_.profileDir;
  if (options_.freshProfile) {
    freshProfileDir_ = makeTempFolder();
    profile = freshProfileDir_;
  }
  if (!profile.empty()) files.setWritablePath(profile);
  storePath_ = files.getWritablePath() + "settings.db";
  engine::SettingsStore::instance().open(storePath_);

  srand48(options_.hasSeed ? options_.seed : long(std::time(nullptr)));
}

DesktopSession::~DesktopSession() {
  engine::Director::instance().reset();
  engine::TextureCache::instance().removeAllTextures();
  engine::AudioEngine::shutdown();
  engine::SettingsStore::instance().close();
  if (!freshProfileDir_.empty()) {
    std::error_code ec;
    fs::remove_all(freshProfileDir_, ec);
  }
  SDL_Quit();
}

int DesktopSession::run(engine::Application& app, std::function<bool(int)> beforeFrame,
                        std::function<void(int)> afterFrames, bool fixedStep) {
  engine::RunOptions run;
  run.beforeFrame = std::move(beforeFrame);
  run.afterFrames = std::move(afterFrames);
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
  // Nobody watches an off-screen or headless run: one that would go on for ever (a script
  // waiting for a node that never comes, a scenario without an end) stops at a cap.
  const bool capped = run.frames <= 0 && run.backend != engine::Backend::Window;
  if (capped) run.frames = kUnattendedFrameCap;
  int framesRun = 0;
  std::function<void(int)> afterAll = std::move(run.afterFrames);
  run.afterFrames = [&framesRun, afterAll](int frames) {
    framesRun = frames;
    if (afterAll) afterAll(frames);
  };
  MatchAutoplay autoplayer;
  const bool autoplay = options_.autoplay;
  if (autoplay || !options_.script.empty()) {
    // The caller's hook, if any, runs after the script and the autoplayer.
    std::function<bool(int)> outer = std::move(run.beforeFrame);
    run.beforeFrame = [&script, &autoplayer, autoplay, endWithScript, outer](int frame) {
      // The frame after the last step still runs, so that its touches are taken in.
      if (endWithScript && script.finished()) return false;
      script.runFrame(frame);
      if (script.ended()) return false;
      if (autoplay) autoplayer.runFrame(frame);
      return outer ? outer(frame) : true;
    };
  }
  int status = engine::run(app, run, error);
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
