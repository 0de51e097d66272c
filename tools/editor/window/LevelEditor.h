#pragma once
// The level editor's window: the field drawn by the engine in the middle at the game's scale,
// Dear ImGui panels on either side (palette and tools, checks; the level's settings, tutorial
// pages and difficulty estimate), a status line, and the play-test of the level in the same
// window.

#include <string>
#include <vector>

namespace leveledit {

struct LevelEditorOptions {
  int level = 1;
  /// Content folders in search order; the level is read from and saved into the first.
  std::vector<std::string> contentDirs;
  /// bubblejar-sim, for the estimate ("" = no estimate).
  std::string simProgram;
  /// The last level report (docs/levels.md) for the neighbours' figures ("" = none).
  std::string reportPath;
  bool silent = false;
};

/// Runs the editor until its window is closed; the program's exit status. Needs the run's
/// settings store open on a scratch profile and the desktop activity installed.
int runLevelEditor(const LevelEditorOptions& options);

}  // namespace leveledit
