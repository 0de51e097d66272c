/*
 * Converts between grid cells and points of a window whose y grows upwards, so later rows lie
 * lower. cellCentre holds the placement formula and cellAt searches near its inverse, so a change
 * to one must be matched in the other.
 */
#include "FieldGrid.h"

#include <cmath>

#include "Classes/atlasMapLayer.h"

namespace leveledit {

bool validCell(int row, int col) { return atlasMapLayer::IsValidPos(row, col); }

std::vector<RowCol> neighbours(int row, int col) {
  std::vector<RowCol> out;
  atlasMapLayer::GetAround(row, col, out);
  return out;
}

engine::Vec2 cellCentre(int row, int col, float scroll) {
  // Odd rows are shifted right by one radius.
  const double x = atlasMapLayer::kCellPitch * col + atlasMapLayer::kCellRadius +
                   atlasMapLayer::kCellRadius * (row % 2) + atlasMapLayer::kLeftMargin;
  const double y = kFieldTop - (atlasMapLayer::kCellPitch * row * atlasMapLayer::kRowFactor +
                                atlasMapLayer::kCellRadius) + scroll;
  return engine::Vec2(float(x), float(y));
}

RowCol cellAt(engine::Vec2 p, float scroll) {
  const double pitch = atlasMapLayer::kCellPitch * atlasMapLayer::kRowFactor;
  // Solves cellCentre's y for the row and rounds to the nearest; the rows on either side are
  // searched too because a point between rows may belong to a neighbour.
  const int near = int(std::floor((kFieldTop + scroll - atlasMapLayer::kCellRadius - p.y) / pitch + 0.5));
  RowCol best;
  float bestDistance = float(atlasMapLayer::kCellRadius);
  for (int row = near - 1; row <= near + 1; ++row) {
    for (int col = 0; col < rowWidth(row); ++col) {
      if (!validCell(row, col)) continue;
      const engine::Vec2 c = cellCentre(row, col, scroll);
      const float d = std::hypot(c.x - p.x, c.y - p.y);
      if (d <= bestDistance) {
        bestDistance = d;
        best = {row, col};
      }
    }
  }
  return best;
}

}  // namespace leveledit
