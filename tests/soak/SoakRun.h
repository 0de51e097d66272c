#pragma once
// Several matches of one level in one run of the game, played by the autoplay bot the way a
// player plays them: from the level map into the match, to the result dialog, and back to the
// map through the dialog's menu button. Every time the map is back on stage the run notes what
// is alive, so growth from match to match shows.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/services/Log.h"
#include "session/AutoplayBot.h"

struct SoakOptions {
  std::vector<std::string> contentDirs;
  int level = 1;
  int games = 2;
  /// Match g (0 first) plays with the random seed seed + g.
  long seed = 1;
  /// A match that shows no result within this many frames is given up.
  int frameLimit = 15000;
};

struct SoakMatch {
  MatchOutcome outcome;
  /// Frames from the match's first menu step to its result dialog.
  int frames = 0;
  /// The game's own verdict at the result: the level was passed.
  bool passed = false;
  /// The map came back after the result dialog's menu button was pressed.
  bool backAtMap = false;
  /// Measured on the map after the match: objects alive and heap bytes in use.
  long liveObjects = 0;
  std::size_t heapBytes = 0;
  /// Content the game looked up and did not find during the match.
  std::vector<engine::ContentMiss> misses;
  /// Pictures read from disk by a frame of the match (the frame that builds it aside): the
  /// loading screen and the match's start read them all.
  std::vector<std::string> picturesReadInMatch;
};

/// Plays the matches; stops early after a match that does not end or does not lead back to
/// the map (that match is the last entry).
std::vector<SoakMatch> playSoakLevel(const SoakOptions& options);

/// Heap bytes in use now (the sanitizer's allocator under AddressSanitizer).
std::size_t heapBytesInUse();
