// Frames of looping armatures with their events (some of them hidden for stretches and posed
// again when they show), a looping UI action, widgets and a table view allocate no memory once
// running. This program counts every operator new, so it is a suite
// of its own.
#include <gtest/gtest.h>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TableView.h"
#include "engine/ui/UiActionPlayer.h"
#include "engine/ui/WidgetLayer.h"
#include "support/CountedNew.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

class NullRenderer : public Renderer {
 public:
  void prepareTexture(Texture&) override {}
  void beginFrame(const Color3B&) override {}
  void drawTexture(const Texture&, const Rect&, const Size&, const AffineTransform&,
                   const Color4B&, bool, bool) override {}
  void fillRect(const Rect&, const AffineTransform&, const Color4B&) override {}
  void endFrame() override {}
};

class Rows : public TableViewDataSource {
 public:
  int numberOfCellsInTableView(TableView*) override { return 40; }
  Size tableCellSizeForIndex(TableView*, int) override { return Size(720, 100); }
  TableViewCell* tableCellAtIndex(TableView*, int) override { return TableViewCell::create(); }
};

TEST(SteadyPlayersFrame, LoopingArmaturesActionsAndWidgetsRunWithoutAllocating) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator is not counted";
#endif
  Director& director = Director::instance();
  director.reset();
  NullRenderer renderer;
  director.setRenderer(&renderer);
  FileUtils::instance().setSearchPaths({testsupport::sourceDir() + "/tests/fixtures/players"});
  ASSERT_TRUE(ArmatureRegistry::instance().addArmatureFile("anim/Hero.ExportJson"));
  Scene* scene = Scene::create();
  director.runWithScene(scene);

  long events = 0;
  // Every third armature hangs under a node that hides it now and then: while hidden only its
  // clock runs, and it is posed again when it shows.
  Node* sometimesHidden = Node::create();
  scene->addChild(sometimesHidden);
  for (int i = 0; i < 300; ++i) {
    Armature* a = Armature::create("hero");
    a->setPosition(float(i % 20) * 36.f, float(i / 20) * 80.f);
    (i % 3 ? static_cast<Node*>(scene) : sometimesHidden)->addChild(a);
    a->getAnimation()->setMovementEventCallback(
        [&events](Armature*, MovementEventType, const std::string& m) { events += long(m.size()); });
    a->getAnimation()->setFrameEventCallback(
        [&events](Armature*, const std::string& e, int) { events += long(e.size()); });
    a->getAnimation()->play(i % 2 ? "hero_Looping_With_Events" : "hero_Static");
  }
  WidgetLayer* layer = WidgetLayer::create();
  layer->addWidget(LayoutReader::instance().widgetFromFile("UI/Dialog.ExportJson"));
  scene->addChild(layer);
  ASSERT_TRUE(UiActionPlayer::instance().playAction("UI/Dialog.ExportJson", "Blink"));
  Rows rows;
  TableView* table = TableView::create(&rows, Size(720, 450));
  table->setVerticalFillOrder(TableViewFillOrder::TopDown);
  scene->addChild(table);
  table->reloadData();

  for (int i = 0; i < 120; ++i) {  // warm up: every lap has run, hidden and shown
    sometimesHidden->setVisible(i % 40 < 20);
    director.tick(1.f / 60.f);
  }
  long eventsBefore = events;
  long before = testsupport::engineThreadAllocations();
  for (int i = 0; i < 240; ++i) {
    if (i % 37 == 0) sometimesHidden->setVisible(!sometimesHidden->isVisible());
    director.tick(1.f / 60.f);
  }
  long allocated = testsupport::engineThreadAllocations() - before;
  EXPECT_GT(events, eventsBefore);  // events did fire while counting
  EXPECT_EQ(allocated, 0) << "allocations in 240 steady frames";
  director.reset();
  ArmatureRegistry::instance().removeAll();
  LayoutReader::instance().purgeCache();
}

}  // namespace
