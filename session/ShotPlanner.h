#pragma once
// Picks the bot's next shot from the playfield as it stands: predicts where a shot along each
// aim would settle (the aim line's fold at the side walls, the playfield's own overlap test and
// nearest-free-cell search) and scores what settling there would pop and cut off. A booster
// shot is scored by what its own rule takes: a bomb the cells around where it lands, a rainbow
// every bubble of the sort it strikes low in the field, a fireball everything along its
// straight path up to a gem.

#include <vector>

#include "engine/base/Types.h"

class GameBubble;
class GameBubbleLayer;
class atlasMapLayer;

struct PlannedShot {
  bool valid = false;
  /// Aim angle in radians, measured from the +x axis (upwards is pi/2).
  float angle = 0.f;
  int row = -1, col = -1;
  /// What the shot is worth: bubbles popped, cut off, goal items taken.
  double value = 0.0;
  int popped = 0;
  int dropped = 0;
};

/// What a launcher bubble does when it arrives: an ordinary bubble or one of the boosters.
enum class ShotKind { Plain, Bomb, Fireball, Rainbow };

class ShotPlanner {
 public:
  /// Steepest aims the playfield accepts, away from horizontal.
  static constexpr float kMinAngle = 0.26f;  // a little above acos(0.97)
  static constexpr int kAngleSteps = 240;

  /// Takes in the field as it stands; the planner is for one look at it.
  ShotPlanner(const atlasMapLayer& field, const GameBubbleLayer& hud);

  /// Whether bubbles a shot cuts off count towards a "pop N" goal in the plans' values. They
  /// do not in the game (the jars take them uncounted); the casual player's plans count them,
  /// as a hasty player would.
  void countDroppedColourGoal(bool count) { countDroppedColourGoal_ = count; }

  /// What `shot` is: its booster flags, or plain.
  static ShotKind kindOf(const GameBubble& shot);

  /// The best aim for `shot` (a launcher bubble); invalid when no aim reaches the field.
  PlannedShot best(const GameBubble& shot) const { return best(shot, kindOf(shot)); }
  /// The best aim for `shot` once turned into `kind`, as arming a booster on it would.
  PlannedShot best(const GameBubble& shot, ShotKind kind) const;
  /// Up to `count` different aims for `shot`, best first. An ordinary shot or a bomb gets one
  /// aim a cell, the middle one of the widest run of aims that reach it (the least likely to
  /// land elsewhere); a fireball or a rainbow aims at least kRankedSpacing steps apart.
  std::vector<PlannedShot> ranked(const GameBubble& shot, size_t count) const;
  static constexpr int kRankedSpacing = 6;
  /// Where a shot fired at `angle` first meets the field, in playfield coordinates; false when
  /// it meets nothing.
  bool contactPoint(float angle, engine::Vec2& at) const;
  /// The cell a shot at `angle` settles in; false when it meets nothing.
  bool landingCell(float angle, int& row, int& col) const;
 private:
  using Marks = std::vector<char>;  // one flag a cell, row-major
  /// The plan of a shot of `kind` fired at `angle` that settles in (row, col) (a fireball
  /// settles nowhere).
  PlannedShot planAt(const GameBubble& shot, ShotKind kind, float angle, int row, int col) const;
  /// Marks what an ordinary shot settling in (row, col) pops; counts its own kind around it.
  void popGroup(const GameBubble& shot, int row, int col, Marks& gone, PlannedShot& plan,
                int& sameNeighbours) const;
  /// Marks the bubbles around (row, col) that a bomb landing there blasts.
  void blast(int row, int col, Marks& gone, PlannedShot& plan) const;
  /// Marks what a rainbow striking the field at `contact` takes; false when it strikes none.
  bool rainbow(engine::Vec2 contact, Marks& gone, PlannedShot& plan) const;
  /// Marks what a fireball fired at `angle` burns on its way up.
  void burn(float angle, Marks& gone, PlannedShot& plan) const;
  /// Scores the marked removals: goal items among them, what then falls, and `sameNeighbours`.
  void score(const Marks& gone, int sameNeighbours, PlannedShot& plan) const;
  /// The playfield's free-position test, answered from the blocking points of one band.
  bool isFree(float x, float y) const;

  const atlasMapLayer& field_;
  const GameBubbleLayer& hud_;
  bool countDroppedColourGoal_ = true;
  /// The field's blocking points, dealt into horizontal bands of kBand points from bandBase_;
  /// each band also holds the points near enough to block a test inside it. A plan makes
  /// hundreds of thousands of tests, and the whole field for each was most of the bot's time.
  static constexpr float kBand = 64.f;
  float bandBase_ = 0.f;
  std::vector<std::vector<engine::Vec2>> bands_;
};
