#pragma once
// A script of input by frame number for unattended runs (tests, screenshots): touches at
// design points or on tagged nodes, the back key, screenshots and waits, each at the start of
// a given frame. One step a line, "FRAME COMMAND [ARGS]":
//
//   30 tap 360 560          press at frame 30, lift at frame 31
//   40 press 360 560        40 move 360 620        41 release 360 620
//   50 tap @20001           a touch at the centre of the visible node tagged 20001
//   90 back                 120 screenshot welcome.png
//   200 wait 7777           hold the script until a visible node tagged 7777 is on stage; the
//                           later frames then count from the frame it came (a step at 260
//                           runs 60 frames after it)
//   400 end                 the run ends before this frame
//
// Blank lines and lines starting with '#' are skipped. Frames must not decrease.

#include <string>
#include <vector>

#include "engine/base/Types.h"

struct ScriptStep {
  enum class Kind { Press, Move, Release, Back, Screenshot, Wait, End };
  int frame = 0;
  /// The script line, for messages.
  int line = 0;
  Kind kind = Kind::Back;
  engine::Vec2 point;
  /// A touch on this node (or the node waited for); -1 for a touch at `point`.
  int tag = -1;
  std::string path;
};

class DesktopScript {
 public:
  /// Parses the text; false with a message naming the line on a malformed step.
  bool parse(const std::string& text, std::string& error);
  /// Reads and parses a file.
  bool load(const std::string& path, std::string& error);

  /// Queues the steps of `frame` (call before the frame runs). Screenshots are of the frame
  /// drawn last; a failed screenshot or a touch on a node that is not on stage is counted.
  void runFrame(int frame);
  /// The frame after the last step as written (how long a run must be to play it all when the
  /// script does not wait).
  int length() const { return steps_.empty() ? 0 : steps_.back().frame + 1; }
  /// True when a step waits for a node, so that how long the script lasts is known only as it
  /// runs.
  bool waits() const;
  /// Every step has run.
  bool finished() const { return next_ >= steps_.size(); }
  /// The script's "end" step has come: the run stops before this frame.
  bool ended() const { return ended_; }
  /// The wait the script is held at, or nullptr.
  const ScriptStep* pendingWait() const;
  const std::vector<ScriptStep>& steps() const { return steps_; }
  int failedScreenshots() const { return failedScreenshots_; }
  /// Touches aimed at a node that was not on stage.
  int missedTargets() const { return missedTargets_; }

 private:
  /// Where a touch step lands this frame; false when its node is not on stage.
  bool touchPoint(const ScriptStep& step, engine::Vec2& at);

  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  /// Frames the waits so far have added to the written frame numbers.
  int delay_ = 0;
  /// Where the last press on a node landed: its tap lifts there.
  engine::Vec2 pressedAt_;
  bool pressLanded_ = false;
  bool ended_ = false;
  int failedScreenshots_ = 0;
  int missedTargets_ = 0;
};
