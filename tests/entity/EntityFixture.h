#pragma once
// What the entity suite shares: the small fixture content (a catalogue, armatures with every
// movement the entity plays, the gem shape), a running scene with a bare playfield around the
// bubbles, a real Box2D world with the field's anchor body, and strict checking of content
// look-ups.

#include <gtest/gtest.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/GameBubble.h"
#include "Classes/atlasMapLayer.h"
#include "support/TestSupport.h"

namespace engine {
class Layer;
class Scene;
}  // namespace engine

/// The playfield's state without its level, walls, scroll logic or rules: cell geometry, the
/// grids, the field layer and the launcher positions. The test owns the world.
class BarePlayfield : public atlasMapLayer {
 public:
  static BarePlayfield* create();
};

class EntityTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Where content is read from: the small fixture, then the generated content (sounds).
  virtual std::vector<std::string> searchPaths() const;
  /// Makes the armatures known; the fixture has one file holding them all.
  virtual void registerArmatures();

  /// A field bubble of catalogue key `key` in `cell`, on its springs, entered in the grid (the
  /// rules engine that keeps `fieldBubbles` is not part of these tests).
  GameBubble* fieldBubble(const std::string& key, RowCol cell);
  /// The same from a full level entry (I, C and F as given).
  GameBubble* fieldBubble(const LEVELDATA& entry);
  /// A launcher bubble of key `key` at launcher slot `slot`.
  GameBubble* launcherBubble(const std::string& key, int slot);

  /// One frame: the world steps 1/60 s, then the director runs its frame (timers, actions,
  /// armatures) and drains the release pool.
  void frame();
  void frames(int n);
  /// Frames until `done()` holds (at most `limit`); the number run, or -1.
  template <class F>
  int framesUntil(F done, int limit = 600) {
    for (int n = 0; n <= limit; ++n) {
      if (done()) return n;
      frame();
    }
    return -1;
  }

  int bodyCount() const { return world->GetBodyCount(); }
  /// The movement the bubble's display plays ("" without a display).
  static std::string movementOf(const GameBubble* bubble);

  testsupport::TempDir dir;
  std::unique_ptr<b2World> world;
  b2Body* ground = nullptr;
  b2Body* launcherAnchor = nullptr;
  engine::Scene* scene = nullptr;
  BarePlayfield* field = nullptr;
  bool allowContentMisses = false;
};
