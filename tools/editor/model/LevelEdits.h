#pragma once
// The editing operations on a level: painting and erasing on the three layers (bubbles, the
// overlays on bubbles, the tiles under them), flood fill, inserting and deleting rows, the
// field's height, and mirroring left to right. Each returns true when it changed the state.
// New entries go where the content generator puts them (lists sorted by row, then column), so
// that a level stays in the order of its cells.

#include <set>
#include <string>
#include <vector>

#include "LevelText.h"
#include "Classes/UiConfigTypes.h"

namespace leveledit {

/// Everything one undo step restores: the level file's content, the level's tutorial pages of
/// "UI/ui_cfg.json" (empty: no guide) and the height of the field being drawn.
struct EditState {
  Level level;
  std::vector<GUIDITEM> guide;
  int rows = 12;
};

bool operator==(const EditState& a, const EditState& b);
bool samePages(const std::vector<GUIDITEM>& a, const std::vector<GUIDITEM>& b);
inline bool operator!=(const EditState& a, const EditState& b) { return !(a == b); }

/// What the edits must know of the bubble catalogue: which keys are gem-bodied (a gem covers
/// its cell and the ring around it).
struct GemKeys {
  std::set<std::string> keys;
  bool isGem(const std::string& key) const { return keys.count(key) > 0; }
};

enum class Layer { Bubble, Overlay, Tile };

/// What a click puts down: a bubble key (with a gem's colour), an overlay key or a tile key.
struct Brush {
  Layer layer = Layer::Bubble;
  std::string key;
  int colour = 0;  ///< `C` of a gem
};

/// The least height that holds every bubble and tile of the level (at least 1).
int rowsNeeded(const Level& level);

/// Index of the bubble entry in the cell, or -1.
int bubbleAt(const Level& level, int row, int col);
int tileAt(const Level& level, int row, int col);

/// Puts the brush down on a cell inside the field's height. A bubble replaces what the cell
/// held (a gem it touches goes whole); a gem needs its whole ring on the field; an overlay
/// goes on the bubble of the cell (none: nothing happens).
bool paint(EditState& s, const GemKeys& gems, const Brush& brush, RowCol cell);
/// Takes away what the layer holds in the cell (a gem piece takes the whole gem with it).
bool erase(EditState& s, const GemKeys& gems, Layer layer, RowCol cell);
/// Paints every cell joined to `cell` that holds what `cell` holds on the brush's layer (the
/// same bubble key, the same overlay, a tile or none), within the field's height. Gems are
/// not flood-filled.
bool fill(EditState& s, const GemKeys& gems, const Brush& brush, RowCol cell);

/// Inserts an empty row before `row`; everything from it moves one row down. Rows change
/// parity, so a bubble in column 10 of an even row has no cell to go to and is dropped (as is
/// anything pushed past row 199). `dropped` counts them.
bool insertRow(EditState& s, int row, int* dropped = nullptr);
/// Deletes a row; everything below moves one row up (same rule for cells that do not exist).
bool deleteRow(EditState& s, int row, int* dropped = nullptr);
/// Sets the field's height; bubbles and tiles below it are removed.
bool setRows(EditState& s, int rows);
/// Mirrors the field left to right (cell (r, c) goes to (r, width - 1 - c)).
bool mirror(EditState& s);

}  // namespace leveledit
