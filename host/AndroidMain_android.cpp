// The Android entry: SDL's activity loads the library and calls SDL_main on the thread that
// becomes the engine thread. The content is the app's assets unpacked by the activity into
// "<internal storage>/content/"; the settings store lives in the internal storage itself.

#include <SDL.h>
#include <SDL_system.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Classes/AppDelegate.h"
#include "engine/backend/Runner.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"

extern "C" __attribute__((visibility("default"))) int SDL_main(int /*argc*/, char** /*argv*/) {
  const char* internal = SDL_AndroidGetInternalStoragePath();
  if (!internal) {
    engine::log("android: no internal storage path (%s)", SDL_GetError());
    return 1;
  }
  const std::string root = std::string(internal) + "/";
  engine::FileUtils& files = engine::FileUtils::instance();
  files.setSearchPaths({root + "content/"});
  files.setWritablePath(root);
  engine::SettingsStore::instance().open(root + "settings.db");
  srand48(long(std::time(nullptr)));

  SDL_DisplayMode mode;
  engine::RunOptions run;
  run.backend = engine::Backend::Window;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    run.frameSize = engine::Size(float(mode.w), float(mode.h));
  }
  AppDelegate game;
  std::string error;
  const int status = engine::run(game, run, error);
  if (status != engine::kRunOk) engine::log("android: %s", error.c_str());
  engine::SettingsStore::instance().close();
  return status;
}
