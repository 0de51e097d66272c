#pragma once
// Measures the field (its lowest bubble) and moves it: the field's anchor body goes up or down
// by the scroll speed each frame and the field layer follows. A child of the scroll layer.

#include <vector>

#include "GameTypes.h"
#include "engine/core/Node.h"

class b2Body;
class b2World;
class atlasMapLayer;
class shiftLayer;

class MoveLayerUtility : public engine::Node {
 public:
  static MoveLayerUtility* create(atlasMapLayer* layer, shiftLayer* scroll);
  bool init(atlasMapLayer* layer, shiftLayer* scroll);

  /// The y (playfield coordinates) of the lowest bubble, big bubbles' rings included; 9999 for
  /// an empty field. Remembers its row in `lowestRow`. Allocates nothing.
  float getLowestY();
  void moveUp();
  void moveDown();
  void stopMove();
  void up_update(float dt);
  void down_update(float dt);
  /// The opening scroll: faster, and with the field's bodies taken away.
  void initMoveUp();
  /// Takes the body of every field bubble away, leaving the displays shown.
  void concealBody();
  /// Gives every field bubble its body again and shows it at its cell.
  void showBody();
  /// Rows more than 12 above the lowest row sleep without bodies; the others have them. True
  /// when a bubble lost or got its body (which re-places its display).
  bool showVisibleBubble();

  atlasMapLayer* mapLayer = nullptr;
  shiftLayer* scroll = nullptr;
  b2World* world = nullptr;
  b2Body* groundBody = nullptr;
  b2Body* launcherAnchor = nullptr;
  bool upActive = false;
  bool downActive = false;
  int lowestRow = 0;

 protected:
  MoveLayerUtility() = default;

 private:
  /// Moves the anchor body by `dy` metres (the field follows it) and the field layer along.
  void stepAnchor(float dy);
  void placeFieldLayer();

  /// Neighbour cells of a big bubble while measuring; kept so a measure allocates nothing.
  std::vector<RowCol> ring;
};
