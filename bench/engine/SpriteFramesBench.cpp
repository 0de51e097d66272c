// Frames per second of a scene of 2,000 sprites, headless (null renderer) and drawn in
// software off-screen, with the sprites' textures grouped (few batches) or interleaved (one
// batch per sprite); the sprites are upright and still, turned and still, or each turning
// under an action. (SDL's software renderer blits upright quads and rasterises turned ones
// triangle by triangle, hence the difference.)
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/backend/NullRenderer.h"
#include "engine/backend/OffscreenRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/services/TextureCache.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr int kTextures = 8;

Texture* bubbleTexture(int i) {
  std::string key = "bench:bubble" + std::to_string(i);
  if (Texture* t = TextureCache::instance().textureForKey(key)) return t;
  const int size = 48;
  std::vector<unsigned char> rgba(size * size * 4, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = x - size / 2.f, dy = y - size / 2.f;
      if (dx * dx + dy * dy > size * size / 4.f) continue;
      unsigned char* p = &rgba[(y * size + x) * 4];
      p[0] = static_cast<unsigned char>(40 * i);
      p[1] = static_cast<unsigned char>(255 - 30 * i);
      p[2] = 200;
      p[3] = 255;
    }
  }
  return TextureCache::instance().addImageFromRGBA(key, size, size, rgba.data());
}

enum Motion { kUpright = 0, kTurned = 1, kTurning = 2 };

Scene* spriteScene(bool grouped, int motion) {
  Scene* scene = Scene::create();
  srand48(7);
  for (int i = 0; i < kSprites; ++i) {
    int texture = grouped ? i * kTextures / kSprites : i % kTextures;
    Sprite* s = Sprite::createWithTexture(bubbleTexture(texture));
    s->setPosition(float(drand48() * 720), float(drand48() * 1280));
    if (motion != kUpright) s->setScale(0.5f + float(drand48()));
    if (motion != kUpright) s->setRotation(float(drand48() * 360));
    if (motion == kTurning) s->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    scene->addChild(s);
  }
  return scene;
}

// state.range(0): 0 null renderer, 1 off-screen; range(1): textures grouped; range(2): Motion.
void BM_SpriteFrames(benchmark::State& state) {
  Director& d = Director::instance();
  d.reset();
  d.setView(std::make_unique<View>(Size(720, 1280)));
  d.getView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
  std::unique_ptr<Renderer> renderer;
  if (state.range(0) == 0) {
    renderer = std::make_unique<NullRenderer>();
  } else {
    renderer = OffscreenRenderer::create(720, 1280, Size(720, 1280));
  }
  d.setRenderer(renderer.get());
  d.runWithScene(spriteScene(state.range(1) != 0, int(state.range(2))));
  d.tick(1.f / 60.f);  // uploads and first-frame work out of the measurement

  for (auto _ : state) d.tick(1.f / 60.f);

  state.counters["fps"] = benchmark::Counter(double(state.iterations()),
                                             benchmark::Counter::kIsRate);
  if (auto* sdl = dynamic_cast<SdlRenderer*>(renderer.get())) {
    state.counters["batches"] = sdl->lastFrameBatches();
  }
  d.reset();
  d.setRenderer(nullptr);
  TextureCache::instance().removeAllTextures();
}

BENCHMARK(BM_SpriteFrames)
    ->ArgNames({"offscreen", "grouped", "motion"})
    ->ArgsProduct({{0, 1}, {1, 0}, {kUpright, kTurned, kTurning}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
