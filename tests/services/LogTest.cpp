// The log: trace lines of normal paths stay out of an ordinary run's output but reach a sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Log.h"

namespace {

TEST(Log, TraceLinesReachASinkButStderrOnlyWhenShown) {
  std::vector<std::string> lines;
  engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  engine::trace("callVideo:%d", 3);
  engine::log("warning %s", "kept");
  engine::setLogSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"callVideo:3", "warning kept"}));

  testing::internal::CaptureStderr();
  engine::trace("tick %d", 1);
  engine::log("warning %d", 2);
  engine::setTracesShown(true);
  engine::trace("tick %d", 3);
  engine::setTracesShown(false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning 2\ntick 3\n");
}

}  // namespace
