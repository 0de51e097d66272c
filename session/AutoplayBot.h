#pragma once
// A player without hands: each frame it looks at the running match and, once everything has
// come to rest, aims and shoots through the same touches a player makes (the director's input
// queue, design coordinates). It plays until the result dialog is up.
//
// Two models of a player: the casual one is greedy (it takes the aim the planner rates best,
// swaps the launcher bubbles when the next one is worth more and, when no plain shot pops
// anything, arms the held booster whose shot is worth most, then aims that booster); the expert
// one tries its best few moves for real in forked copies of the match (ExpertSearch.h) and
// plays the one that came out best; over its last few shots it tries the most promising of
// them again, each followed by the best move after it.

#include <string>
#include <vector>

#include "session/ExpertSearch.h"
#include "engine/base/Types.h"

class ShotPlanner;
struct PlannedShot;

enum class PlayerModel { Casual, Expert };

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
  /// Luck: the largest share of the goal that one shot brought in (0 to 1).
  double bestShotShare = 0.0;
  /// One of the first three shots took away more than half of the bubbles on the field.
  bool earlyCollapse = false;
  /// Shots fired when the goal was reached; 0 for a loss.
  int shotsToGoal = 0;
  /// The goal's colour left the field and the launcher while the goal was still open.
  bool goalColourTrap = false;
};

class AutoplayBot {
 public:
  /// A match that has not ended after this many frames is given up.
  static constexpr int kDefaultFrameLimit = 60 * 60 * 20;

  /// Frames between two steps through the menus.
  static constexpr int kMenuPause = 20;

  /// Plays `level`: from the menus it taps "play" and then the level's button on the map.
  explicit AutoplayBot(int level, int frameLimit = kDefaultFrameLimit,
                       PlayerModel model = PlayerModel::Casual)
      : level_(level), frameLimit_(frameLimit), model_(model) {}

  /// Leaves the booster slots alone: the match is played with plain shots only.
  void playWithoutBoosters() { boostersAllowed_ = false; }

  /// The run's frame hook: false once the match has ended or the frame limit is reached.
  bool beforeFrame(int frame);
  const MatchOutcome& outcome() const { return outcome_; }

 private:
  enum class Step { Look, Release };
  /// Where a move stands: its swap tapped, then its shot fired.
  enum class MoveStage { None, Swapped, Fired };
  /// Plans and starts the next action; false when nothing can be done yet.
  bool act();
  /// The expert's choice: every candidate tried in a forked child, the best one started.
  bool actExpert();
  /// Starts `move` (its swap, or its shot) and remembers what is left of it.
  void startMove(const ExpertMove& move);
  /// A move whose swap has been made: its shot once the launcher is at rest. True when the
  /// frame was taken.
  bool continueMove();
  /// Tries each move in a forked child that looks `depth` moves ahead and fills `values` with
  /// what they reported; true in a child, which must then return to the frame loop.
  bool probeEach(const std::vector<ExpertMove>& moves, const MatchStanding& before, int depth,
                 std::vector<double>& values);
  /// In a forked child: plays the move under test and reports its value once it has settled.
  void probeFrame();
  /// Taps the slot of the held booster whose shot is worth most, once per shot, when it pops
  /// something and beats the `plain` shot; false when it does not.
  bool armBooster(const ShotPlanner& planner, const PlannedShot& plain);
  /// Ends the measures of the shot last fired, with the match as it stands at `end`.
  void closeShot(const MatchStanding& end);
  /// Aims and shoots at `angle` (radians from +x).
  void shootAt(float angle);
  /// Keeps the luck and trap measures up to date; called every frame of the match.
  void measure();
  /// Outside a match: the next tap or drag through the welcome screen and the level map.
  void pilotMenus();
  void tap(const engine::Vec2& designPoint);
  void press(const engine::Vec2& designPoint);

  int level_;
  int frameLimit_;
  PlayerModel model_;
  bool boostersAllowed_ = true;
  /// The move being played: its aim, for after its swap.
  ExpertMove move_;
  MoveStage moveStage_ = MoveStage::None;
  /// In a probe child: the match as it stood when the move was chosen, and frames since.
  MatchStanding probeBefore_;
  int probeFrames_ = 0;
  /// Moves the probe looks ahead: 1 reports once its move has settled, 2 also tries the next.
  int probeDepth_ = 1;
  /// Shots left when the probe's move was started.
  int probeShotsLeft_ = 0;
  /// The value of the probe's own move once it has settled.
  double probeValue_ = 0.0;
  /// The measures: how the match stood when the shot being measured was fired.
  MatchStanding atShot_;
  MatchStanding lastSeen_;
  bool measuring_ = false;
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
