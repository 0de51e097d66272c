#pragma once
// The level-map table (CSV/Point.csv): where each level's button stands on the map pages.

#include <vector>

#include "GameTypes.h"

class planeMapData {
 public:
  static constexpr int kPageCount = 10;

  /// The process-wide table; the first call also loads it.
  static planeMapData* ShareLevelMapData();
  static void destroyInstance();
  static bool hasInstance();

  /// Loads the table once (GlobalData's level-point file); later calls do nothing. A row whose
  /// page is outside 1..10 stays in the flat list only.
  void initData();
  /// Every row in file order.
  const std::vector<UserLevelData>& GetUserLevelData() const { return levels; }
  /// The rows of page 1..10 in file order; an empty list for any other page.
  const std::vector<UserLevelData>& GetMapLevelData(int page) const;
  /// A copy of the first row of that level; the last row when none matches; a default row when
  /// the table is empty.
  UserLevelData GetUserLevelDataByID(int level) const;

  void setLevelLayerY(int y) { levelLayerY = y; }
  int getLevelLayerY() const { return levelLayerY; }

 private:
  planeMapData() = default;
  int levelLayerY = 0;
  std::vector<UserLevelData> levels;
  std::vector<UserLevelData> pages[kPageCount];
  bool loaded = false;
};
