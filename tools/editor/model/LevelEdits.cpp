/*
 * Changes an EditState in memory: each operation checks its arguments, edits the level's lists and
 * reports whether it did something. Entries are found by linear search on row (`x`) and column
 * (`y`), and painting inserts new ones at their sorted place. paint, erase and mirror compare the
 * result with a copy taken at the start, while the row operations answer from their checks alone.
 * fill first gathers a region and then runs paint on each cell of it. The pieces of a gem are tied
 * together only by their key, `I` and `C`, which gemCells reads and paintGem writes.
 */
#include "LevelEdits.h"

#include <algorithm>

#include "FieldGrid.h"

namespace leveledit {

// Pages are compared in order, so swapping two counts as a difference. Only these three fields
// take part: a change to any other would not be noticed by undo or by saving.
bool samePages(const std::vector<GUIDITEM>& a, const std::vector<GUIDITEM>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].picname != b[i].picname || a[i].fontsize != b[i].fontsize ||
        a[i].noticestr != b[i].noticestr)
      return false;
  return true;
}

namespace {

bool before(int row, int col, int otherRow, int otherCol) {
  return row < otherRow || (row == otherRow && col < otherCol);
}

// Where a new entry of a cell goes: before the first entry of a later cell.
template <typename List>
typename List::iterator sortedPlace(List& list, int row, int col) {
  // The comparison is strict, so a new entry lands after one already in the same cell. The result
  // is in order only if the list was.
  return std::find_if(list.begin(), list.end(),
                      [&](const auto& e) { return before(row, col, e.x, e.y); });
}

template <typename List>
int indexAt(const List& list, int row, int col) {
  // The first match wins; a second entry in the same cell stays hidden until the first is gone.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].x == row && list[i].y == col) return int(i);
  return -1;
}

bool onField(const EditState& s, RowCol c) { return validCell(c.row, c.col) && c.row < s.rows; }

// The cells of the gem that covers `cell` (its centre first), or nothing when the cell holds
// no gem piece. A ring piece whose centre is gone stands alone.
std::vector<RowCol> gemCells(const Level& level, const GemKeys& gems, RowCol cell) {
  const int at = bubbleAt(level, cell.row, cell.col);
  if (at < 0 || !gems.isGem(level.bubbles[at].key)) return {};
  const LEVELDATA& piece = level.bubbles[at];
  RowCol centre = cell;
  // `I` is 0 on a gem's centre and something else on its ring. From a ring piece the centre is
  // found as a neighbouring gem piece with `I` 0 and the same `C`.
  if (piece.I != 0) {
    centre = {-1, -1};
    for (RowCol n : neighbours(cell.row, cell.col)) {
      const int i = bubbleAt(level, n.row, n.col);
      if (i >= 0 && gems.isGem(level.bubbles[i].key) && level.bubbles[i].I == 0 &&
          level.bubbles[i].C == piece.C)
        centre = n;
    }
    if (centre.row < 0) return {cell};
  }
  const int c = level.bubbles[bubbleAt(level, centre.row, centre.col)].C;
  std::vector<RowCol> out{centre};
  for (RowCol n : neighbours(centre.row, centre.col)) {
    const int i = bubbleAt(level, n.row, n.col);
    // Neighbours of another colour, ordinary bubbles and other centres are left out, so a damaged
    // gem gives fewer than seven cells.
    if (i >= 0 && gems.isGem(level.bubbles[i].key) && level.bubbles[i].I != 0 &&
        level.bubbles[i].C == c)
      out.push_back(n);
  }
  return out;
}

void removeBubble(Level& level, RowCol cell) {
  const int i = bubbleAt(level, cell.row, cell.col);
  if (i >= 0) level.bubbles.erase(level.bubbles.begin() + i);
}

// Empties the cell of its bubble, and of the whole gem when it holds a gem piece.
void clearCell(Level& level, const GemKeys& gems, RowCol cell) {
  // gemCells returns its list complete before the first removal, and removal goes by cell, not by
  // index, because each erase shifts the indexes behind it.
  for (RowCol c : gemCells(level, gems, cell)) removeBubble(level, c);
  // Needed for an ordinary bubble, for which gemCells returns nothing.
  removeBubble(level, cell);
}

// Does not look for an entry already in the cell; callers clear it first, or the cell would hold
// two.
void putBubble(Level& level, RowCol cell, const std::string& key, int I, int C) {
  LEVELDATA b;
  b.key = key;
  b.x = cell.row;
  b.y = cell.col;
  b.I = I;
  b.C = C;
  level.bubbles.insert(sortedPlace(level.bubbles, cell.row, cell.col), b);
}

bool paintGem(EditState& s, const GemKeys& gems, const Brush& brush, RowCol cell) {
  const std::vector<RowCol> ring = neighbours(cell.row, cell.col);
  // All checks come before the first change, so a refused gem leaves the level as it was. A centre
  // with fewer than six neighbours has no room for its ring.
  if (ring.size() != 6) return false;
  for (RowCol c : ring)
    if (!onField(s, c)) return false;
  clearCell(s.level, gems, cell);
  // Each ring cell is cleared like the centre, so another gem that overlaps in a single cell goes
  // whole and leaves no loose pieces.
  for (RowCol c : ring) clearCell(s.level, gems, c);
  putBubble(s.level, cell, brush.key, 0, brush.colour);
  for (RowCol c : ring) putBubble(s.level, c, brush.key, 1, brush.colour);
  return true;
}

bool paintBubble(EditState& s, const GemKeys& gems, const Brush& brush, RowCol cell) {
  if (gems.isGem(brush.key)) return paintGem(s, gems, brush, cell);
  const int at = bubbleAt(s.level, cell.row, cell.col);
  // An ordinary bubble is changed in place: it keeps its overlay `F` and its position in the list.
  // A gem piece takes the path below, which removes its whole gem first.
  if (at >= 0 && !gems.isGem(s.level.bubbles[at].key)) {
    LEVELDATA& b = s.level.bubbles[at];
    b.key = brush.key;
    b.I = 0;
    b.C = 0;
    return true;
  }
  clearCell(s.level, gems, cell);
  putBubble(s.level, cell, brush.key, 0, 0);
  return true;
}

// What a layer holds in a cell, for the flood fill: a key, "" for nothing; `present` is false
// when the layer cannot hold anything there (an overlay needs a bubble).
std::string content(const EditState& s, Layer layer, RowCol cell, bool& present) {
  present = true;
  if (layer == Layer::Tile) {
    const int t = tileAt(s.level, cell.row, cell.col);
    return t < 0 ? "" : s.level.tiles[t].key;
  }
  const int b = bubbleAt(s.level, cell.row, cell.col);
  if (layer == Layer::Overlay) {
    present = b >= 0;
    return b < 0 ? "" : s.level.bubbles[b].F;
  }
  return b < 0 ? "" : s.level.bubbles[b].key;
}

// Moves every entry of the lists by `shift` rows when its row is at least `from`; entries of
// row `removed` go; entries whose new cell does not exist are dropped and counted.
template <typename List>
int shiftRows(List& list, int from, int shift, int removed) {
  // The removed row is tested on the old row number, before any shift, so the entry moving into
  // that row is kept. Entries of the removed row are not counted as dropped.
  int dropped = 0;
  List kept;
  for (auto e : list) {
    if (e.x == removed) continue;
    if (e.x >= from) {
      const bool wasValid = validCell(e.x, e.y);
      e.x += shift;
      // Only an entry that had a cell and lost it is dropped. For example (4, 10) shifted by 1
      // becomes (5, 10), and odd rows end at column 9. Entries that were outside the grid before
      // just move along.
      if (wasValid && !validCell(e.x, e.y)) {
        ++dropped;
        continue;
      }
    }
    kept.push_back(e);
  }
  list.swap(kept);
  return dropped;
}

}  // namespace

bool operator==(const EditState& a, const EditState& b) {
  return a.rows == b.rows && a.level == b.level && samePages(a.guide, b.guide);
}

// An entry in row 7 needs 8 rows. Only bubbles and tiles count; `subs` do not raise the height.
int rowsNeeded(const Level& level) {
  int rows = 1;
  for (const auto& b : level.bubbles) rows = std::max(rows, b.x + 1);
  for (const auto& t : level.tiles) rows = std::max(rows, t.x + 1);
  return std::min(rows, kGridRows);
}

int bubbleAt(const Level& level, int row, int col) { return indexAt(level.bubbles, row, col); }
int tileAt(const Level& level, int row, int col) { return indexAt(level.tiles, row, col); }

bool paint(EditState& s, const GemKeys& gems, const Brush& brush, RowCol cell) {
  if (!onField(s, cell) || brush.key.empty()) return false;
  // The comparison with this copy decides the result, not what paintBubble returns: putting the
  // same key on a bubble returns true there but changes nothing.
  const EditState was = s;
  switch (brush.layer) {
    case Layer::Bubble:
      paintBubble(s, gems, brush, cell);
      break;
    case Layer::Overlay: {
      const int at = bubbleAt(s.level, cell.row, cell.col);
      if (at >= 0) s.level.bubbles[at].F = brush.key;
      break;
    }
    case Layer::Tile: {
      const int at = tileAt(s.level, cell.row, cell.col);
      if (at >= 0) {
        s.level.tiles[at].key = brush.key;
      } else {
        DOWNDATA t;
        t.key = brush.key;
        t.x = cell.row;
        t.y = cell.col;
        s.level.tiles.insert(sortedPlace(s.level.tiles, cell.row, cell.col), t);
      }
      break;
    }
  }
  return s != was;
}

// There is no check against the field's height: a cell without an entry changes nothing and gives
// false, and entries below the height can be erased too.
bool erase(EditState& s, const GemKeys& gems, Layer layer, RowCol cell) {
  const EditState was = s;
  if (layer == Layer::Bubble) {
    clearCell(s.level, gems, cell);
  } else if (layer == Layer::Overlay) {
    const int at = bubbleAt(s.level, cell.row, cell.col);
    // The bubble stays and only its overlay is set to "N"; if it was "N" already, the result is
    // false.
    if (at >= 0) s.level.bubbles[at].F = "N";
  } else {
    const int at = tileAt(s.level, cell.row, cell.col);
    if (at >= 0) s.level.tiles.erase(s.level.tiles.begin() + at);
  }
  return s != was;
}

bool fill(EditState& s, const GemKeys& gems, const Brush& brush, RowCol cell) {
  if (!onField(s, cell) || brush.key.empty()) return false;
  if (brush.layer == Layer::Bubble) {
    const int at = bubbleAt(s.level, cell.row, cell.col);
    // Neither a gem brush nor a start on a gem is filled. Gem pieces elsewhere have another key
    // than the target and so bound the region.
    if (gems.isGem(brush.key) || (at >= 0 && gems.isGem(s.level.bubbles[at].key))) return false;
  }
  bool present = false;
  const std::string target = content(s, brush.layer, cell, present);
  if (!present) return false;
  // The region is complete before anything is painted, because painting changes the very content
  // the search compares.
  std::vector<RowCol> region{cell}, stack{cell};
  std::set<std::pair<int, int>> seen{{cell.row, cell.col}};
  while (!stack.empty()) {
    const RowCol at = stack.back();
    stack.pop_back();
    for (RowCol n : neighbours(at.row, at.col)) {
      // A cell is marked as seen even when it is then rejected, so each is examined once at most.
      if (!onField(s, n) || !seen.insert({n.row, n.col}).second) continue;
      bool here = false;
      // `here` keeps cells without a bubble out of an overlay fill: their content is "", which
      // could equal the target.
      if (content(s, brush.layer, n, here) != target || !here) continue;
      region.push_back(n);
      stack.push_back(n);
    }
  }
  bool changed = false;
  // paint stands on the left of `||` on purpose: the other way round, the first change would stop
  // the remaining cells from being painted.
  for (RowCol c : region) changed = paint(s, gems, brush, c) || changed;
  return changed;
}

bool insertRow(EditState& s, int row, int* dropped) {
  // The limit is the grid, not the field's height, so a row below the drawn field is accepted.
  if (row < 0 || row >= kGridRows) return false;
  int lost = shiftRows(s.level.bubbles, row, 1, -1) + shiftRows(s.level.tiles, row, 1, -1) +
             shiftRows(s.level.subs, row, 1, -1);
  s.rows = std::min(s.rows + 1, kGridRows);
  if (dropped) *dropped = lost;
  return true;
}

bool deleteRow(EditState& s, int row, int* dropped) {
  if (row < 0 || row >= s.rows) return false;
  // Rows from `row + 1` move up while `row` itself goes. Deleting row 3 takes (4, 2) to (3, 2),
  // but (4, 10) has no cell in row 3 and is counted in `lost`.
  int lost = shiftRows(s.level.bubbles, row + 1, -1, row) +
             shiftRows(s.level.tiles, row + 1, -1, row) + shiftRows(s.level.subs, row + 1, -1, row);
  s.rows = std::max(s.rows - 1, 1);
  if (dropped) *dropped = lost;
  return true;
}

bool setRows(EditState& s, int rows) {
  // The height is clamped before the comparison, so asking for 0 on a field of height 1 changes
  // nothing and gives false.
  rows = std::clamp(rows, 1, kGridRows);
  if (rows == s.rows) return false;
  auto below = [rows](const auto& e) { return e.x >= rows; };
  auto& b = s.level.bubbles;
  b.erase(std::remove_if(b.begin(), b.end(), below), b.end());
  auto& t = s.level.tiles;
  t.erase(std::remove_if(t.begin(), t.end(), below), t.end());
  s.rows = rows;
  return true;
}

bool mirror(EditState& s) {
  const EditState was = s;
  auto flip = [](auto& list) {
    // In a row of width 11, column 2 goes to 11 - 1 - 2 = 8 and column 5 stays. Entries outside
    // the grid keep their column, as they have no row width to mirror in.
    for (auto& e : list)
      if (validCell(e.x, e.y)) e.y = rowWidth(e.x) - 1 - e.y;
    // Keep each list in the order of its cells, as painting does.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return before(a.x, a.y, b.x, b.y); });
  };
  flip(s.level.bubbles);
  flip(s.level.tiles);
  flip(s.level.subs);
  return s != was;
}

}  // namespace leveledit
