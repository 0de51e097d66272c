// Level files: the held description must keep every entry on the grid, whatever the bytes.

#include <cstdio>
#include <cstdlib>

#include "Classes/GameTypes.h"
#include "Classes/planeData.h"
#include "FuzzSupport.h"

namespace {

// Odd rows are one cell shorter: were kGridCols 11, row 0 would take columns 0 to 10 and row 1
// only 0 to 9. The row is tested for a negative first, as -1 % 2 is -1 and would widen the row
// instead.
bool onGrid(int row, int col) {
  return row >= 0 && row < kGridRows && col >= 0 && col < kGridCols - row % 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::setUp();
  fuzzsupport::writeContent("Level/Level_1.json", data, size);
  planeData* level = planeData::getInstance();
  level->InitLveleData(1);
  // In these entries x is the row and y the column.
  for (const LEVELDATA& b : level->bubble) {
    if (!onGrid(b.x, b.y)) {
      std::fprintf(stderr, "bubble entry off the grid: %d,%d\n", b.x, b.y);
      std::abort();
    }
  }
  for (const DOWNDATA& t : level->tile) {
    if (!onGrid(t.x, t.y)) {
      std::fprintf(stderr, "tile entry off the grid: %d,%d\n", t.x, t.y);
      std::abort();
    }
  }
  fuzzsupport::forgetBetweenInputs();
  return 0;
}
