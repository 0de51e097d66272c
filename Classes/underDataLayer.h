#pragma once
// The tile table (CSV/BubbleDown.csv), rows placed by level files by key.

#include <string>
#include <vector>

#include "GameTypes.h"

class underDataLayer {
 public:
  /// The process-wide table; created (not loaded) on first call.
  static underDataLayer* SharedDownDate();
  static void destroyInstance();
  static bool hasInstance();

  /// Loads CSV/BubbleDown.csv once; later calls do nothing. A missing file leaves it empty.
  void initData();
  const std::vector<Down_Ddata>& GetDownDate() const { return rows; }
  /// A copy of the first row with this key; the last row for an unknown key; a default row when
  /// the table is empty.
  Down_Ddata GetUnderDateByKey(const std::string& key) const;

 private:
  underDataLayer() = default;
  std::vector<Down_Ddata> rows;
  bool loaded = false;
};
