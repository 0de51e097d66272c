// Costs of the content players, headless (null renderer): frames of many looping armatures,
// building a screen's widget tree from a layout file, and a table view scrolled every frame.
// Run from an optimised build: build/release/bench/players_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/backend/NullRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Widget.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A bubble-like armature: a body, a shine and a face, a looping idle with a frame event, in
// the shape the content's bubbles have.
const char* kArmature = R"({"type": "armature", "armatures": [{"name": "bench_bubble",
  "bones": [{"name": "body", "size": [64, 64]},
            {"name": "shine", "parent": "body", "position": [20, 44], "size": [16, 16]},
            {"name": "face", "parent": "body", "position": [32, 30], "size": [30, 20]}],
  "movements": [{"name": "bench_bubble_Static", "duration": 60, "loop": true,
    "bones": {"body": [{"frame": 0, "scale": 1.0}, {"frame": 30, "scale": [1.04, 0.97],
                        "ease": "sineInOut"}, {"frame": 60, "scale": 1.0, "ease": "sineInOut"}],
              "shine": [{"frame": 0, "opacity": 255}, {"frame": 30, "opacity": 160},
                        {"frame": 60, "opacity": 255}],
              "face": [{"frame": 0, "rotation": -4}, {"frame": 60, "rotation": 4}]},
    "events": [{"frame": 30, "name": "half"}]}]}]})";

std::string benchFolder() {
  static std::string dir = [] {
    fs::path p = fs::temp_directory_path() / "bubblejar-players-bench";
    fs::create_directories(p);
    std::ofstream(p / "bench_bubble.ExportJson") << kArmature;
    return p.string();
  }();
  return dir;
}

struct Stage {
  Stage() {
    Director& d = Director::instance();
    d.reset();
    d.setRenderer(&renderer);
    FileUtils::instance().setSearchPaths({benchFolder(), BJ_CONTENT_DIR});
    scene = Scene::create();
    d.runWithScene(scene);
  }
  ~Stage() { Director::instance().reset(); }
  NullRenderer renderer;
  Scene* scene = nullptr;
};

/// Frames of many looping armatures with a frame event each lap; with drawn:0 they hang under
/// a hidden node (as a field far above the screen does), so only their clocks and events run.
void BM_LoopingArmatureFrames(benchmark::State& state) {
  Stage stage;
  ArmatureRegistry::instance().addArmatureFile("bench_bubble.ExportJson");
  Node* holder = Node::create();
  holder->setVisible(state.range(1) != 0);
  stage.scene->addChild(holder);
  long events = 0;
  for (int i = 0; i < state.range(0); ++i) {
    Armature* a = Armature::create("bench_bubble");
    a->setPosition(float(i % 11) * 65.f, float(i / 11) * 56.f);
    a->getAnimation()->setFrameEventCallback([&events](Armature*, const std::string&, int) {
      ++events;
    });
    holder->addChild(a);
    a->getAnimation()->play("bench_bubble_Static");
    for (int k = 0; k < i % 60; ++k) a->getAnimation()->update(1.f / 60.f);  // out of step
  }
  for (auto _ : state) Director::instance().tick(1.f / 60.f);
  state.counters["armatures"] = double(state.range(0));
  state.counters["events_per_frame"] =
      benchmark::Counter(double(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoopingArmatureFrames)
    ->ArgNames({"armatures", "drawn"})
    ->Args({200, 1})
    ->Args({1000, 1})
    ->Args({2000, 1})
    ->Args({2000, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_BuildGameScreenLayout(benchmark::State& state) {
  Stage stage;
  const std::string file = "UI/Game_UI.ExportJson";
  if (!FileUtils::instance().isFileExist(file)) {
    state.SkipWithError("no UI/Game_UI.ExportJson in the build's content folder");
    return;
  }
  bool cached = state.range(0) != 0;
  for (auto _ : state) {
    if (!cached) LayoutReader::instance().purgeCache();
    Widget* root = LayoutReader::instance().widgetFromFile(file);
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    ReleasePool::instance().drain();
    state.ResumeTiming();
  }
  state.SetLabel(cached ? "parsed once, built each time" : "read, parsed and built");
}
BENCHMARK(BM_BuildGameScreenLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

class Rows : public TableViewDataSource {
 public:
  int numberOfCellsInTableView(TableView*) override { return 200; }
  Size tableCellSizeForIndex(TableView*, int) override { return Size(720, 140); }
  TableViewCell* tableCellAtIndex(TableView* table, int) override {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    return cell;
  }
};

void BM_TableViewScrolledEveryFrame(benchmark::State& state) {
  Stage stage;
  Rows rows;
  TableView* table = TableView::create(&rows, Size(720, 840));
  table->setVerticalFillOrder(TableViewFillOrder::TopDown);
  stage.scene->addChild(table);
  table->reloadData();
  float y = table->minContainerOffset().y;
  float step = 13.f;
  for (auto _ : state) {
    y += step;
    if (y > 0.f || y < table->minContainerOffset().y) step = -step;
    table->setContentOffset(Vec2(0, y));
    Director::instance().tick(1.f / 60.f);
  }
}
BENCHMARK(BM_TableViewScrolledEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
