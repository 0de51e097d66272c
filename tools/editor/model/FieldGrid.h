#pragma once
// The field's grid as the editor sees it: cell centres with the field in its start position
// (row 0 at the top of a 1280-point window), and the cell under a point. The neighbour rule
// and the extent are the game's (atlasMapLayer).

#include <vector>

#include "Classes/GameTypes.h"
#include "engine/base/Types.h"

namespace leveledit {

/// Height of the design window the field hangs from.
constexpr float kFieldTop = 1280.f;

/// Cells in a row: 11 on even rows, 10 on odd rows.
inline int rowWidth(int row) { return 11 - (row & 1); }

bool validCell(int row, int col);
/// The valid neighbours of a valid cell, in the game's order.
std::vector<RowCol> neighbours(int row, int col);

/// The centre of a cell, `scroll` points below its start position being scrolled up by it.
engine::Vec2 cellCentre(int row, int col, float scroll = 0.f);
/// The valid cell whose circle (radius 32.5) holds the point; {-1, -1} when none does.
RowCol cellAt(engine::Vec2 point, float scroll = 0.f);

}  // namespace leveledit
