#pragma once
// A stage for the bridge's tests: a running empty scene on a 720 x 1280 view, the settings
// store in a temporary folder, no content, fresh data singletons and a quiet log. The reward's
// value is cleared.

#include <gtest/gtest.h>

#include "support/TestSupport.h"

class BridgeStage : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs whole frames of 1/60 s for about `seconds`.
  static void tickSeconds(float seconds);
  static void tickFrame();

  testsupport::TempDir dir;
};
