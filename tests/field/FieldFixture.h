#pragma once
// What the field suites share: the match session of every match suite (the real content behind
// the match levels, a settings store in a temporary folder, a 720 x 1280 screen), another
// screen size where a test asks, and strict content checking.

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
