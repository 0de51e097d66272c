#pragma once
// A comma-separated table read from a content file: rows of texts in file order (row 0 is the
// file's header line). Double-quoted fields may hold separators and doubled quotes.

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

class HCSVFile {
 public:
  /// `fieldsep` is the set of separator characters. The stream is not read (kept for callers
  /// that construct the table with one).
  HCSVFile(std::istream& in, const std::string& fieldsep);
  explicit HCSVFile(const std::string& fieldsep = ",");

  /// The process-wide reader; created on first call.
  static HCSVFile* sharedCSVFile();
  /// Deletes the process-wide reader (the next sharedCSVFile() makes a new one).
  static void destroyInstance();
  static bool hasInstance();

  /// Reads `path` through the file search paths and appends its rows. False (with a log line)
  /// when the file cannot be read; the table is then unchanged.
  bool openFile(const std::string& path);

  /// The text of a cell; "" when the row or the column is out of range.
  std::string getData(int row, int column) const;
  int getRowCount() const { return static_cast<int>(rows.size()); }
  int getMaxColumns() const { return maxColumns; }
  const std::vector<std::vector<std::string>>& getRows() const { return rows; }

  /// Splits one line into `fields` (appended); returns the number of fields of the line.
  int split(std::vector<std::string>& fields, const std::string& line) const;
  /// Reads a quoted field whose text starts at `start` (one past the opening quote); returns the
  /// position of the separator that ends it, or the line's length.
  size_t advquoted(const std::string& line, std::string& field, size_t start) const;
  /// Reads a plain field from `start`; returns the position of its separator, or the length.
  size_t advplain(const std::string& line, std::string& field, size_t start) const;
  /// Cuts `text` at every occurrence of `separator`, appending the non-empty pieces to `parts`.
  static void StringSplit(const std::string& text, std::vector<std::string>& parts,
                          const std::string& separator);

 private:
  std::vector<std::vector<std::string>> rows;
  std::string fieldsep;
  int maxColumns = 0;
};
