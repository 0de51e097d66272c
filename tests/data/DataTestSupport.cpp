#include "DataTestSupport.h"

#include "Classes/DataSingletons.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"

void DataTest::SetUp() {
  destroyDataSingletons(nullptr);
  engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  engine::setClockSource([this] { return nowMs; });
  engine::FileUtils::instance().setSearchPaths({dir.file("content")});
  ASSERT_TRUE(engine::SettingsStore::instance().open(dir.file("store/settings.db")));
  engine::AudioEngine::shutdown();
  engine::clearContentMisses();
}

void DataTest::TearDown() {
  destroyDataSingletons(nullptr);
  engine::ArmatureRegistry::instance().removeAll();
  engine::SettingsStore::instance().close();
  engine::FileUtils::instance().setSearchPaths({});
  engine::AudioEngine::shutdown();
  engine::setClockSource(nullptr);
  engine::setLogSink(nullptr);
}

std::string DataTest::fixtureContent() {
  return testsupport::sourceDir() + "/tests/fixtures/data/content";
}

void DataTest::useFixtureContent() {
  engine::FileUtils::instance().addSearchPath(fixtureContent());
}

void DataTest::writeContent(const std::string& relative, const std::string& bytes) {
  ASSERT_TRUE(testsupport::writeFile(dir.file("content/" + relative), bytes));
}

void DataTest::reopenStore() {
  engine::SettingsStore::instance().close();
  ASSERT_TRUE(engine::SettingsStore::instance().open(dir.file("store/settings.db")));
}

bool DataTest::logged(const std::string& part) const { return countLogged(part) > 0; }

int DataTest::countLogged(const std::string& part) const {
  int n = 0;
  for (const std::string& line : logLines) {
    if (line.find(part) != std::string::npos) ++n;
  }
  return n;
}
