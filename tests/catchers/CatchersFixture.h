#pragma once
// A match on screen for the catcher and pet tests: fresh director and data, the real content
// (plus level files written per test), a settings store in a temporary folder, a silent audio
// engine that records the effects asked for, and strict content checking at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GameTypes.h"
#include "engine/base/Types.h"
#include "support/TestSupport.h"

class GameBubble;
class GameBubbleLayer;
class ScroeMaoqiu;
class atlasMapLayer;
class bottomLayer;
class b2Body;

namespace catcherstest {

class CatchersTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes a level of the given bubbles (key, row, column) as level `level`.
  void writeLevel(int level, const std::vector<LEVELDATA>& bubbles, int shots = 30);
  /// Runs the match of `level` until the catchers stand and the launcher is ready.
  void startLevel(int level);
  void ticks(int n);
  /// Fires the launcher's bubble straight up through a touch above it; returns the shot.
  GameBubble* shootStraightUp();
  /// Ticks until the launcher is ready for the next shot and the field stands still.
  bool waitIdle(int maxFrames = 600);
  /// Ticks until `done` holds (at most `maxFrames`); returns whether it did.
  template <typename Done>
  bool tickUntil(Done done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) ticks(1);
    return done();
  }

  GameBubbleLayer* hud() const;
  atlasMapLayer* field() const;
  bottomLayer* catchers() const;
  int score() const;

  /// A falling bubble of catalogue key `key` dropped from rest at `at` (playfield points).
  GameBubble* dropBubble(const std::string& key, const engine::Vec2& at);
  /// Whether `bubble` is still in the world (some body's node belongs to it).
  bool inWorld(const GameBubble* bubble) const;
  /// Adds pets until the six slots are full; then raises every pet to `level`.
  void fillPets(int level);
  std::vector<int> petLevels() const;

  /// Effects asked for since the last clear, by sound name ("b_drop_green").
  int soundCount(const std::string& name) const;
  int effectCount() const;
  void clearSounds();
  std::string contentMisses() const;

  testsupport::TempDir dir;
  std::vector<std::string> logLines;
};

/// A bubble entry of a level file.
LEVELDATA bubbleAt(const std::string& key, int row, int col);

}  // namespace catcherstest
