#pragma once
// One run of the engine and the game in this process, brought up and taken down in one call
// each way. Every program, test fixture, benchmark and fuzz target starts and ends its runs
// here, so that no run sees what an earlier one left in a process-wide object.

#include <string>
#include <vector>

#include "engine/services/Log.h"

namespace session {

/// What a run starts from.
struct Setup {
  /// Content folders, searched in this order.
  std::vector<std::string> contentDirs;
  /// The settings store's file; "" leaves the store closed (values live in memory).
  std::string storePath;
  /// Where log lines go; nullptr is stderr.
  engine::LogSink logSink;
};

/// Tears down whatever an earlier run left, then applies `setup`. False when the store file
/// cannot be opened (the run goes on with values in memory, as the store does).
bool bringUp(const Setup& setup);

/// Takes the engine and the game down: the scenes with their timers, actions, touches and
/// notifications, the game's data objects (in the application's order), the registered
/// armatures and shapes, the platform's methods, the store (closed), the search paths, the
/// audio engine, the clock and the log sink. Decoded pictures stay cached: they are keyed by
/// file, so a later run can use them. Safe to call again and when nothing was brought up.
void tearDown();

}  // namespace session
