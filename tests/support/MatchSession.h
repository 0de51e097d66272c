#pragma once
// What the match suites start from, so that each suite's fixture keeps only what is its own.

#include <string>
#include <vector>

#include "support/RecordingAudio.h"
#include "support/TestSupport.h"

namespace testsupport {

/// The audio engine the match suites hear the game through; cleared by startMatchSession.
RecordingAudio& matchAudio();

/// Brings a game session up as a phone shows a match: content searched in `contentDirs`, the
/// settings store in `dir`, log lines into `logLines`, each clock reading 100 ms after the last
/// (no repeat of a sound is held back), a 720 x 1280 screen at fixed width, the loading step's
/// data, and every sound into matchAudio(). False when the store cannot be opened.
bool startMatchSession(const TempDir& dir, const std::vector<std::string>& contentDirs,
                       std::vector<std::string>& logLines);

}  // namespace testsupport
