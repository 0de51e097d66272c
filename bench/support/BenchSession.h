#pragma once
// The game session the benchmarks run in: the benchmark levels (bench/fixtures) found before
// the build's content, no log output, and the settings store in a folder of the benchmark's.

#include <filesystem>

#include "session/Session.h"

namespace bench {

/// Brings the session up with its store in `storeDir` (made if missing).
inline void startBenchSession(const std::filesystem::path& storeDir) {
  std::filesystem::create_directories(storeDir);
  session::Setup setup;
  setup.contentDirs = {BJ_BENCH_FIXTURES, BJ_CONTENT_DIR};
  setup.storePath = (storeDir / "settings.db").string();
  setup.logSink = [](const std::string&) {};
  session::bringUp(setup);
}

}  // namespace bench
