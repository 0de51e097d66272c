#pragma once
// A script of input by frame number for unattended runs (tests, screenshots): touches at
// design points, the back key and screenshots, each at the start of a given frame. One step a
// line, "FRAME COMMAND [ARGS]":
//
//   30 tap 360 560          press at frame 30, lift at frame 31
//   40 press 360 560        40 move 360 620        41 release 360 620
//   90 back                 120 screenshot welcome.png
//
// Blank lines and lines starting with '#' are skipped. Frames must not decrease.

#include <string>
#include <vector>

#include "engine/core/Types.h"

struct ScriptStep {
  enum class Kind { Press, Move, Release, Back, Screenshot };
  int frame = 0;
  Kind kind = Kind::Back;
  engine::Vec2 point;
  std::string path;
};

class DesktopScript {
 public:
  /// Parses the text; false with a message naming the line on a malformed step.
  bool parse(const std::string& text, std::string& error);
  /// Reads and parses a file.
  bool load(const std::string& path, std::string& error);

  /// Queues the steps of `frame` (call before the frame runs). Screenshots are of the frame
  /// drawn last; a failed screenshot is counted.
  void runFrame(int frame);
  /// The frame after the last step (how long a run must be to play it all).
  int length() const { return steps_.empty() ? 0 : steps_.back().frame + 1; }
  const std::vector<ScriptStep>& steps() const { return steps_; }
  int failedScreenshots() const { return failedScreenshots_; }

 private:
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  int failedScreenshots_ = 0;
};
