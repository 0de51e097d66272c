#pragma once
// What the core suites share: a renderer that records what is drawn, nodes that count how
// many of them are alive, and a fixture that starts every test from a fresh director.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"

namespace coretest {

/// One draw call as the renderer saw it.
struct DrawCall {
  std::string kind;  // "rect" or "texture"
  engine::Rect rect;
  engine::AffineTransform toWorld;
  engine::Color4B color;
};

class RecordingRenderer : public engine::Renderer {
 public:
  void prepareTexture(engine::Texture&) override {}
  void beginFrame(const engine::Color3B&) override {
    calls.clear();
    ++frames;
  }
  void drawTexture(const engine::Texture&, const engine::Rect& source, const engine::Size&,
                   const engine::AffineTransform& toWorld, const engine::Color4B& tint, bool,
                   bool) override {
    calls.push_back({"texture", source, toWorld, tint});
  }
  void fillRect(const engine::Rect& rect, const engine::AffineTransform& toWorld,
                const engine::Color4B& color) override {
    calls.push_back({"rect", rect, toWorld, color});
  }
  void endFrame() override {}

  /// The width of every fill of the last frame: counted layers are as wide as their id.
  std::vector<int> fillIds() const {
    std::vector<int> ids;
    for (const DrawCall& c : calls) ids.push_back(static_cast<int>(c.rect.size.width));
    return ids;
  }

  std::vector<DrawCall> calls;
  int frames = 0;
};

/// A colour layer that counts the living instances, so tests can see that removed nodes are
/// freed. Unless given a size, it is as wide as its id.
class CountedLayer : public engine::ColorLayer {
 public:
  static int live;
  static CountedLayer* create(int id) { return create(id, float(id), 10.f); }
  static CountedLayer* create(int id, float w, float h) {
    auto* l = new CountedLayer();
    l->setColor(engine::Color3B(static_cast<uint8_t>(id), 0, 0));
    l->setContentSize(engine::Size(w, h));
    l->autorelease();
    return l;
  }
  ~CountedLayer() override { --live; }

 protected:
  CountedLayer() { ++live; }
};

/// Every test starts and ends with a fresh director, dispatcher and notification centre, and
/// with a running scene.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::instance().reset();
    CountedLayer::live = 0;
    scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    engine::Director::instance().setRenderer(&renderer);
  }
  void TearDown() override {
    engine::Director::instance().reset();
    EXPECT_EQ(CountedLayer::live, 0) << "a counted node outlived the test";
  }
  /// Runs n frames of 1/60 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().tick(1.f / 60.f);
  }

  engine::Director& director = engine::Director::instance();
  engine::Scene* scene = nullptr;
  RecordingRenderer renderer;
};

}  // namespace coretest
