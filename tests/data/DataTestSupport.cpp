/*
 * Brings up a session on a temporary folder before each test and tears it down afterwards, with
 * helpers to write content, reopen the store and search the captured log.
 */
#include "DataTestSupport.h"

#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "session/Session.h"

void DataTest::SetUp() {
  session::Setup setup;
  setup.contentDirs = {dir.file("content")};
  setup.storePath = dir.file("store/settings.db");
  setup.logSink = [this](const std::string& line) { logLines.push_back(line); };
  ASSERT_TRUE(session::bringUp(setup));
  // The lambda reads nowMs at every call, so a test moves the clock by assigning to that member.
  engine::setClockSource([this] { return nowMs; });
}

void DataTest::TearDown() { session::tearDown(); }

std::string DataTest::fixtureContent() {
  return testsupport::sourceDir() + "/tests/fixtures/data/content";
}

void DataTest::useFixtureContent() {
  engine::FileUtils::instance().addSearchPath(fixtureContent());
}

void DataTest::writeContent(const std::string& relative, const std::string& bytes) {
  // A failed ASSERT returns from this helper only, and the calling test carries on.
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
