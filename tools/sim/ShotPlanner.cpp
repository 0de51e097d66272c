/*
 * Chooses an aim for a bubble by trying a fan of launch angles, following each path to its first
 * contact and scoring the cell it would land in. The constructor copies the field's blocking
 * points into horizontal bands, so that each contact test looks at a few points only. Scoring
 * reads the live grid, so a planner must be built anew once the field has changed. Nothing here
 * alters the field: removals are marked in local arrays.
 */
#include "ShotPlanner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleDown.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shootLineContainer.h"

namespace {

constexpr float kStep = 4.f;        // points per step along the path
constexpr float kMaxPath = 4000.f;  // a path longer than this meets nothing
constexpr int kGemKind = 6;
constexpr double kDropWeight = 1.5;
constexpr double kGoalWeight = 4.0;
constexpr double kNeighbourWeight = 0.3;

using Grid = GameBubble* const (*)[atlasMapLayer::kCols];

// The limit of 16 passes ends the loop even if x is still outside the strip.
float foldIntoBand(float x) {
  // Each pass mirrors once at a wall; a long path may cross the strip several times.
  for (int i = 0; i < 16 && (x > shootLineContainer::kBandRight ||
                             x < shootLineContainer::kBandLeft); ++i) {
    x = shootLineContainer::foldX(x);
  }
  return x;
}

// Only two bubbles of kind 0 with the same key match; an empty cell never does.
bool sameSort(const GameBubble* a, const GameBubble* b) {
  return a && b && a->bubbleData.kind == 0 && b->bubbleData.kind == 0 &&
         a->bubbleData.key == b->bubbleData.key;
}

// Cells still held from the top row once `gone` cells are taken out.
void markHeld(Grid grid, const std::vector<char>& gone, std::vector<char>& held) {
  // Flood fill from the occupied cells of the top row. Cells are flat indices, row * cols + col,
  // so in row 0 the index is simply the column.
  const int cols = atlasMapLayer::kCols;
  held.assign(size_t(atlasMapLayer::kRows * cols), 0);
  std::vector<RowCol> stack;
  for (int c = 0; c < cols; ++c) {
    if (grid[0][c] && !gone[size_t(c)]) {
      held[size_t(c)] = 1;
      stack.push_back(RowCol{0, c});
    }
  }
  RowCol around[6];
  while (!stack.empty()) {
    RowCol at = stack.back();
    stack.pop_back();
    int n = atlasMapLayer::GetAround(at.row, at.col, around);
    for (int i = 0; i < n; ++i) {
      size_t k = size_t(around[i].row * cols + around[i].col);
      if (held[k] || gone[k] || !grid[around[i].row][around[i].col]) continue;
      // Marked when pushed, not when popped, so no cell enters the stack twice.
      held[k] = 1;
      stack.push_back(around[i]);
    }
  }
}

}  // namespace

ShotPlanner::ShotPlanner(const atlasMapLayer& field, const GameBubbleLayer& hud)
    : field_(field), hud_(hud) {
  // Every test of contactPoint lies below the top row and above the launcher.
  const float top = field_.getPosByRowAndCol(0, 0).y;
  std::vector<engine::Vec2> points;
  field_.collectBlockingPoints(top, points);
  // The bands start just below the launcher's height, and there is at least one even if the top
  // row is not above it.
  bandBase_ = std::floor(field_.getReadyPos(1).y) - 1.f;
  const int count = top > bandBase_ ? int((top - bandBase_) / kBand) + 1 : 1;
  bands_.resize(size_t(count));
  // A point blocks a test only if their heights differ by less than the free radius.
  const float reach = atlasMapLayer::kFreeRadius + 1.f;
  for (const engine::Vec2& p : points) {
    // A point is copied into every band within its reach, so isFree can look at the single band
    // holding y and still miss no blocker near its edges. Clamping drops a point that lies wholly
    // outside: first then exceeds last.
    const int first = std::max(0, int(std::floor((p.y - reach - bandBase_) / kBand)));
    const int last = std::min(count - 1, int(std::floor((p.y + reach - bandBase_) / kBand)));
    for (int b = first; b <= last; ++b) bands_[size_t(b)].push_back(p);
  }
}

bool ShotPlanner::isFree(float x, float y) const {
  const int b = int(std::floor((y - bandBase_) / kBand));
  // A height outside the bands is put to the field directly.
  if (b < 0 || b >= int(bands_.size())) return field_.GetRowColIsNullByPos(x, y);
  return atlasMapLayer::isFreeAmong(bands_[size_t(b)], x, y);
}

// Walks a straight, unfolded line from the launcher and folds x back into the strip at each step,
// so wall bounces need no stored direction. False means that no contact was found within kMaxPath.
bool ShotPlanner::contactPoint(float angle, engine::Vec2& at) const {
  const engine::Vec2 start = field_.getReadyPos(1);
  const float cosA = std::cos(angle), sinA = std::sin(angle);
  const float top = field_.getPosByRowAndCol(0, 0).y;
  for (float t = kStep; t < kMaxPath; t += kStep) {
    float x = foldIntoBand(start.x + cosA * t);
    float y = start.y + sinA * t;
    // The test uses whole coordinates, so (101.7, 640.3) is tested as (101, 640), while the
    // untruncated point is returned; landingCell truncates it again. Reaching the top row's height
    // counts as contact whether or not anything hangs there.
    if (y >= top || !isFree(float(int(x)), float(int(y)))) {
      at = engine::Vec2(x, y);
      return true;
    }
  }
  return false;
}

bool ShotPlanner::landingCell(float angle, int& row, int& col) const {
  engine::Vec2 at;
  if (!contactPoint(angle, at)) return false;
  std::pair<float, float> cell = field_.GetByPosRowCol(float(int(at.x)), float(int(at.y)));
  row = int(cell.first);
  col = int(cell.second);
  // The range check comes first because it guards the grid access after it.
  return atlasMapLayer::IsValidPos(row, col) && !field_.bubbleGrid[row][col];
}

// Expects an empty cell inside the grid, as landingCell delivers. The result does not depend on
// the angle, which the caller fills in.
PlannedShot ShotPlanner::evaluate(const GameBubble& shot, int row, int col) const {
  PlannedShot plan;
  plan.row = row;
  plan.col = col;
  Grid grid = field_.bubbleGrid;
  const int cols = atlasMapLayer::kCols;
  std::vector<char> gone(size_t(atlasMapLayer::kRows * cols), 0);
  RowCol around[6];
  const bool special = shot.getIsZhaDan() || shot.getIsCaiQiu() || shot.getIsHuoQiu();
  int sameNeighbours = 0;

  if (special) {
    // A booster clears around where it lands.
    int n = atlasMapLayer::GetAround(row, col, around);
    for (int i = 0; i < n; ++i) {
      if (grid[around[i].row][around[i].col]) {
        gone[size_t(around[i].row * cols + around[i].col)] = 1;
        ++plan.popped;
      }
    }
  } else {
    // The group the shot would join, the shot included.
    std::vector<RowCol> group, stack{RowCol{row, col}};
    std::vector<char> seen(gone.size(), 0);
    // The landing cell is still empty in the grid, so it starts the fill by hand and its
    // neighbours are compared with the shot itself.
    seen[size_t(row * cols + col)] = 1;
    while (!stack.empty()) {
      RowCol at = stack.back();
      stack.pop_back();
      group.push_back(at);
      int n = atlasMapLayer::GetAround(at.row, at.col, around);
      for (int i = 0; i < n; ++i) {
        size_t k = size_t(around[i].row * cols + around[i].col);
        const GameBubble* b = grid[around[i].row][around[i].col];
        if (seen[k] || !b) continue;
        if (!sameSort(b, &shot)) continue;
        seen[k] = 1;
        stack.push_back(around[i]);
      }
    }
    // Counts the whole connected group without the shot, not just the bubbles touching it.
    sameNeighbours = int(group.size()) - 1;
    // Three includes the shot, so two matching bubbles already pop. The shot's own cell is left
    // out, making popped 2 in that case.
    if (group.size() >= 3) {
      for (const RowCol& g : group) {
        if (g.row == row && g.col == col) continue;
        gone[size_t(g.row * cols + g.col)] = 1;
        ++plan.popped;
      }
    }
  }

  int goalItems = 0;
  auto countGoal = [&](int r, int c) {
    // Goal types 1 and 2 read through b, so this may be called for occupied cells only; both loops
    // below ensure that.
    const GameBubble* b = grid[r][c];
    if (hud_.goalType == 0 && field_.tileGrid[r][c]) ++goalItems;
    if (hud_.goalType == 1 && b->bubbleData.artName == hud_.goalArmName) ++goalItems;
    if (hud_.goalType == 2 && b->bubbleData.kind == kGemKind && b->bubbleData.I == 0) ++goalItems;
  };
  for (int r = 0; r < atlasMapLayer::kRows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (gone[size_t(r * cols + c)]) countGoal(r, c);
    }
  }
  // With nothing removed, nothing can come loose, so the search for held cells is skipped.
  if (plan.popped > 0) {
    std::vector<char> held;
    markHeld(grid, gone, held);
    for (int r = 0; r < atlasMapLayer::kRows; ++r) {
      for (int c = 0; c < cols; ++c) {
        size_t k = size_t(r * cols + c);
        if (grid[r][c] && !gone[k] && !held[k]) {
          ++plan.dropped;
          countGoal(r, c);
        }
      }
    }
  }
  // With 2 popped, 4 dropped, 1 goal item and 2 matching bubbles the value is 2 + 6 + 4 + 0.6 =
  // 12.6. The last term lets a shot that pops nothing still gain from joining its own sort.
  plan.value = plan.popped + kDropWeight * plan.dropped + kGoalWeight * goalItems +
               kNeighbourWeight * sameNeighbours;
  plan.valid = true;
  return plan;
}

// Tries kAngleSteps + 1 evenly spaced angles, from kMinAngle to its mirror image on the other
// side. If none reaches a free cell, the plan comes back as constructed.
PlannedShot ShotPlanner::best(const GameBubble& shot) const {
  PlannedShot best;
  const float span = float(M_PI) - 2.f * kMinAngle;
  int lastRow = -1, lastCol = -1;
  for (int i = 0; i <= kAngleSteps; ++i) {
    float angle = kMinAngle + span * float(i) / float(kAngleSteps);
    int row = 0, col = 0;
    if (!landingCell(angle, row, col)) continue;
    PlannedShot plan;
    if (row == lastRow && col == lastCol) {
      // Neighbouring angles often land in the same cell. If that cell is the best so far, its plan
      // is reused, since only the angle differs; otherwise it is scored again.
      plan = best.valid && best.row == row && best.col == col ? best : evaluate(shot, row, col);
    } else {
      plan = evaluate(shot, row, col);
    }
    lastRow = row;
    lastCol = col;
    plan.angle = angle;
    // Among equal aims the one nearest the middle of a run of angles would be safest; the
    // first found is kept, which is good enough for a bot.
    if (!best.valid || plan.value > best.value) best = plan;
  }
  return best;
}
