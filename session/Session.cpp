/*
 * Brackets a run by setting and then clearing the process-wide engine and game objects; bringUp
 * itself starts with a full tearDown, so back-to-back runs need no explicit teardown between them.
 */
#include "session/Session.h"

#include "Classes/DataSingletons.h"
#include "Classes/UIUtil.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/physics/ShapeCache.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"

namespace session {

bool bringUp(const Setup& setup) {
  // Has to come first: it clears the log sink and the search paths and closes the store, so
  // running it any later would undo the setup below.
  tearDown();
  engine::setLogSink(setup.logSink);
  engine::FileUtils::instance().setSearchPaths(setup.contentDirs);
  engine::clearContentMisses();
  if (setup.storePath.empty()) return true;
  return engine::SettingsStore::instance().open(setup.storePath);
}

void tearDown() {
  // The scenes go first: their nodes still reach the data objects and the registries as they
  // are released.
  engine::Director::instance().reset();
  engine::ReleasePool::instance().drain();
  destroyDataSingletons([] { engine::ShapeCache::instance().removeAllShapes(); });
  UIUtil::destroyInstance();
  engine::ArmatureRegistry::instance().removeAll();
  engine::NativeRegistry::instance().clear();
  engine::SettingsStore::instance().close();
  engine::FileUtils::instance().setSearchPaths({});
  engine::AudioEngine::shutdown();
  engine::setClockSource(nullptr);
  // Cleared last, so that anything the steps above log still goes to the run's own sink.
  engine::setLogSink(nullptr);
}

}  // namespace session
