#include "BridgeStage.h"

#include <memory>

#include "Classes/DataSingletons.h"
#include "Classes/OpJni.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"

namespace {
constexpr float kFrame = 1.f / 60.f;
}

void BridgeStage::SetUp() {
  destroyDataSingletons(nullptr);
  engine::setLogSink([](const std::string&) {});
  engine::FileUtils::instance().setSearchPaths({dir.file("content")});
  ASSERT_TRUE(engine::SettingsStore::instance().open(dir.file("settings.db")));
  engine::Director& director = engine::Director::instance();
  director.reset();
  director.setView(std::make_unique<engine::View>(engine::Size(720, 1280)));
  director.runWithScene(engine::Scene::create());
  OpJni::_coinsReward = 0;
}

void BridgeStage::TearDown() {
  engine::Director::instance().reset();
  destroyDataSingletons(nullptr);
  engine::SettingsStore::instance().close();
  engine::FileUtils::instance().setSearchPaths({});
  engine::setLogSink(nullptr);
}

void BridgeStage::tickSeconds(float seconds) {
  const int frames = static_cast<int>(seconds * 60.f + 0.5f);
  for (int i = 0; i < frames; ++i) tickFrame();
}

void BridgeStage::tickFrame() { engine::Director::instance().tick(kFrame); }
