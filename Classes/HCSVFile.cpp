/*
 * Turns a separated text file into rows of strings that are looked up by row and column. Opening a
 * file cuts its text into lines, and each line is split by one of two scanners, chosen by whether
 * the field begins with a quote. Both scanners return the position where the field ended, and the
 * splitter goes on from there.
 */
#include "HCSVFile.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace {
HCSVFile* g_shared = nullptr;
}

HCSVFile::HCSVFile(std::istream& /*in*/, const std::string& sep) : fieldsep(sep) {}

HCSVFile::HCSVFile(const std::string& sep) : fieldsep(sep) {}

HCSVFile* HCSVFile::sharedCSVFile() {
  if (!g_shared) g_shared = new HCSVFile(",");
  return g_shared;
}

void HCSVFile::destroyInstance() {
  delete g_shared;
  g_shared = nullptr;
}

bool HCSVFile::hasInstance() { return g_shared != nullptr; }

bool HCSVFile::openFile(const std::string& path) {
  std::string text;
  if (!engine::FileUtils::instance().getData(path, text)) {
    engine::log("%s: cannot be read, the table stays as it was", path.c_str());
    return false;
  }
  std::vector<std::string> lines;
  StringSplit(text, lines, "\n");
  // Rows are added after those already held, so a second file continues the numbering of the
  // first. StringSplit drops empty lines, which therefore take no row number.
  for (const std::string& line : lines) {
    std::vector<std::string> fields;
    int count = split(fields, line);
    rows.push_back(std::move(fields));
    if (count > maxColumns) maxColumns = count;
  }
  return true;
}

std::string HCSVFile::getData(int row, int column) const {
  if (row < 0 || column < 0 || static_cast<size_t>(row) >= rows.size()) return std::string();
  const std::vector<std::string>& r = rows[row];
  // Rows may differ in length, so the column is checked against this row and not against
  // maxColumns.
  if (static_cast<size_t>(column) >= r.size()) return std::string();
  return r[column];
}

int HCSVFile::split(std::vector<std::string>& fields, const std::string& line) const {
  int count = 0;
  size_t i = 0;
  for (;;) {
    std::string field;
    size_t end;
    if (i < line.size() && line[i] == '"') {
      end = advquoted(line, field, i + 1);
    } else {
      end = advplain(line, field, i);
    }
    fields.push_back(std::move(field));
    ++count;
    // A separator at the very end still yields one more, empty field: `a,"b,c",` gives `a`, `b,c`
    // and an empty text, count 3. An empty line gives one empty field.
    if (end >= line.size()) break;
    i = end + 1;  // one past the separator
  }
  return count;
}

size_t HCSVFile::advquoted(const std::string& line, std::string& field, size_t start) const {
  size_t i = start;
  while (i < line.size()) {
    if (line[i] != '"') {
      field += line[i++];
      continue;
    }
    if (i + 1 < line.size() && line[i + 1] == '"') {  // a doubled quote stands for one
      field += '"';
      i += 2;
      continue;
    }
    // The closing quote: the rest up to the separator is taken as it stands.
    ++i;
    size_t sep = line.find_first_of(fieldsep, i);
    if (sep == std::string::npos) sep = line.size();
    // Text after the closing quote joins the field: `"a""b"x` reads as `a"bx`.
    field.append(line, i, sep - i);
    return sep;
  }
  return line.size();  // unterminated quote: the field runs to the end of the line
}

size_t HCSVFile::advplain(const std::string& line, std::string& field, size_t start) const {
  size_t sep = line.find_first_of(fieldsep, start);
  if (sep == std::string::npos) sep = line.size();
  field.assign(line, start, sep - start);
  return sep;
}

void HCSVFile::StringSplit(const std::string& text, std::vector<std::string>& parts,
                           const std::string& separator) {
  // An empty separator would match at `pos` without moving it, and the loop below would never end.
  if (separator.empty()) {
    if (!text.empty()) parts.push_back(text);
    return;
  }
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t next = text.find(separator, pos);
    if (next == std::string::npos) next = text.size();
    if (next > pos) parts.push_back(text.substr(pos, next - pos));
    pos = next + separator.size();
  }
}
