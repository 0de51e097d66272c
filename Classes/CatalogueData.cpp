/*
 * Reads catalogue tables tolerantly: odd content is reported in the log, but the rows are still
 * counted and their cells still give a value. readTable checks the shape and bytes of a whole file
 * once, and the cell readers then check each number as a loader asks for it. Messages count rows
 * and columns from 1, with the header as row 1, so they match what a text editor shows.
 */
#include "CatalogueData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "DataText.h"
#include "engine/services/Log.h"

namespace catalogue {

namespace {

// A damaged file can make every row wrong: name the first few, then count the rest.
constexpr int kComplaintsPerFile = 8;

// Limits the log per file: with 11 complaints, eight are written in full and the destructor adds a
// line for the other 3. It keeps only a reference to the path, so the string must outlive it.
class Complaints {
 public:
  explicit Complaints(const std::string& path) : path_(path) {}
  ~Complaints() {
    if (count_ > kComplaintsPerFile)
      engine::log("%s: %d more rows like these", path_.c_str(), count_ - kComplaintsPerFile);
  }
  template <class... Args>
  void say(const char* format, Args... args) {
    if (++count_ > kComplaintsPerFile) return;
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    engine::log("%s: %s", path_.c_str(), text);
  }

 private:
  const std::string& path_;
  int count_ = 0;
};

// Text never holds control bytes; a carriage return ends the lines of a CR LF file.
bool holdsNonText(const std::string& cell, bool lastOfLine) {
  for (size_t i = 0; i < cell.size(); ++i) {
    // Without the unsigned cast, bytes of 0x80 and above, as in UTF-8 text, could turn negative
    // and be taken for control bytes.
    const unsigned char c = static_cast<unsigned char>(cell[i]);
    if (c == '\r' && lastOfLine && i + 1 == cell.size()) continue;
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

std::string withoutLineEnd(const std::string& cell) {
  return !cell.empty() && cell.back() == '\r' ? cell.substr(0, cell.size() - 1) : cell;
}

}  // namespace

int readTable(const std::string& path, HCSVFile& table) {
  if (!table.openFile(path)) return 0;
  const auto& rows = table.getRows();
  if (rows.size() < 2) {
    engine::log("%s: holds no rows under its header; the catalogue is empty", path.c_str());
    return 0;
  }
  Complaints complain(path);
  const size_t columns = rows[0].size();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r > 0 && rows[r].size() != columns) {
      complain.say("row %zu has %zu fields, the header %zu", r + 1, rows[r].size(), columns);
    }
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (holdsNonText(rows[r][c], c + 1 == rows[r].size())) {
        complain.say("row %zu column %zu holds bytes that are not text", r + 1, c + 1);
        // One bad cell is enough to name the row; its further cells are not searched.
        break;
      }
    }
  }
  // Rows that drew a complaint are counted too, so a caller still meets them. Row 0 is the header,
  // so the data rows are 1 up to this number.
  return static_cast<int>(rows.size()) - 1;
}

int intCell(const HCSVFile& t, int row, int column, const std::string& path) {
  const std::string cell = withoutLineEnd(t.getData(row, column));
  size_t i = !cell.empty() && (cell[0] == '-' || cell[0] == '+') ? 1 : 0;
  // A lone sign or an empty cell has no digit left to check and is not plain. "12a" fails at the
  // letter, is logged, and still reads as 12.
  bool plain = i < cell.size();
  for (; plain && i < cell.size(); ++i) plain = cell[i] >= '0' && cell[i] <= '9';
  if (!plain) {
    engine::log("%s: row %d column %d is \"%s\", not an integer; reading %d", path.c_str(),
                row + 1, column + 1, datatext::quotedForLog(cell).c_str(),
                datatext::leadingInt(cell));
  }
  return datatext::leadingInt(cell);
}

float floatCell(const HCSVFile& t, int row, int column, const std::string& path) {
  const std::string cell = withoutLineEnd(t.getData(row, column));
  char* end = nullptr;
  const double v = std::strtod(cell.c_str(), &end);
  // Three separate failures: strtod consumes nothing of an empty cell yet leaves `end` on the
  // terminator, "1.5x" stops before the end, and "inf" or "nan" parses completely but is not
  // finite.
  if (cell.empty() || *end != 0 || !std::isfinite(v)) {
    engine::log("%s: row %d column %d is \"%s\", not a number; reading %g", path.c_str(),
                row + 1, column + 1, datatext::quotedForLog(cell).c_str(),
                static_cast<double>(datatext::leadingFloat(cell)));
  }
  return datatext::leadingFloat(cell);
}

void fillOverlayRow(const HCSVFile& t, int row, OverlayRowData& out, const std::string& path) {
  out.key = t.getData(row, 0);
  out.text1 = t.getData(row, 1);
  out.artName = t.getData(row, 2);
  out.text3 = t.getData(row, 3);
  out.text4 = t.getData(row, 4);
  out.text5 = t.getData(row, 5);
  out.armatureFile = t.getData(row, 6);
  out.armatureVariants = intCell(t, row, 7, path);
  out.number8 = intCell(t, row, 8, path);
}

// With 3 variants the name is formatted with 1, 2 and 3; with 0 it is returned as it stands,
// placeholders included; with 1200 the count is cut to 999 and the cut is logged.
std::vector<std::string> armatureFilePaths(const std::string& file, int variants) {
  std::vector<std::string> paths;
  if (variants < 1) {
    paths.push_back(file);
    return paths;
  }
  if (variants > kMaxArmatureVariants) {
    engine::log("armature file \"%s\": %d variants, registering the first %d", file.c_str(),
                variants, kMaxArmatureVariants);
    variants = kMaxArmatureVariants;
  }
  paths.reserve(variants);
  for (int j = 1; j <= variants; ++j) paths.push_back(datatext::formatIntPlaceholders(file, j, 63));
  return paths;
}

}  // namespace catalogue
