/*
 * Brings up the session and the running scene that the bridge tests share, and moves the game on
 * in fixed steps without waiting for real time.
 */
#include "BridgeStage.h"

#include <memory>

#include "Classes/OpJni.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "session/Session.h"

namespace {
constexpr float kFrame = 1.f / 60.f;
}

void BridgeStage::SetUp() {
  session::Setup setup;
  setup.contentDirs = {dir.file("content")};
  setup.storePath = dir.file("settings.db");
  setup.logSink = [](const std::string&) {};
  ASSERT_TRUE(session::bringUp(setup));
  engine::Director& director = engine::Director::instance();
  director.setView(std::make_unique<engine::View>(engine::Size(720, 1280)));
  director.runWithScene(engine::Scene::create());
  OpJni::_coinsReward = 0;
}

void BridgeStage::TearDown() {
  session::tearDown();
}

void BridgeStage::tickSeconds(float seconds) {
  // Adding 0.5 rounds to the nearest frame: 3.1 s gives 186 frames.
  const int frames = static_cast<int>(seconds * 60.f + 0.5f);
  for (int i = 0; i < frames; ++i) tickFrame();
}

void BridgeStage::tickFrame() { engine::Director::instance().tick(kFrame); }
