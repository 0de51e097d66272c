#pragma once
// A match on screen: the match scene of a level running under the director, touches sent at
// design coordinates, frames of 1/60 s.

#include <string>

#include "FieldFixture.h"
#include "engine/base/Types.h"

class BubbleGameScene;
class GameBubble;
class GameBubbleLayer;
class atlasMapLayer;

namespace fieldtest {

class MatchTest : public FieldTest {
 protected:
  /// Runs the match scene of `level` as the running scene and runs its first frame.
  void startLevel(int level);
  /// Ticks until the launcher exists (at most `maxFrames`); false if it never came.
  bool waitForLauncher(int maxFrames = 900);
  /// Ticks until nothing scrolls, the launcher is idle and its guard time is over.
  bool waitIdle(int maxFrames = 900);
  void press(engine::Vec2 p, int id = 0);
  void drag(engine::Vec2 p, int id = 0);
  void release(engine::Vec2 p, int id = 0);
  /// Press and release at `p` (one frame each).
  void tap(engine::Vec2 p);
  /// A level file written over the content for this test.
  void writeLevel(int level, const std::string& json);

  BubbleGameScene* game() const;
  GameBubbleLayer* hud() const;
  atlasMapLayer* field() const;
  /// The shot bubble's body position in points.
  engine::Vec2 shotBodyPoint() const;
};

}  // namespace fieldtest
