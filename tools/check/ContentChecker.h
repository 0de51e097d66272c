#pragma once
// Loads every content file the game reads and reports each reference that would miss at run
// time: unknown catalogue keys, invalid or repeated cells, missing pictures, armatures,
// movements, frame events, widgets, UI actions, shapes and sounds.

#include <string>
#include <vector>

namespace contentcheck {

struct Problem {
  std::string file;   ///< content path of the file that holds the fault
  std::string place;  ///< where in the file (a row, a member, a widget, an armature)
  std::string message;
};

/// "file: place: message"
std::string describe(const Problem& p);

/// Checks the content folder `dir` (committed text plus generated pictures and sounds).
/// Uses the engine's file utilities with `dir` as the only search path while it runs.
std::vector<Problem> checkContent(const std::string& dir);

}  // namespace contentcheck
