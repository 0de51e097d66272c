#pragma once
// Picks the bot's next shot from the playfield as it stands: predicts where a shot along each
// aim would settle (the aim line's fold at the side walls, the playfield's own overlap test and
// nearest-free-cell search) and scores what settling there would pop and cut off.

#include "engine/core/Types.h"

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

  ShotPlanner(const atlasMapLayer& field, const GameBubbleLayer& hud) : field_(field), hud_(hud) {}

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
  const atlasMapLayer& field_;
  const GameBubbleLayer& hud_;
};
