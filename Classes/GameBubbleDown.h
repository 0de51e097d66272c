#pragma once
// An object lying under a field cell (a star tile): its cell, its row of the tile table and an
// armature display (tag 1, z-order 2). The playfield places it at its cell centre every frame.

#include "GameTypes.h"
#include "engine/core/Node.h"

class atlasMapLayer;

namespace engine {
class Armature;
}

class GameBubbleDown : public engine::Node {
 public:
  static constexpr int kDisplayTag = 1;

  /// The tile of a level entry: its table row by key, its armature playing the static movement.
  static GameBubbleDown* create(const DOWNDATA& entry, atlasMapLayer* layer);
  virtual bool init(const DOWNDATA& entry, atlasMapLayer* layer);

  int getRowIndex() const { return rowIndex; }
  void setRowIndex(int row) { rowIndex = row; }
  int getColIndex() const { return colIndex; }
  void setColIndex(int col) { colIndex = col; }
  void setRowColIndex(int row, int col);

  /// The hit of the bubble above being removed: "star_Hit", then back to "star_Static".
  void playHit();

  Down_Ddata downData;                  // copy of its tile-table row
  engine::Armature* display = nullptr;  // tag 1, child at z 2
  atlasMapLayer* mapLayer = nullptr;

 protected:
  GameBubbleDown() = default;

 private:
  int rowIndex = -1;
  int colIndex = -1;
};
