#pragma once
// The bubble catalogue (CSV/Bubble.csv): every kind of bubble a level can place or the launcher
// can load.

#include <string>
#include <vector>

#include "GameTypes.h"

class GameBubbleData {
 public:
  /// The process-wide catalogue; created (not loaded) on first call.
  static GameBubbleData* SharedBubbleDate();
  static void destroyInstance();
  static bool hasInstance();

  /// Loads CSV/Bubble.csv once; later calls do nothing. A missing file leaves it empty.
  void initData();
  const std::vector<BUBBLE_DATA>& GetBubbleDate() const { return bubbles; }
  /// A copy of the first row with this key; the last row for an unknown key; a default row when
  /// the catalogue is empty.
  BUBBLE_DATA GetBubbleDateByKey(const std::string& key) const;

  /// Every armature file of the three catalogues (bubbles, tiles, overlays, in that order),
  /// numbered variants expanded. The catalogues must be loaded first.
  static std::vector<std::string> armatureFilesToRegister();
  /// Registers armatureFilesToRegister() with the engine's armature registry; returns how many
  /// files could be registered (an unreadable file is logged by the registry).
  static int registerArmatureFiles();

 private:
  GameBubbleData() = default;
  std::vector<BUBBLE_DATA> bubbles;
  bool loaded = false;
};
