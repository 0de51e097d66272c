/*
 * Runs the editor from start to exit status. It makes a scratch folder, puts its play folder first
 * in the search paths, loads the session and then hands control to the engine's runner, which
 * calls back into the session for events, frames and overlay. EditorApp starts the session in
 * place of the game's first scene.
 */
#include "LevelEditor.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Classes/AppDelegate.h"
#include "EditorSession.h"
#include "Classes/majorScene.h"
#include "engine/backend/Runner.h"
#include "engine/services/FileUtils.h"

namespace leveledit {

namespace {

// The game's own start-up (data, resolution, volumes) with the editor as its first scene.
class EditorApp : public AppDelegate {
 public:
  explicit EditorApp(EditorSession& session) : session_(session) {}

 protected:
  // Shared data comes first, because begin builds the palette and the field from the game's data.
  void runFirstScene() override {
    majorScene::loadSharedData();
    session_.begin();
  }

 private:
  EditorSession& session_;
};

std::string makeScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bubblejar-editor-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern itself, so the same string then holds the folder's
  // real name; an empty result means failure.
  return mkdtemp(pattern.data()) ? pattern : "";
}

}  // namespace

int runLevelEditor(const LevelEditorOptions& options) {
  const std::string scratch = makeScratchFolder();
  if (scratch.empty()) {
    std::fprintf(stderr, "bubblejar: the editor cannot make its scratch folder\n");
    return 2;
  }
  // The play-test's copy of the level is found before the real one.
  engine::FileUtils& files = engine::FileUtils::instance();
  std::vector<std::string> paths = files.getSearchPaths();
  paths.insert(paths.begin(), scratch + "/play");
  files.setSearchPaths(paths);

  int status = 0;
  {
    // The inner block ends the session before the scratch folder it writes to is removed.
    EditorSession session(options, scratch);
    std::string error;
    if (!session.load(error)) {
      std::fprintf(stderr, "bubblejar: cannot edit level %d: %s\n", options.level, error.c_str());
      status = 2;
    } else {
      engine::RunOptions run;
      run.backend = engine::Backend::Window;
      run.frameSize = engine::Size(720, 1280);
      run.windowSize = engine::Size(1440, 900);
      run.title = "bubblejar level editor";
      run.silent = options.silent;
      run.windowReady = [&session](SDL_Window* w, SDL_Renderer* r) { session.windowReady(w, r); };
      run.eventFilter = [&session](const SDL_Event& e) { return session.handleEvent(e); };
      run.overlay = [&session] { session.drawOverlay(); };
      run.beforeFrame = [&session](int) {
        session.beforeFrame();
        return true;
      };
      run.afterFrames = [&session](int) { session.end(); };
      EditorApp app(session);
      const int ran = engine::run(app, run, error);
      if (ran == engine::kRunNoDisplay) {
        std::fprintf(stderr, "bubblejar: the editor needs a display (%s)\n", error.c_str());
        status = 1;
      } else if (ran != engine::kRunOk) {
        std::fprintf(stderr, "bubblejar: %s\n", error.c_str());
        status = 2;
      }
      // Covers a run that returned without reaching afterFrames; if end has already run, nothing
      // is left to release.
      session.end();
    }
  }
  std::error_code ec;
  // With an error code given, a failed removal does not throw, and the exit status stays that of
  // the run.
  std::filesystem::remove_all(scratch, ec);
  return status;
}

}  // namespace leveledit
