// The field queries on full grids (bench/fixtures: all 200 rows filled, 2,100 bubbles): the
// nearest free cell, the free position test, the first empty row, the neighbour rule, the fall
// check, the group search (a mixed field and a one-colour field whose group is all 2,100
// bubbles), and the aim line's whole frame with 2,000 and more field bubbles.
// Run from an optimised build: build/release/bench/match_bench --benchmark_filter=Grid
#include <benchmark/benchmark.h>

#include <vector>

#include "Classes/GameBubble.h"
#include "Classes/ShiftLogic.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shootLineContainer.h"
#include "MatchFixture.h"

using namespace bench;

namespace {

/// All 200 rows in one colour (bench/fixtures).
constexpr int kOneColourLevel = 9201;

/// On the small level most of the 2,100 cells are free, and each is measured against the point.
void BM_GridNearestFreeCell(benchmark::State& state) {
  Match match(static_cast<int>(state.range(0)));
  atlasMapLayer* f = match.field();
  engine::Vec2 p = f->getReadyPos(1);
  for (auto _ : state) benchmark::DoNotOptimize(f->GetByPosRowCol(p.x, p.y + 200.f));
  state.counters["bubbles"] = static_cast<double>(f->fieldBubbles.size());
}

/// A point far from every bubble: the test walks the whole list.
void BM_GridFreePositionTest(benchmark::State& state) {
  Match match(kFullLevel);
  atlasMapLayer* f = match.field();
  engine::Vec2 p = f->getReadyPos(1);
  bool free = false;
  for (auto _ : state) benchmark::DoNotOptimize(free = f->GetRowColIsNullByPos(p.x, p.y));
  state.counters["bubbles"] = static_cast<double>(f->fieldBubbles.size());
  state.counters["free"] = free;
}

void BM_GridFirstEmptyRow(benchmark::State& state) {
  Match match(kFullLevel);
  GameBubble* any = match.field()->fieldBubbles.front();
  for (auto _ : state) benchmark::DoNotOptimize(any->getBoardRow());
}

void BM_GridNeighboursOfEveryCell(benchmark::State& state) {
  std::vector<RowCol> out;
  out.reserve(6 * 2100);
  for (auto _ : state) {
    out.clear();
    for (int row = 0; row < atlasMapLayer::kRows; ++row)
      for (int col = 0; col < atlasMapLayer::kCols; ++col) atlasMapLayer::GetAround(row, col, out);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_GridFallCheck(benchmark::State& state) {
  Match match(static_cast<int>(state.range(0)));
  ShiftLogic* rules = match.field()->getShiftLogic();
  size_t falling = 0;
  for (auto _ : state) falling = rules->checkFallBubble().size();
  state.counters["falling"] = static_cast<double>(falling);
}

/// From the last cell of row 0.
void BM_GridGroupSearch(benchmark::State& state) {
  Match match(static_cast<int>(state.range(0)));
  atlasMapLayer* f = match.field();
  GameBubble* start = f->bubbleGrid[0][10];
  size_t group = 0;
  for (auto _ : state) group = f->getShiftLogic()->findSameBubble(start).size();
  state.counters["group"] = static_cast<double>(group);
}

/// The aim line's frame (up to 21 free position tests), aimed up at the wall on the right.
void BM_GridAimLine(benchmark::State& state) {
  Match match(kFullLevel);
  atlasMapLayer* f = match.field();
  shootLineContainer* line = f->getShootLine();
  engine::Vec2 p = f->getReadyPos(1);
  line->setCuePoint(engine::Vec2(p.x + 150.f, p.y + 600.f));
  line->setDrawing(true);
  for (auto _ : state) line->upLine();
  state.counters["bubbles"] = static_cast<double>(f->fieldBubbles.size());
}

}  // namespace

BENCHMARK(BM_GridNearestFreeCell)->ArgName("level")->Arg(kSmallLevel)->Arg(kFullLevel)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridFreePositionTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridFirstEmptyRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridNeighboursOfEveryCell)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridFallCheck)->ArgName("level")->Arg(kFullLevel)->Arg(kOneColourLevel)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridGroupSearch)->ArgName("level")->Arg(kFullLevel)->Arg(kOneColourLevel)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridAimLine)->Unit(benchmark::kMicrosecond);
