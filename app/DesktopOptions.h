#pragma once
// The desktop program's command line.

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/backend/Runner.h"
#include "session/DesktopActivity.h"

struct DesktopOptions {
  engine::Backend backend = engine::Backend::Window;
  engine::Size frameSize{720, 1280};
  int frames = 0;
  std::string screenshot;
  /// Input by frame number (DesktopScript); "" for none.
  std::string script;
  /// Matches play themselves through touches (the autoplay bot, MatchAutoplay).
  bool autoplay = false;
  /// Content folders, searched in the order given.
  std::vector<std::string> contentDirs;
  /// Folder of the settings store; "" = the default profile folder.
  std::string profileDir;
  bool freshProfile = false;
  bool hasSeed = false;
  long seed = 0;
  bool silent = false;
  bool demoEngine = false;
  /// Scripted runs: a scenario file and its report, a recording to write, a recording to play.
  std::string scenario;
  std::string report;
  std::string record;
  std::string replay;
  /// How the stand-in for the host activity answers.
  DesktopActivityOptions activity;
};

enum class ParseResult { Run, ShowedHelp, Error };

/// Parses argv. Help goes to `out`, one line per error to `err`.
ParseResult parseDesktopOptions(int argc, char** argv, DesktopOptions& options, std::ostream& out,
                                std::ostream& err);
