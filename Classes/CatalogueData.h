#pragma once
// Pieces shared by the CSV catalogue loaders: reading the rows of a file, look-up by key, the
// overlay/tile row layout and the numbered variants of an armature file.

#include <string>
#include <vector>

#include "GameTypes.h"
#include "HCSVFile.h"

namespace catalogue {

/// Opens `path` into `table` (separator ","). Returns the number of data rows, header excluded;
/// 0 when the file cannot be read. A file that cannot be read or holds no rows, and every row
/// that cannot be what the file means (more or fewer fields than the header, a byte that is
/// not text), is named in the log with its place.
int readTable(const std::string& path, HCSVFile& table);

/// The integer of a cell (a leading decimal integer, 0 without digits). A cell that is not
/// a plain integer is named in the log ("<path>: row R column C ...").
int intCell(const HCSVFile& table, int row, int column, const std::string& path);
/// The number of a cell (leading floating-point text, 0 without one); logged like intCell.
float floatCell(const HCSVFile& table, int row, int column, const std::string& path);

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
void fillOverlayRow(const HCSVFile& table, int row, OverlayRowData& out, const std::string& path);

/// More variants than any content needs; a larger count in a file is cut to this.
constexpr int kMaxArmatureVariants = 999;

/// The armature files an entry registers: the file itself when `variants` is below 1, else the
/// file formatted with j = 1..variants for its integer placeholders (each at most 63 bytes).
std::vector<std::string> armatureFilePaths(const std::string& file, int variants);

}  // namespace catalogue
