#pragma once
// --autoplay: every match that comes on stage is played by the autoplay bot through
// the touches a player makes, tutorial guide included, until its result dialog is up. The
// menus and the dialogs that end a match are left to the player or the script, so a run can
// go from one match to the next.

#include <memory>

class AutoplayBot;

class MatchAutoplay {
 public:
  MatchAutoplay();
  ~MatchAutoplay();
  MatchAutoplay(const MatchAutoplay&) = delete;
  MatchAutoplay& operator=(const MatchAutoplay&) = delete;

  /// Call before every frame: queues the bot's touches for that frame.
  void runFrame(int frame);
  /// Matches the bot has played to their result dialog.
  int matchesFinished() const { return finished_; }

 private:
  /// The bot of the match on stage; none outside a match.
  std::unique_ptr<AutoplayBot> bot_;
  /// The frame the match on stage was first seen.
  int matchStart_ = 0;
  /// The bot has handed the match on stage back (its result dialog is up).
  bool done_ = false;
  int finished_ = 0;
};
