#pragma once
// What the editor can put on a level, read from the game's catalogues: every bubble kind of
// "CSV/Bubble.csv" (a gem once for each of its colours), every overlay of "CSV/BubbleUp.csv"
// and every tile of "CSV/BubbleDown.csv", each with the armature that draws it in the game
// and a picture for its palette button.

#include <string>
#include <vector>

#include "LevelEdits.h"

namespace leveledit {

struct PaletteEntry {
  Brush brush;
  std::string label;     ///< key (and a gem's colour)
  std::string armature;  ///< armature name the field draws it with
  std::string picture;   ///< content path of its picture
};

/// Needs the three catalogues loaded.
std::vector<PaletteEntry> buildPalette();

/// The gem-bodied keys of the bubble catalogue.
GemKeys gemKeysOfCatalogue();

/// The armature a level's bubble is drawn with ("" for a gem's ring piece, which shows
/// nothing of its own).
std::string bubbleArmature(const LEVELDATA& bubble);
std::string overlayArmature(const std::string& key);
std::string tileArmature(const std::string& key);

}  // namespace leveledit
