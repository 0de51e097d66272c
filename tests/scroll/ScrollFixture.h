#pragma once
// A match whose field the test shapes: small level files written for the test, bubbles hung in
// or taken out of the grid as the rules engine would, and the scroll state read back.

#include <string>
#include <vector>

#include "Classes/GameTypes.h"
#include "field/MatchFixture.h"

class GameBubble;
class shiftLayer;
class shootLineContainer;

namespace scrolltest {

/// One bubble entry of a level file.
struct Cell {
  std::string key;
  int row;
  int col;
  int I = 0;
  int C = 0;
};

/// The text of a level file with these bubbles; the launcher offers red, yellow and blue.
std::string levelJson(const std::vector<Cell>& bubbles);

class ScrollTest : public fieldtest::MatchTest {
 protected:
  /// Writes `bubbles` as level 1 and starts it.
  void startField(const std::vector<Cell>& bubbles);
  /// Ticks until the opening scroll has ended (at most `maxFrames`).
  bool waitForOpeningEnd(int maxFrames = 900);
  /// Ticks until the field stops scrolling (at most `maxFrames`).
  bool waitForRest(int maxFrames = 900);

  /// A new field bubble of catalogue `key` fixed in `cell`, with its body and springs.
  GameBubble* hang(const std::string& key, RowCol cell);
  /// Takes the bubble of `cell` off the field at once (no animation).
  void takeAway(RowCol cell);

  shiftLayer* scroll() const;
  shootLineContainer* line() const;
  /// The scroll layer's measure of the lowest bubble's y (it also updates the lowest row).
  float lowestY() const;
  /// The field's anchor body y in metres.
  float groundY() const;
  /// Number of static bodies in the world (the walls are the only one).
  int staticBodies() const;
};

}  // namespace scrolltest
