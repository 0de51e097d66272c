// UI layout files: parsed, built into a widget tree, and each of their actions played on it
// for a few frames.

#include "FuzzSupport.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UiActionPlayer.h"
#include "engine/ui/Widget.h"

namespace {
const char kFile[] = "UI/Fuzz_UI.ExportJson";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::setUp();
  fuzzsupport::writeContent(kFile, data, size);
  engine::LayoutReader& reader = engine::LayoutReader::instance();
  // The path is the same for every input: a layout cached under it would stand in for the bytes
  // just written.
  reader.purgeCache();
  engine::Director& director = engine::Director::instance();
  if (engine::Widget* root = reader.widgetFromFile(kFile)) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    director.runWithScene(scene);
    for (const engine::UiActionData& action : reader.layoutData(kFile)->actions) {
      engine::UiActionPlayer::instance().playAction(root, action.name);
      // Each action gets three ticks of 0.25 s, 0.75 s in all, before the next one starts on the
      // same tree.
      for (int frame = 0; frame < 3; ++frame) director.tick(0.25f);
    }
  }
  // Reached with or without a widget tree, so what a refused layout left in the release pool is
  // drained before the next input too.
  director.reset();
  engine::ReleasePool::instance().drain();
  fuzzsupport::forgetBetweenInputs();
  return 0;
}
