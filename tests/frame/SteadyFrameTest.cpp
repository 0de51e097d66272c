// A steady-state frame (nothing created or destroyed) allocates no memory. This program counts
// every operator new, so it is a suite of its own.
#include <gtest/gtest.h>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/services/Texture.h"
#include "support/CountedNew.h"

using namespace engine;

namespace {

// Stands in for the real renderer: it draws nothing and allocates nothing, so what is counted
// comes from the engine. The draw count restarts with each frame and thus holds the last frame's
// total.
class NullRenderer : public Renderer {
 public:
  void prepareTexture(Texture&) override {}
  void beginFrame(const Color3B&) override { draws = 0; }
  void drawTexture(const Texture&, const Rect&, const Size&, const AffineTransform&,
                   const Color4B&, bool, bool) override { ++draws; }
  void fillRect(const Rect&, const AffineTransform&, const Color4B&) override { ++draws; }
  void endFrame() override {}
  int draws = 0;
};

class Spinner : public Sprite {
 public:
  int updates = 0;
  void update(float) override { ++updates; }
};

TEST(SteadyFrameTest, ABusySceneRunsFramesWithoutAllocating) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator is not counted";
#endif
  Director& director = Director::instance();
  director.reset();
  NullRenderer renderer;
  director.setRenderer(&renderer);
  // The test keeps its own reference to the texture and gives it up at the end, after the
  // director's reset has dropped the sprites that use it.
  Texture* texture = new Texture("frame/texture.png", 32, 32);
  Scene* scene = Scene::create();
  director.runWithScene(scene);
  scene->addChild(ColorLayer::create(Color4B(0, 0, 0, 200)), -1);

  int callbacks = 0;
  Node* parent = scene;
  for (int i = 0; i < 500; ++i) {
    auto* s = new Spinner();
    s->autorelease();
    s->setTexture(texture);
    s->setPosition(float(i % 20) * 30.f, float(i / 20) * 30.f);
    s->setRotation(float(i));
    parent->addChild(s, i % 3);
    // Sprites 0, 50, 100 and so on to 450 become the parent of those after them, which makes a
    // chain ten sprites deep.
    if (i % 50 == 0) parent = s;  // some nesting
    if (i % 10 == 0) {
      // The loop lasts 0.5 s and its two moves cancel out, so the sprites stay near their places
      // however long the test runs.
      s->runAction(RepeatForever::create(Sequence::create(
          MoveBy::create(0.3f, Vec2(5, 0)), CallFunc::create([&] { ++callbacks; }),
          MoveBy::create(0.2f, Vec2(-5, 0)))));
    }
    // An interval of 0 fires once a frame; the 0.25 s timer below takes the path that adds up
    // time.
    if (i % 25 == 0) s->schedule([&](float) { ++callbacks; }, 0.f, "every frame");
    if (i % 40 == 0) s->schedule([&](float) { ++callbacks; }, 0.25f, "interval");
    if (i % 60 == 0) s->scheduleUpdate();
  }
  Menu* menu = Menu::create();
  MenuItem* item = MenuItem::create([](MenuItem*) {});
  item->setContentSize(Size(50, 50));
  menu->addChild(item);
  scene->addChild(menu, 10);

  // Two seconds take the 0.5 s loops and the 0.25 s timers through several rounds before counting
  // starts.
  for (int i = 0; i < 120; ++i) director.tick(1.f / 60.f);  // warm up: lists reach capacity
  long before = testsupport::engineThreadAllocations();
  // Without counting, the difference below would be zero whatever the frames did.
  ASSERT_GT(before, 0) << "operator new is not being counted";
  int callbacksBefore = callbacks;
  for (int i = 0; i < 240; ++i) director.tick(1.f / 60.f);
  EXPECT_EQ(testsupport::engineThreadAllocations() - before, 0);
  EXPECT_GT(callbacks, callbacksBefore);  // the frames did real work
  // 500 sprites and the colour layer; the menu and its item draw nothing.
  EXPECT_EQ(renderer.draws, 501);

  director.reset();
  texture->release();
}

}  // namespace
