// bubblejar-edit: the level editor's program; `bubblejar --edit N` starts it.
// Usage: bubblejar-edit N [--content DIR]... [--silent]
// It always runs in a scratch profile, so that a play-test never touches the player's.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "LevelEditor.h"
#include "engine/platform/NativeRegistry.h"
#include "session/DesktopActivity.h"
#include "session/Session.h"

// Parses the level and options, creates a scratch profile, brings the session up on it, runs the
// editor, then undoes these steps. The exit status is 2 for bad arguments or a failed profile,
// otherwise the editor's own.
int main(int argc, char** argv) {
  leveledit::LevelEditorOptions options;
  // atoi yields 0 for text that does not start with a number, so such an argument ends at the
  // usage message below, as a missing one does.
  options.level = argc > 1 ? std::atoi(argv[1]) : 0;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--content" && i + 1 < argc) {
      options.contentDirs.push_back(argv[++i]);
    } else if (arg == "--silent") {
      options.silent = true;
    } else {
      // An unknown argument, or a final --content without its directory, clears the level to reach
      // the same usage exit.
      options.level = 0;
    }
  }
  if (options.level < 1) {
    std::fprintf(stderr, "usage: bubblejar-edit N [--content DIR]... [--silent]\n");
    return 2;
  }
  options.simProgram = BJ_SIM_PROGRAM;
  options.reportPath = BJ_LEVEL_REPORT;

  std::string profile = (std::filesystem::temp_directory_path() / "bubblejar-edit-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so from here on profile names the directory that
  // was created.
  if (!mkdtemp(profile.data())) {
    std::fprintf(stderr, "bubblejar-edit: cannot make a scratch profile\n");
    return 2;
  }
  session::Setup setup;
  setup.contentDirs = options.contentDirs;
  setup.storePath = profile + "/settings.db";
  session::bringUp(setup);
  srand48(long(std::time(nullptr)));
  int status = 0;
  {
    // The inner scope destroys the activity before session::tearDown runs.
    DesktopActivity activity(DesktopActivityOptions{}, [] {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
    activity.install(engine::NativeRegistry::instance());
    status = leveledit::runLevelEditor(options);
  }
  session::tearDown();
  // With an error code, remove_all reports a failed deletion without throwing, so the editor's
  // status is still returned.
  std::error_code ec;
  std::filesystem::remove_all(profile, ec);
  SDL_Quit();
  return status;
}
