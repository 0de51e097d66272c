#pragma once
// Picks the bot's next shot from the playfield as it stands: predicts where a shot along each
// aim would settle (the aim line's fold at the side walls, the playfield's own overlap test and
// nearest-free-cell search) and scores what settling there would pop and cut off.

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

class ShotPlanner {
 public:
  /// Steepest aims the playfield accepts, away from horizontal.
  static constexpr float kMinAngle = 0.26f;  // a little above acos(0.97)
  static constexpr int kAngleSteps = 240;

  /// Takes in the field as it stands; the planner is for one look at it.
  ShotPlanner(const atlasMapLayer& field, const GameBubbleLayer& hud);

  /// The best aim for `shot` (a launcher bubble); invalid when no aim reaches the field.
  PlannedShot best(const GameBubble& shot) const;
  /// Where a shot fired at `angle` first meets the field, in playfield coordinates; false when
  /// it meets nothing.
  bool contactPoint(float angle, engine::Vec2& at) const;
  /// The cell a shot at `angle` settles in; false when it meets nothing.
  bool landingCell(float angle, int& row, int& col) const;
  /// The worth of a shot like `shot` settling in (row, col).
  PlannedShot evaluate(const GameBubble& shot, int row, int col) const;

 private:
  /// The playfield's free-position test, answered from the blocking points of one band.
  bool isFree(float x, float y) const;

  const atlasMapLayer& field_;
  const GameBubbleLayer& hud_;
  /// The field's blocking points, dealt into horizontal bands of kBand points from bandBase_;
  /// each band also holds the points near enough to block a test inside it. A plan makes
  /// hundreds of thousands of tests, and the whole field for each was most of the bot's time.
  static constexpr float kBand = 64.f;
  float bandBase_ = 0.f;
  std::vector<std::vector<engine::Vec2>> bands_;
};
