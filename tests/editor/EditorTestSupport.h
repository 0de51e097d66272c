#pragma once
// A small level the editing tests start from, and the text the editor writes for a level, so
// that a case states the file it expects.

#include <string>
#include <vector>

#include "LevelDocument.h"

namespace editortest {

/// One "bubble" entry as the file shows it, e.g. bubble("r", 0, 1).
std::string bubble(const std::string& key, int row, int col, int I = 0, int C = 0,
                   const std::string& F = "N");
std::string tile(const std::string& key, int row, int col);

/// A level file in the editor's layout with these entries, and the fixture's launcher, stars,
/// goal (three red) and 20 shots.
std::string levelFile(const std::vector<std::string>& bubbles,
                      const std::vector<std::string>& tiles = {});

/// The fixture: red, red, blue on row 0, red on row 1; 4 rows high.
leveledit::EditState fixtureState();

leveledit::GemKeys gemKeys();

}  // namespace editortest
