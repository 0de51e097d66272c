#pragma once
// What the field suites share: a fresh director with a screen of a chosen size, the real
// content, a settings store in a temporary folder, and strict content checking.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Types.h"
#include "support/TestSupport.h"

namespace fieldtest {

class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Installs a view of `frame` pixels and the design resolution 720 x 1280 with the policy
  /// the start-up would choose for it.
  void useScreen(engine::Size frame);
  /// Loads the three catalogues and registers their armatures, as the loading screen does.
  void loadCatalogues();
  /// Runs `n` frames of 1/60 s.
  void ticks(int n);
  /// Lines of the log that contain `part`.
  int countLogged(const std::string& part) const;
  /// Content look-ups that found nothing, one line each ("kind name").
  std::string contentMisses() const;

  testsupport::TempDir dir;
  std::vector<std::string> logLines;
};

}  // namespace fieldtest
