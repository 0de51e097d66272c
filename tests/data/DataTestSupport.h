#pragma once
// Shared set-up of the data suites: content read from a fresh temporary folder (optionally
// seeded with the fixture tree), the real settings store in that folder, captured log lines and
// a clock the test drives. Every data singleton is destroyed after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/TestSupport.h"

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The fixture content tree (tests/fixtures/data/content/).
  static std::string fixtureContent();
  /// Adds the fixture tree as a second search path, behind the temporary folder.
  void useFixtureContent();
  /// Writes a content file into the temporary folder (searched first).
  void writeContent(const std::string& relative, const std::string& bytes);
  /// Reopens the settings store from its file (as a new launch would).
  void reopenStore();

  bool logged(const std::string& part) const;
  int countLogged(const std::string& part) const;
  void clearLog() { logLines.clear(); }

  testsupport::TempDir dir;
  std::vector<std::string> logLines;
  int64_t nowMs = 1000000;
};
