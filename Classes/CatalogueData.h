#pragma once
// Pieces shared by the CSV catalogue loaders: reading the rows of a file, look-up by key, the
// overlay/tile row layout and the numbered variants of an armature file.

#include <string>
#include <vector>

#include "GameTypes.h"
#include "HCSVFile.h"

namespace catalogue {

/// Opens `path` into `table` (separator ","). Returns the number of data rows, header excluded;
/// 0 when the file cannot be read.
int readTable(const std::string& path, HCSVFile& table);

/// The first record whose `key` equals `key`; the last record when none does; a default record
/// when the list is empty.
template <class Record>
Record findByKey(const std::vector<Record>& list, const std::string& key) {
  for (const Record& r : list) {
    if (r.key == key) return r;
  }
  return list.empty() ? Record() : list.back();
}

/// Fills the shared layout of BubbleUp.csv / BubbleDown.csv from one table row.
void fillOverlayRow(const HCSVFile& table, int row, OverlayRowData& out);

/// More variants than any content needs; a larger count in a file is cut to this.
constexpr int kMaxArmatureVariants = 999;

/// The armature files an entry registers: the file itself when `variants` is below 1, else the
/// file formatted with j = 1..variants for its integer placeholders (each at most 63 bytes).
std::vector<std::string> armatureFilePaths(const std::string& file, int variants);

}  // namespace catalogue
