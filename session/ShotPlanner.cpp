#include "ShotPlanner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleDown.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "Classes/shootLineContainer.h"
#include "engine/core/Director.h"

namespace {

constexpr float kStep = 4.f;        // points per step along the path
constexpr float kMaxPath = 4000.f;  // a path longer than this meets nothing
constexpr int kGemKind = 6;
constexpr double kDropWeight = 1.5;
constexpr double kGoalWeight = 4.0;
constexpr double kNeighbourWeight = 0.3;
// Body radii of a launcher bubble (a fireball is one) and of a field bubble, in points.
constexpr float kFireballRadius = 18.f;
constexpr float kFieldRadius = 32.f;

using Grid = GameBubble* const (*)[atlasMapLayer::kCols];

float foldIntoBand(float x) {
  // Each pass mirrors once at a wall; a long path may cross the strip several times.
  for (int i = 0; i < 16 && (x > shootLineContainer::kBandRight ||
                             x < shootLineContainer::kBandLeft); ++i) {
    x = shootLineContainer::foldX(x);
  }
  return x;
}

bool sameSort(const GameBubble* a, const GameBubble* b) {
  return a && b && a->bubbleData.kind == 0 && b->bubbleData.kind == 0 &&
         a->bubbleData.key == b->bubbleData.key;
}

// Cells still held from the top row once `gone` cells are taken out.
void markHeld(Grid grid, const std::vector<char>& gone, std::vector<char>& held) {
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
  bandBase_ = std::floor(field_.getReadyPos(1).y) - 1.f;
  const int count = top > bandBase_ ? int((top - bandBase_) / kBand) + 1 : 1;
  bands_.resize(size_t(count));
  // A point blocks a test only if their heights differ by less than the free radius.
  const float reach = atlasMapLayer::kFreeRadius + 1.f;
  for (const engine::Vec2& p : points) {
    const int first = std::max(0, int(std::floor((p.y - reach - bandBase_) / kBand)));
    const int last = std::min(count - 1, int(std::floor((p.y + reach - bandBase_) / kBand)));
    for (int b = first; b <= last; ++b) bands_[size_t(b)].push_back(p);
  }
}

bool ShotPlanner::isFree(float x, float y) const {
  const int b = int(std::floor((y - bandBase_) / kBand));
  if (b < 0 || b >= int(bands_.size())) return field_.GetRowColIsNullByPos(x, y);
  return atlasMapLayer::isFreeAmong(bands_[size_t(b)], x, y);
}

bool ShotPlanner::contactPoint(float angle, engine::Vec2& at) const {
  const engine::Vec2 start = field_.getReadyPos(1);
  const float cosA = std::cos(angle), sinA = std::sin(angle);
  const float top = field_.getPosByRowAndCol(0, 0).y;
  for (float t = kStep; t < kMaxPath; t += kStep) {
    float x = foldIntoBand(start.x + cosA * t);
    float y = start.y + sinA * t;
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
  return atlasMapLayer::IsValidPos(row, col) && !field_.bubbleGrid[row][col];
}

ShotKind ShotPlanner::kindOf(const GameBubble& shot) {
  if (shot.getIsZhaDan()) return ShotKind::Bomb;
  if (shot.getIsHuoQiu()) return ShotKind::Fireball;
  if (shot.getIsCaiQiu()) return ShotKind::Rainbow;
  return ShotKind::Plain;
}

void ShotPlanner::popGroup(const GameBubble& shot, int row, int col, Marks& gone,
                           PlannedShot& plan, int& sameNeighbours) const {
  Grid grid = field_.bubbleGrid;
  const int cols = atlasMapLayer::kCols;
  RowCol around[6];
  // The group the shot would join, the shot included.
  std::vector<RowCol> group, stack{RowCol{row, col}};
  Marks seen(gone.size(), 0);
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
  sameNeighbours = int(group.size()) - 1;
  if (group.size() < 3) return;
  for (const RowCol& g : group) {
    if (g.row == row && g.col == col) continue;
    gone[size_t(g.row * cols + g.col)] = 1;
    ++plan.popped;
  }
}

void ShotPlanner::blast(int row, int col, Marks& gone, PlannedShot& plan) const {
  RowCol around[6];
  int n = atlasMapLayer::GetAround(row, col, around);
  for (int i = 0; i < n; ++i) {
    const GameBubble* b = field_.bubbleGrid[around[i].row][around[i].col];
    if (!b || b->bubbleData.kind == kGemKind) continue;  // a blast leaves gems standing
    gone[size_t(around[i].row * atlasMapLayer::kCols + around[i].col)] = 1;
    ++plan.popped;
  }
}

bool ShotPlanner::rainbow(engine::Vec2 contact, Marks& gone, PlannedShot& plan) const {
  Grid grid = field_.bubbleGrid;
  const GameBubble* struck = nullptr;
  float nearest = atlasMapLayer::kFreeRadius + 1.f;
  for (int r = 0; r < atlasMapLayer::kRows; ++r) {
    for (int c = 0; c < atlasMapLayer::kCols; ++c) {
      if (!grid[r][c]) continue;
      float d = field_.getPosByRowAndCol(r, c).distance(contact);
      if (d < nearest) {
        nearest = d;
        struck = grid[r][c];
      }
    }
  }
  if (!struck) return false;  // it reached the ceiling: placed and gone, nothing taken
  // Only the sort it strikes, and only low in the field, as the rainbow's rule takes them.
  const int fromRow = field_.getShiftLayer() ? field_.getShiftLayer()->getLowestRow() - 10 : 0;
  for (int r = std::max(0, fromRow); r < atlasMapLayer::kRows; ++r) {
    for (int c = 0; c < atlasMapLayer::kCols; ++c) {
      const GameBubble* b = grid[r][c];
      if (!b || b->bubbleData.kind == kGemKind || b->bubbleData.key != struck->bubbleData.key)
        continue;
      gone[size_t(r * atlasMapLayer::kCols + c)] = 1;
      ++plan.popped;
    }
  }
  return true;
}

void ShotPlanner::burn(float angle, Marks& gone, PlannedShot& plan) const {
  // A fireball is a sensor: it flies straight through the walls and the field, takes every
  // bubble it overlaps and stops at the first gem, or leaves play below the top panel.
  const engine::Vec2 start = field_.getReadyPos(1);
  const float cosA = std::cos(angle), sinA = std::sin(angle);
  const float reach = kFireballRadius + kFieldRadius;
  const float top = engine::Director::instance().getVisibleSize().height -
                    hud_.getUpPannelSize().height - 35.f;
  struct Hit {
    float along;
    int row, col;
  };
  std::vector<Hit> hits;
  Grid grid = field_.bubbleGrid;
  for (int r = 0; r < atlasMapLayer::kRows; ++r) {
    for (int c = 0; c < atlasMapLayer::kCols; ++c) {
      if (!grid[r][c]) continue;
      engine::Vec2 d = field_.getPosByRowAndCol(r, c) - start;
      float along = d.x * cosA + d.y * sinA;
      float across = d.x * sinA - d.y * cosA;
      if (along <= 0.f || std::fabs(across) >= reach) continue;
      float enter = along - std::sqrt(reach * reach - across * across);
      if (start.y + sinA * enter >= top) continue;  // gone before it gets there
      hits.push_back(Hit{enter, r, c});
    }
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& l, const Hit& r) { return l.along < r.along; });
  for (const Hit& h : hits) {
    if (grid[h.row][h.col]->bubbleData.kind == kGemKind) break;
    gone[size_t(h.row * atlasMapLayer::kCols + h.col)] = 1;
    ++plan.popped;
  }
}

void ShotPlanner::score(const Marks& gone, int sameNeighbours, PlannedShot& plan) const {
  Grid grid = field_.bubbleGrid;
  const int cols = atlasMapLayer::kCols;
  int goalItems = 0;
  auto countGoal = [&](int r, int c) {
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
  if (plan.popped > 0) {
    Marks held;
    markHeld(grid, gone, held);
    for (int r = 0; r < atlasMapLayer::kRows; ++r) {
      for (int c = 0; c < cols; ++c) {
        size_t k = size_t(r * cols + c);
        if (grid[r][c] && !gone[k] && !held[k]) {
          ++plan.dropped;
          if (hud_.goalType != 1 || countDroppedColourGoal_) countGoal(r, c);
        }
      }
    }
  }
  plan.value = plan.popped + kDropWeight * plan.dropped + kGoalWeight * goalItems +
               kNeighbourWeight * sameNeighbours;
  plan.valid = true;
}

PlannedShot ShotPlanner::planAt(const GameBubble& shot, ShotKind kind, float angle, int row,
                                int col) const {
  PlannedShot plan;
  plan.angle = angle;
  plan.row = row;
  plan.col = col;
  Marks gone(size_t(atlasMapLayer::kRows * atlasMapLayer::kCols), 0);
  int sameNeighbours = 0;
  engine::Vec2 contact;
  if (kind == ShotKind::Fireball) {
    burn(angle, gone, plan);
  } else {
    if (kind == ShotKind::Plain) popGroup(shot, plan.row, plan.col, gone, plan, sameNeighbours);
    if (kind == ShotKind::Bomb) blast(plan.row, plan.col, gone, plan);
    if (kind == ShotKind::Rainbow && contactPoint(angle, contact)) rainbow(contact, gone, plan);
  }
  score(gone, sameNeighbours, plan);
  return plan;
}

PlannedShot ShotPlanner::best(const GameBubble& shot, ShotKind kind) const {
  PlannedShot best, last;
  const float span = float(M_PI) - 2.f * kMinAngle;
  // Neighbouring aims mostly land in the same cell; what a plain shot or a bomb does depends
  // on the cell alone, so its plan is made once per run of such aims.
  const bool byCell = kind == ShotKind::Plain || kind == ShotKind::Bomb;
  for (int i = 0; i <= kAngleSteps; ++i) {
    float angle = kMinAngle + span * float(i) / float(kAngleSteps);
    int row = -1, col = -1;
    if (kind != ShotKind::Fireball && !landingCell(angle, row, col)) continue;
    PlannedShot plan = byCell && last.valid && row == last.row && col == last.col
                           ? last
                           : planAt(shot, kind, angle, row, col);
    last = plan;
    plan.angle = angle;
    // Among equal aims the one nearest the middle of a run of angles would be safest; the
    // first found is kept, which is good enough for a bot.
    if (!best.valid || plan.value > best.value) best = plan;
  }
  return best;
}

std::vector<PlannedShot> ShotPlanner::ranked(const GameBubble& shot, size_t count) const {
  const ShotKind kind = kindOf(shot);
  const bool byCell = kind == ShotKind::Plain || kind == ShotKind::Bomb;
  const float span = float(M_PI) - 2.f * kMinAngle;
  auto angleAt = [&](float step) { return kMinAngle + span * step / float(kAngleSteps); };
  struct Run {
    PlannedShot plan;
    int first = 0, last = 0;
  };
  std::vector<Run> runs;
  for (int i = 0; i <= kAngleSteps; ++i) {
    int row = -1, col = -1;
    if (kind != ShotKind::Fireball && !landingCell(angleAt(float(i)), row, col)) continue;
    if (byCell && !runs.empty() && runs.back().last == i - 1 && runs.back().plan.row == row &&
        runs.back().plan.col == col) {
      runs.back().last = i;
      continue;
    }
    runs.push_back(Run{planAt(shot, kind, angleAt(float(i)), row, col), i, i});
  }
  // One aim per cell, from the widest run of aims that reach it: a real flight strays a
  // little from the predicted path, and a narrow run may end elsewhere.
  std::vector<Run> kept;
  for (const Run& run : runs) {
    if (!run.plan.valid) continue;
    auto same = byCell ? std::find_if(kept.begin(), kept.end(), [&](const Run& k) {
      return k.plan.row == run.plan.row && k.plan.col == run.plan.col;
    })
                       : kept.end();
    if (same == kept.end()) {
      kept.push_back(run);
    } else if (run.last - run.first > same->last - same->first) {
      *same = run;
    }
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Run& a, const Run& b) { return a.plan.value > b.plan.value; });
  std::vector<PlannedShot> out;
  std::vector<int> taken;
  for (Run& k : kept) {
    if (out.size() == count) break;
    if (!byCell && std::any_of(taken.begin(), taken.end(), [&](int t) {
          return std::abs(t - k.first) < kRankedSpacing;
        })) {
      continue;
    }
    taken.push_back(k.first);
    k.plan.angle = angleAt(0.5f * float(k.first + k.last));
    out.push_back(k.plan);
  }
  return out;
}
