/*
 * Builds level files as text from single entries and parses one of them into the small state that
 * the editing tests start from. The entry builders give one JSON object each, and levelFile()
 * joins them into a whole file with fixed launcher, star, goal and shot values. Tests compare this
 * text with the editor's output as plain strings, so spaces, line breaks and field order matter as
 * much as the values.
 */
#include "EditorTestSupport.h"

#include <string>

namespace editortest {

// The row is written as "x" and the column as "y", so bubble("b", 0, 2) has "x": 0 and "y": 2.
std::string bubble(const std::string& key, int row, int col, int I, int C, const std::string& F) {
  return "{\"key\": \"" + key + "\", \"x\": " + std::to_string(row) + ", \"y\": " +
         std::to_string(col) + ", \"T\": 0, \"I\": " + std::to_string(I) + ", \"C\": " +
         std::to_string(C) + ", \"F\": \"" + F + "\"}";
}

std::string tile(const std::string& key, int row, int col) {
  return "{\"key\": \"" + key + "\", \"x\": " + std::to_string(row) + ", \"y\": " +
         std::to_string(col) + ", \"T\": 0}";
}

namespace {
// An empty list stays on one line as "[]"; otherwise each entry has its own line and the last one
// has no comma.
std::string list(const std::vector<std::string>& entries) {
  if (entries.empty()) return "[]";
  std::string out = "[\n";
  for (size_t i = 0; i < entries.size(); ++i)
    out += "  " + entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
  return out + " ]";
}
}  // namespace

std::string levelFile(const std::vector<std::string>& bubbles, const std::vector<std::string>& tiles) {
  return "{\n"
         " \"ObjChance\": [\n"
         "  {\"Key\": \"r\", \"P\": 50},\n"
         "  {\"Key\": \"b\", \"P\": 50}\n"
         " ],\n"
         " \"bubble\": " + list(bubbles) + ",\n"
         " \"sub\": [],\n"
         " \"tile\": " + list(tiles) + ",\n"
         " \"Star\": {\"star1\": 100, \"star2\": 200, \"star3\": 300},\n"
         " \"LevelType\": {\"Type\": 1, \"Number\": 3, \"Key\": \"r\"},\n"
         " \"BallNumber\": 20\n"
         "}\n";
}

leveledit::EditState fixtureState() {
  leveledit::EditState s;
  std::string error;
  leveledit::parseLevel(levelFile({bubble("r", 0, 0), bubble("r", 0, 1), bubble("b", 0, 2),
                                   bubble("r", 1, 0)}),
                        s.level, error);
  // The height is not in the file text, so it is set by hand; rows 0 to 3 can then be edited.
  s.rows = 4;
  return s;
}

leveledit::GemKeys gemKeys() { return leveledit::GemKeys{{"gem"}}; }

}  // namespace editortest
