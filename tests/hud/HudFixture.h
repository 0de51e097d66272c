#pragma once
// A match on screen for the HUD suites: fresh director and data, the real content with level
// files patched per test, a settings store in a temporary folder, strict content checking, and
// a stand-in activity whose answers the test chooses.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "support/TestSupport.h"

class GameBubble;
class GameBubbleLayer;
class atlasMapLayer;

namespace engine {
class Node;
}

namespace hudtest {

/// What a patched level file changes in a real level.
struct LevelPatch {
  int ballNumber = -1;  // -1 keeps the file's value
  int goalType = -1;
  int goalNumber = -1;
  std::string goalKey;  // empty keeps the file's key
  int star1 = -1, star2 = -1, star3 = -1;
};

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes level `level` as the content's level `from` with `patch` applied.
  void writeLevel(int level, int from, const LevelPatch& patch);
  /// A 800 x 1280 screen: the play area is the central 720-point strip between side bars.
  void useWideScreen();
  /// Runs the match of `level` and its first frame.
  void startLevel(int level);
  /// Ticks until the launcher is ready to shoot (at most `maxFrames`).
  bool waitForLauncher(int maxFrames = 1200);
  void ticks(int n);
  /// Presses 200 points above the launcher, straight over the shot, and lets go.
  void shootStraightUp();

  /// The activity's answers to "is a video ready" and "is a gift advert there".
  void setVideoReady(bool ready);
  void setGiftAdAvailable(bool available);

  GameBubbleLayer* hud() const;
  atlasMapLayer* field() const;
  /// The HUD's child with this tag, or nullptr.
  engine::Node* dialog(int tag) const;
  /// The name of the HUD's child with this tag ("" when there is none).
  std::string dialogName(int tag) const;
  /// A field bubble whose art name is `art`, skipping the first `skip` of them.
  GameBubble* fieldBubble(const std::string& art, int skip = 0) const;
  /// Removes a field bubble as the rules engine does: out of the grid and the field's list, then
  /// its animated removal.
  void popBubble(GameBubble* bubble);
  /// Sounds asked for, in order, since the last clear.
  int soundCount(const std::string& name) const;
  int countLogged(const std::string& part) const;
  std::string contentMisses() const;

  testsupport::TempDir dir;
  std::vector<std::string> logLines;
  bool videoReady = false;
  bool giftAd = false;
};

/// The first seed of srand48 from `from` on whose first draw gives p (0..99) with `accept(p)`.
long seedFor(const std::function<bool(int)>& accept, long from = 1);

}  // namespace hudtest
