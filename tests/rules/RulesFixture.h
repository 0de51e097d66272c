#pragma once
// A match of one of the small rules levels (tests/fixtures/rules/content/Level), played through
// touches with frames of 1/60 s, and the means to look at what the rules did.

#include <box2d/box2d.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Classes/GameTypes.h"
#include "engine/base/Types.h"
#include "field/MatchFixture.h"

class ContactListener;
class GameBubble;
class ShiftLogic;

namespace engine {
class Sprite;
}

namespace rulestest {

class RulesTest : public fieldtest::MatchTest {
 protected:
  void SetUp() override;

  /// Puts rules level `level` on screen and waits until the launcher is ready to shoot.
  void play(int level);
  /// Fires the launcher bubble at `target` (press and release there); the shot is kept alive
  /// for the test (released at the end of the test).
  GameBubble* fireAt(engine::Vec2 target);
  /// Fires straight up from the shooting position.
  GameBubble* fireStraightUp();
  /// Ticks until `done` holds (at most `maxFrames`); the frames ticked, or -1.
  int tickUntil(const std::function<bool()>& done, int maxFrames = 600);
  /// Ticks until the shot has left play (settled, swallowed or removed).
  bool waitGone(GameBubble* shot, int maxFrames = 300);

  ShiftLogic* rules() const;
  ContactListener* contacts() const;
  GameBubble* at(int row, int col) const;
  /// The cell's centre in the playfield (what a finger aims at).
  engine::Vec2 centre(int row, int col) const;
  int bubblesOnGrid() const;
  /// Bubbles still in the field layer whose removal is scheduled: cell -> removal index.
  std::map<std::pair<int, int>, int> waitingRemovals() const;
  /// Cells of the bubbles in the field layer whose removal is scheduled or running.
  std::vector<std::pair<int, int>> removals() const;
  /// A static catcher with the centre jar's mouth tag across the bottom of the playfield, for
  /// matches that need falling bubbles to be caught.
  void addCatcher();
  /// How many times an effect whose path contains `name` was played since the last call.
  int takePlayed(const std::string& name);
  /// True while any bubble of the world is moving or being removed.
  bool anyBubbleBusy() const;

  void TearDown() override;

 private:
  std::vector<GameBubble*> kept;
};

/// Forwards every call to the playfield's listener and counts, per world step, the new contacts
/// between one body and bubbles.
class ContactSpy : public b2ContactListener {
 public:
  ContactSpy(b2World* world, ContactListener* real, b2Body* watched);
  ~ContactSpy() override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* manifold) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
  /// New contacts of the watched body with bubbles since the last call.
  int takeBubbleContacts();

 private:
  b2World* world;
  ContactListener* real;
  b2Body* watched;
  int bubbleContacts = 0;
};

}  // namespace rulestest
