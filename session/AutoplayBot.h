#pragma once
// A player without hands: each frame it looks at the running match and, once everything has
// come to rest, aims and shoots through the same touches a player makes (the director's input
// queue, design coordinates). It swaps the launcher bubbles when the next one is worth more and,
// when no plain shot pops anything, arms the held booster whose shot is worth most (tapping its
// slot), then aims that booster. It plays until the result dialog is up.

#include <string>

#include "engine/base/Types.h"

struct MatchOutcome {
  bool ended = false;  // the result dialog came up
  /// The goal was reached (the match is won, whether or not its finale has ended).
  bool won = false;
  /// Stars and score at the end (or when the match was given up).
  int stars = 0;
  int score = 0;
  /// Shots left when the goal was reached (0 for a loss).
  int shotsLeft = 0;
  int frames = 0;
  int shots = 0;
  int boostersUsed = 0;
  int swaps = 0;
};

class AutoplayBot {
 public:
  /// A match that has not ended after this many frames is given up.
  static constexpr int kDefaultFrameLimit = 60 * 60 * 20;

  /// Frames between two steps through the menus.
  static constexpr int kMenuPause = 20;

  /// Plays `level`: from the menus it taps "play" and then the level's button on the map.
  explicit AutoplayBot(int level, int frameLimit = kDefaultFrameLimit)
      : level_(level), frameLimit_(frameLimit) {}

  /// The run's frame hook: false once the match has ended or the frame limit is reached.
  bool beforeFrame(int frame);
  const MatchOutcome& outcome() const { return outcome_; }

 private:
  enum class Step { Look, Release };
  /// Plans and starts the next action; false when nothing can be done yet.
  bool act();
  /// Outside a match: the next tap or drag through the welcome screen and the level map.
  void pilotMenus();
  void tap(const engine::Vec2& designPoint);
  void press(const engine::Vec2& designPoint);

  int level_;
  int frameLimit_;
  /// A drag of the map in progress: the point it has reached, and the frames it still moves.
  engine::Vec2 dragAt_;
  int dragFrames_ = 0;
  float dragStep_ = 0.f;
  MatchOutcome outcome_;
  Step step_ = Step::Look;
  engine::Vec2 pressedAt_;
  int wait_ = 0;
  /// A swap was made for the shot in the launcher; the next plan shoots.
  bool swapped_ = false;
  bool armed_ = false;
  bool wonSeen_ = false;
};
