#pragma once
// The overlay table (CSV/BubbleUp.csv), rows placed by level files by key.

#include <string>
#include <vector>

#include "GameTypes.h"

class UpData {
 public:
  /// The process-wide table; created (not loaded) on first call.
  static UpData* SharedUpDate();
  static void destroyInstance();
  static bool hasInstance();

  /// Loads CSV/BubbleUp.csv once; later calls do nothing. A missing file leaves it empty.
  void initData();
  const std::vector<Up_Ddata>& GetUpDate() const { return rows; }
  /// A copy of the first row with this key; the last row for an unknown key; a default row when
  /// the table is empty.
  Up_Ddata GetUpDateByKey(const std::string& key) const;

 private:
  UpData() = default;
  std::vector<Up_Ddata> rows;
  bool loaded = false;
};
