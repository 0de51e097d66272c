// Checks of the data files: the four catalogues, the level files, the UI configuration and
// the sound table.

#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "CheckContext.h"
#include "Classes/GameBubbleData.h"
#include "Classes/HCSVFile.h"
#include "Classes/UiConfig.h"
#include "Classes/UpData.h"
#include "Classes/majorScene.h"
#include "Classes/planeData.h"
#include "Classes/underDataLayer.h"
#include "engine/base/JsonFields.h"

namespace contentcheck {

namespace {

using engine::JsonFault;
using engine::JsonFields;

// The phrases finish the sentence "is not ..." that reportFault() builds for a wrong type, so a
// new case must read well after those words. Types without a case of their own fall to "a number".
const char* typeName(engine::JsonType t) {
  switch (t) {
    case engine::JsonType::Integer: return "an integer";
    case engine::JsonType::String: return "a text";
    case engine::JsonType::Bool: return "true or false";
    case engine::JsonType::Array: return "a list";
    case engine::JsonType::Object: return "an object";
    default: return "a number";
  }
}

// The checker's words for a fault: the problem, at its place.
void reportFault(CheckContext& c, const std::string& file, const JsonFault& f) {
  // A fault that names no member belongs to the place itself; otherwise the member is joined to
  // the place, so that the message points at the value and not at its parent.
  const std::string at = f.member.empty() ? f.place : JsonFields::at(f.place, f.member.c_str());
  switch (f.kind) {
    case JsonFault::Kind::Syntax:
    // Both kinds concern the file as a whole, so they share one message with an empty place.
    case JsonFault::Kind::NotAnObject: c.error(file, "", "is not a JSON object"); return;
    case JsonFault::Kind::Missing: c.error(file, f.place, "lacks \"" + f.member + "\""); return;
    case JsonFault::Kind::WrongType:
      c.error(file, at, std::string("is not ") + typeName(f.expected));
      return;
    case JsonFault::Kind::OutOfRange:
      c.error(file, at, "is outside " + std::to_string(f.min) + " to " + std::to_string(f.max));
      return;
    case JsonFault::Kind::UnknownMember: c.error(file, at, "unknown member"); return;
    case JsonFault::Kind::Invalid: c.error(file, f.place, f.detail); return;
  }
}

// The game's data files, read as the game reads them (standard JSON, integers as written);
// every fault is a problem of `file` and the reading goes on, so that one run names them all.
// A quiet reader only parses.
JsonFields dataFields(CheckContext& c, const std::string& file, bool report = true) {
  // With ReadDefault a faulty member yields a default value and the reading continues. Callers
  // therefore have to compare faults() before and after a read to know whether a value came from
  // the file.
  engine::JsonPolicy policy;
  policy.onFault = engine::JsonPolicy::OnFault::ReadDefault;
  policy.integers = engine::JsonPolicy::Integers::AsWritten;
  policy.syntax = engine::JsonSyntax::Standard;
  // The file name is captured by value because the callback lives on inside the returned reader,
  // after this parameter may be gone. The context is captured by reference and must outlive the
  // reader.
  if (report) policy.report = [&c, file](const JsonFault& f) { reportFault(c, file, f); };
  return JsonFields("data", file, std::move(policy));
}

// Takes the index in the raw table, where 0 is the header, and counts from one as an editor does:
// the first data row, index 1, is printed as "row 2".
std::string rowPlace(int row) { return "row " + std::to_string(row + 1); }

// Accepts one optional sign followed by at least one digit and nothing else: "-12" and "+3" pass,
// while "", "-", " 5" and "1.5" fail. Blanks are not trimmed.
bool isInteger(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Counts the exact pair "%d", so "a%d_%d" gives 2 and "a%02d" gives 0. Writing the bound as i + 1
// < size() keeps an empty text from wrapping the unsigned size below zero.
int countPlaceholders(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '%' && s[i + 1] == 'd') ++n;
  return n;
}

// Reads the raw table and checks the cells the loaders turn into numbers or rely on.
void checkTable(CheckContext& c, const std::string& file, int keyColumns,
                const std::vector<int>& intColumns, HCSVFile& table) {
  // read() reports a missing file itself, so the early return adds no second message.
  std::string text;
  if (!c.read(file, text, "the game")) return;
  if (!table.openFile(file)) {
    c.error(file, "", "cannot be read as a table");
    return;
  }
  std::set<std::string> keys;
  // Row 0 is the header and is not checked.
  for (int r = 1; r < table.getRowCount(); ++r) {
    const auto& row = table.getRows()[r];
    // Here keyColumns is the least number of cells a row must have; the key itself is cell 0. A
    // shorter row is skipped after the report, which keeps the access to row[0] below within
    // bounds.
    if (static_cast<int>(row.size()) < keyColumns) {
      c.error(file, rowPlace(r), "has " + std::to_string(row.size()) + " cells, needs " +
                                     std::to_string(keyColumns));
      continue;
    }
    const std::string key = row[0];
    // Levels and the configuration look rows up by the exact key text, so a carriage return left
    // in the key would stop it from matching. A bad key does not end the row: its integer cells
    // are still checked below.
    if (key.empty() || key.find('\r') != std::string::npos)
      c.error(file, rowPlace(r), "key cell is empty or holds a carriage return");
    else if (!keys.insert(key).second)
      c.error(file, rowPlace(r), "repeated key \"" + key + "\"");
    for (int col : intColumns) {
      // The bound matters when a listed column lies beyond the required cell count; such a cell
      // may be absent without a problem.
      if (col < static_cast<int>(row.size()) && !isInteger(row[col]))
        c.error(file, rowPlace(r) + " column " + std::to_string(col),
                "\"" + row[col] + "\" is not an integer");
    }
  }
}

// The map of reasons doubles as the set of files already seen, so it and the list must be changed
// together. A path registered twice is read once and keeps the reason given first.
void registerArmatureFile(CheckContext& c, const std::string& path, const std::string& why) {
  if (c.armatureFileWhy.count(path)) return;
  c.armatureFiles.push_back(path);
  c.armatureFileWhy[path] = why;
}

}  // namespace

// Fills the tables that the later checks search: bubbles, overlays, tiles, map buttons, gem
// colours and armature files. It has to run before checkLevels(), checkConfiguration() and
// checkArmatures(), or valid keys would be reported as unknown and armatures as missing.
void checkCatalogues(CheckContext& c) {
  HCSVFile bubbleTable(","), upTable(","), downTable(","), pointTable(",");
  // The raw cells are checked before the game's loaders run, because a loaded number no longer
  // shows what text it came from. The arguments are the least cell count and the columns that must
  // hold integers.
  checkTable(c, "CSV/Bubble.csv", 12, {1, 10, 11}, bubbleTable);
  checkTable(c, "CSV/BubbleUp.csv", 8, {7}, upTable);
  checkTable(c, "CSV/BubbleDown.csv", 8, {7}, downTable);
  checkTable(c, "CSV/Point.csv", 5, {0, 3, 4}, pointTable);

  GameBubbleData::SharedBubbleDate()->initData();
  const auto& rows = GameBubbleData::SharedBubbleDate()->GetBubbleDate();
  for (size_t i = 0; i < rows.size(); ++i) {
    const BUBBLE_DATA& b = rows[i];
    // The loaded list has no header row, hence the + 1: entry 0 is table row 1 and prints as "row
    // 2", the same place checkTable() gives for it.
    const std::string place = rowPlace(static_cast<int>(i) + 1) + " \"" + b.key + "\"";
    if (b.bodyKind != "0" && b.bodyKind != "1")
      c.error("CSV/Bubble.csv", place, "bodyKind \"" + b.bodyKind + "\" is neither 0 nor 1");
    if (b.kind < 0 || b.kind > 6)
      c.error("CSV/Bubble.csv", place, "kind " + std::to_string(b.kind) + " is not 0 to 6");
    // collectUses() builds a gem's armature names by putting a colour number in place of %d.
    // Without the placeholder the colours would share one name, and a round bubble's name is used
    // as it stands, so it must have none.
    if (b.bodyKind == "1" && countPlaceholders(b.artName) != 1)
      c.error("CSV/Bubble.csv", place, "a gem's art name needs one %d for its colour");
    if (b.bodyKind == "0" && countPlaceholders(b.artName) != 0)
      c.error("CSV/Bubble.csv", place, "a round bubble's art name holds a placeholder");
    // emplace() keeps the first row of a repeated key; checkTable() has already reported the
    // repetition.
    c.bubbles.emplace(b.key, b);
    // The colours of plain round bubbles count as possible gem colours. checkLevel() adds the
    // colours of gems placed in the levels, and collectUses() then asks for a gem armature in each
    // collected colour.
    if (b.kind == 0 && b.bodyKind == "0") c.gemColours.insert(std::atoi(b.colorNo.c_str()));
  }
  for (const std::string& f : GameBubbleData::armatureFilesToRegister())
    registerArmatureFile(c, f, "CSV/Bubble.csv");
  UpData::SharedUpDate()->initData();
  for (const auto& r : UpData::SharedUpDate()->GetUpDate()) {
    c.overlays.emplace(r.key, r);
    registerArmatureFile(c, r.armatureFile, "CSV/BubbleUp.csv");
  }
  underDataLayer::SharedDownDate()->initData();
  for (const auto& r : underDataLayer::SharedDownDate()->GetDownDate()) {
    c.tiles.emplace(r.key, r);
    registerArmatureFile(c, r.armatureFile, "CSV/BubbleDown.csv");
  }
  // The map table is read from its raw cells: column 0 is the level and column 4 the page. The
  // buttons are only stored here, since the level files and map pages they refer to are not known
  // until checkMapButtons().
  for (int r = 1; r < pointTable.getRowCount(); ++r) {
    const int page = std::atoi(pointTable.getData(r, 4).c_str());
    if (page < 1 || page > 10) c.error("CSV/Point.csv", rowPlace(r), "page is not 1 to 10");
    c.mapButtons.push_back({std::atoi(pointTable.getData(r, 0).c_str()), page, r});
  }
  // Armature files that the loading step registers by name: the game's own list, so that an
  // armature added to it is checked too.
  for (int i = 0; i < majorScene::kSharedArmatureFileCount; ++i)
    registerArmatureFile(c, majorScene::kSharedArmatureFiles[i], "the menu's loading step");
  registerArmatureFile(c, "UI/GoalPic/GoalStar/GoalStar.ExportJson", "the match HUD");
  registerArmatureFile(c, "UI/GoalPic/win_star/win_star.ExportJson", "the result dialog");
  registerArmatureFile(c, "UI/UI/Guid/tutorialFinger/tutorialFinger.ExportJson", "the tutorial guide");
  registerArmatureFile(c, "UI/UI/ADplay/gift/libaohe1.ExportJson", "the gift box");
}

namespace {

// Even rows have 11 columns and odd rows 10: (0, 10) is valid, but (1, 10) is not, since 11 - 1 %
// 2 is 10. Rows run from 0 to 199.
bool validCell(int row, int col) { return row >= 0 && row <= 199 && col >= 0 && col < 11 - row % 2; }

std::vector<std::pair<int, int>> around(int row, int col) {
  // Rows are shifted by half a cell, so the second neighbour above and below lies to the left on
  // even rows and to the right on odd ones. For (2, 3) the row above gives (1, 3) and (1, 2); for
  // (1, 3) it gives (0, 3) and (0, 4).
  const int c2 = row % 2 == 0 ? col - 1 : col + 1;
  const std::pair<int, int> cand[] = {{row, col - 1}, {row, col + 1}, {row - 1, col},
                                      {row + 1, col}, {row - 1, c2},  {row + 1, c2}};
  std::vector<std::pair<int, int>> out;
  // Neighbours off the grid are dropped, so callers need no bounds test. The corner (0, 0) is left
  // with two: (0, 1) and (1, 0).
  for (const auto& p : cand)
    if (validCell(p.first, p.second)) out.push_back(p);
  return out;
}

using CellMap = std::map<std::pair<int, int>, const rapidjson::Value*>;

// A bubble that no chain of neighbours joins to row 0 would fall the moment the match starts.
void checkHanging(CheckContext& c, const std::string& file, const CellMap& cells) {
  // A flood fill from the occupied cells of row 0. The set is both the result and the visited
  // mark: a cell is pushed only when its insertion is new, so the loop ends even though neighbours
  // point back at each other.
  std::set<std::pair<int, int>> held;
  std::vector<std::pair<int, int>> stack;
  for (const auto& cell : cells)
    if (cell.first.first == 0 && held.insert(cell.first).second) stack.push_back(cell.first);
  while (!stack.empty()) {
    const auto at = stack.back();
    stack.pop_back();
    for (const auto& n : around(at.first, at.second))
      if (cells.count(n) && held.insert(n).second) stack.push_back(n);
  }
  int index = 0;
  for (const auto& cell : cells) {
    if (!held.count(cell.first)) {
      c.error(file, "bubble at (" + std::to_string(cell.first.first) + ", " +
                        std::to_string(cell.first.second) + ")",
              "hangs from nothing: it would fall when the match starts");
      if (++index == 3) break;  // one faulty field, not a line per bubble
    }
  }
}

// A goal of cats or gems must be within what the field holds: the launcher brings neither.
void checkGoalReach(CheckContext& c, const std::string& file, const CellMap& cells,
                    const std::set<std::string>& offered, int type, int number,
                    const std::string& goalKey) {
  // Tile goals are compared with the tile count in checkLevel(). A goal that could not be read
  // leaves the type at 0 or at its default, and an unknown key has been reported there, so neither
  // gets a second message.
  if (type != 1 && type != 2) return;
  auto goalRow = c.bubbles.find(goalKey);
  if (goalRow == c.bubbles.end()) return;
  // A bubble the launcher offers can be shot into the field, so the starting field sets no limit
  // for such a goal.
  if (type == 1 && offered.count(goalKey)) return;
  int held = 0;
  for (const auto& cell : cells) {
    // The typed getters need no test here, because checkLevel() puts an entry into the map only
    // after its members were read without a fault.
    auto b = c.bubbles.find((*cell.second)["key"].GetString());
    if (b == c.bubbles.end()) continue;
    // Bubbles are matched by art name and not by key, so rows with different keys but the same art
    // count towards the same goal.
    if (type == 1 && b->second.artName == goalRow->second.artName) ++held;
    // A gem spans several cells but counts once: its centre has "I" 0, and the ring pieces with
    // another value are passed over. Two centres with their rings satisfy a goal of 2, not of 3.
    if (type == 2 && b->second.kind == 6 && (*cell.second)["I"].GetInt() == 0) ++held;
  }
  if (number > held)
    c.error(file, "LevelType.Number",
            "asks for " + std::to_string(number) + (type == 2 ? " gems" : " \"" + goalKey + "\"") +
                ", the field holds " + std::to_string(held) + " and the launcher brings none");
}

}  // namespace

// Reads the lists first and the goal after them, because the goal is measured against the cells,
// tiles and launcher keys gathered on the way. It also feeds the shared context: gem colours,
// launcher keys and the goal's armature, which the armature check relies on.
void checkLevel(CheckContext& c, int level, const std::string& file, const std::string& text) {
  rapidjson::Document doc;
  JsonFields f = dataFields(c, file);
  if (!f.parse(text, doc)) return;
  f.onlyMembers(doc, "", planeData::kFileMembers);
  // Reads an entry of a list; false when one of its members was at fault.
  auto entry = [&f](auto read) {
    // The readers return a default on a fault, so the value alone cannot show whether it was
    // present. A rise in the fault count does, and the entry is then skipped instead of having its
    // defaults judged.
    const size_t before = f.faults();
    read();
    return f.faults() == before;
  };
  // The map holds pointers into the parsed document. They stay valid because the document lives to
  // the end of this function and is not changed.
  CellMap cells;
  if (const rapidjson::Value* list = f.getArray(doc, "bubble", "root", true)) {
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
      const rapidjson::Value& e = (*list)[i];
      const std::string place = "bubble[" + std::to_string(i) + "]";
      std::string key, overlay;
      int x = 0, y = 0, in = 0, col = 0;
      const bool ok = entry([&] {
        key = f.requireString(e, "key", place);
        x = f.requireInt(e, "x", place);
        y = f.requireInt(e, "y", place);
        // The value is not used; the call makes sure that the member exists and is an integer.
        f.requireInt(e, "T", place);
        in = f.requireInt(e, "I", place);
        col = f.requireInt(e, "C", place);
        overlay = f.requireString(e, "F", place);
      });
      if (!ok) continue;
      if (!c.bubbles.count(key)) c.error(file, place, "unknown bubble key \"" + key + "\"");
      // "N" is accepted without a look in the overlay catalogue; other texts must be a key of it.
      if (overlay != "N" && !c.overlays.count(overlay))
        c.error(file, place, "unknown overlay key \"" + overlay + "\"");
      if (!validCell(x, y)) {
        c.error(file, place, "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the grid");
        // A cell off the grid stays out of the map, so the neighbour, hanging and goal checks work
        // on valid cells alone. An unknown key, by contrast, is reported but still occupies its
        // cell.
        continue;
      }
      // The first entry keeps a repeated cell, so the later checks count the place once.
      if (!cells.emplace(std::make_pair(x, y), &e).second)
        c.error(file, place, "repeated cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
      auto b = c.bubbles.find(key);
      // Only a gem's centre, with "I" 0, adds its colour to those whose armatures are required;
      // ring pieces do not.
      if (b != c.bubbles.end() && b->second.bodyKind == "1" && in == 0) c.gemColours.insert(col);
    }
  }
  // An active gem covers its ring: each neighbour holds a ring piece of a gem row.
  for (const auto& cell : cells) {
    const rapidjson::Value& e = *cell.second;
    auto b = c.bubbles.find(e["key"].GetString());
    if (b == c.bubbles.end() || b->second.kind != 6 || e["I"].GetInt() != 0) continue;
    for (const auto& n : around(cell.first.first, cell.first.second)) {
      auto it = cells.find(n);
      // An empty cell and a cell with an unknown key both end up as "no row found", so one test
      // covers them. Another gem's centre, with "I" 0, does not count as a ring piece either.
      // Since around() leaves out cells off the grid, a gem at the edge needs ring pieces only
      // where cells exist.
      auto nb = it == cells.end() ? c.bubbles.end() : c.bubbles.find((*it->second)["key"].GetString());
      if (nb == c.bubbles.end() || nb->second.kind != 6 || (*it->second)["I"].GetInt() == 0)
        c.error(file, "gem at (" + std::to_string(cell.first.first) + ", " + std::to_string(cell.first.second) + ")",
                "ring cell (" + std::to_string(n.first) + ", " + std::to_string(n.second) + ") holds no ring piece");
    }
  }
  // Holds distinct cells on the grid; its size is the number of tiles that a tile goal may ask
  // for.
  std::set<std::pair<int, int>> tileCells;
  if (const rapidjson::Value* list = f.getArray(doc, "tile", "root", true)) {
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
      const rapidjson::Value& e = (*list)[i];
      const std::string place = "tile[" + std::to_string(i) + "]";
      std::string key;
      int x = 0, y = 0;
      if (!entry([&] {
            key = f.requireString(e, "key", place);
            x = f.requireInt(e, "x", place);
            y = f.requireInt(e, "y", place);
            f.requireInt(e, "T", place);
          }))
        continue;
      if (!c.tiles.count(key)) c.error(file, place, "unknown tile key \"" + key + "\"");
      if (!validCell(x, y)) c.error(file, place, "cell is off the grid");
      else if (!tileCells.insert({x, y}).second) c.error(file, place, "repeated cell");
    }
  }
  if (const rapidjson::Value* list = f.getArray(doc, "sub", "root", true)) {
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
      const std::string place = "sub[" + std::to_string(i) + "]";
      std::string key;
      // The order of the two tests matters: the key is looked up only if it was read without a
      // fault, or a missing key would also be reported as unknown.
      if (entry([&] { key = f.requireString((*list)[i], "key", place); }) && !c.overlays.count(key))
        c.error(file, place, "unknown overlay key \"" + key + "\"");
    }
  }
  std::set<std::string> offered;  // keys this level's launcher loads
  if (const rapidjson::Value* list = f.getArray(doc, "ObjChance", "root", true)) {
    if (list->Empty()) c.error(file, "ObjChance", "offers the launcher nothing");
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
      const std::string place = "ObjChance[" + std::to_string(i) + "]";
      std::string key;
      if (!entry([&] {
            key = f.requireString((*list)[i], "Key", place);
            f.requireInt((*list)[i], "P", place);
          }))
        continue;
      auto b = c.bubbles.find(key);
      if (b == c.bubbles.end()) {
        c.error(file, place, "unknown bubble key \"" + key + "\"");
      } else if (b->second.bodyKind != "0") {
        c.error(file, place, "the launcher cannot hold a gem");
      } else {
        // The first set gathers keys over all levels and decides which bubbles need launcher
        // movements; the second belongs to this level and decides whether its goal can be met by
        // shooting.
        c.launcherKeys.insert(key);
        offered.insert(key);
      }
    }
  }
  int s1 = 0, s2 = 0, s3 = 0, type = 0, number = 0;
  if (const rapidjson::Value* star = f.getObject(doc, "Star", "root", true)) {
    if (entry([&] {
          s1 = f.requireInt(*star, "star1", "Star");
          s2 = f.requireInt(*star, "star2", "Star");
          s3 = f.requireInt(*star, "star3", "Star");
        })) {
      // Equal thresholds fail as well: 100, 100, 300 is reported, 100, 200, 300 passes.
      if (!(0 < s1 && s1 < s2 && s2 < s3)) c.error(file, "Star", "thresholds are not rising and positive");
    }
  }
  std::string goalKey;
  if (const rapidjson::Value* goal = f.getObject(doc, "LevelType", "root", true)) {
    if (entry([&] {
          type = f.requireInt(*goal, "Type", "LevelType");
          number = f.requireInt(*goal, "Number", "LevelType");
          goalKey = f.requireString(*goal, "Key", "LevelType");
        })) {
      if (number < 1) c.error(file, "LevelType.Number", "the goal count is below 1");
      if (type == 0) {
        if (!c.tiles.count(goalKey)) c.error(file, "LevelType.Key", "unknown tile key \"" + goalKey + "\"");
        // Repeated cells and cells off the grid were left out of the set, so four tile entries of
        // which two share a cell allow a goal of at most 3.
        if (number > static_cast<int>(tileCells.size()))
          c.error(file, "LevelType.Number", "more tiles asked for than the level holds");
        // The key is tested first because operator[] would add an empty row for an unknown key,
        // and later entries with that key would then pass as known. The same holds for the bubble
        // goal below.
        if (c.tiles.count(goalKey)) c.use(c.tiles[goalKey].artName, file + " goal");
      } else if (type == 1 || type == 2) {
        if (!c.bubbles.count(goalKey)) c.error(file, "LevelType.Key", "unknown bubble key \"" + goalKey + "\"");
        else c.use(c.bubbles[goalKey].artName, file + " goal");
      } else {
        c.error(file, "LevelType.Type", "goal type " + std::to_string(type) + " is not 0, 1 or 2");
      }
    }
  }
  int shots = 0;
  // The count is judged only after a clean read, so a missing member is not reported a second time
  // as a level without shots.
  if (entry([&] { shots = f.requireInt(doc, "BallNumber", "root"); }) && shots < 1)
    c.error(file, "BallNumber", "the level gives no shots");
  checkHanging(c, file, cells);
  checkGoalReach(c, file, cells, offered, type, number, goalKey);
  (void)level;
}

void checkLevels(CheckContext& c) {
  int level = 1;
  // Level files must be numbered from 1 without a gap: the search stops at the first missing
  // number, so with files 1, 2 and 4 the count is 2 and the fourth is not read.
  for (;; ++level) {
    const std::string file = "Level/Level_" + std::to_string(level) + ".json";
    if (!c.exists(file)) break;
    std::string text;
    c.read(file, text, "");
    checkLevel(c, level, file, text);
    // The game's own loader must keep every entry the file holds.
    planeData* held = planeData::getInstance();
    rapidjson::Document doc;
    // The text is parsed again with a quiet reader, since checkLevel() has already reported its
    // faults. Where the loader or the parser fails there is nothing to compare.
    if (held->InitLveleData(level) && dataFields(c, file, false).parse(text, doc)) {
      for (const char* list : {"bubble", "tile"}) {
        // A missing list, or a member that is no list, counts as zero entries, so the loader must
        // have kept none for it.
        const size_t inFile = doc.HasMember(list) && doc[list].IsArray() ? doc[list].Size() : 0;
        const size_t kept = std::string(list) == "bubble" ? held->bubble.size() : held->tile.size();
        if (kept != inFile)
          c.error(file, list, "the game's loader keeps " + std::to_string(kept) + " of " +
                                  std::to_string(inFile) + " entries (" + c.lastLog + ")");
      }
    }
  }
  // The loop ends on the first number without a file, so the last level is one less.
  // checkConfiguration() measures map buttons and guide pages against this count and must run
  // later.
  c.levelCount = level - 1;
  if (c.levelCount == 0) c.error("Level/Level_1.json", "", "missing: the game has no level");
}

namespace {

void checkPicturesIn(CheckContext& c, const rapidjson::Value& v, const std::string& place) {
  if (v.IsString()) {
    const std::string s = v.GetString();
    // Walks the whole document, so a picture is found under whatever member it stands. The match
    // is on the ending, in lower case, and needs at least one character before it: "a.png" is
    // checked, ".png" alone is not.
    if (s.size() > 4 && (s.compare(s.size() - 4, 4, ".png") == 0 || s.compare(s.size() - 4, 4, ".jpg") == 0))
      c.picture(s, "UI/ui_cfg.json", place);
  } else if (v.IsArray()) {
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) checkPicturesIn(c, v[i], place + "[" + std::to_string(i) + "]");
  } else if (v.IsObject()) {
    // The place grows with the depth, so a nested value is reported as, say, "root.list[0].name".
    for (const auto& m : v.GetObject()) checkPicturesIn(c, m.value, place + "." + m.name.GetString());
  }
}

// Every level has one button on the map, on a page that has a background.
void checkMapButtons(CheckContext& c, const UiConfig& cfg) {
  std::map<int, int> buttons;
  std::set<int> pages;
  for (const SCROLLVIEWBG& bg : cfg.scrollviewbg) pages.insert(bg.page);
  for (const CheckContext::MapButton& b : c.mapButtons) {
    const std::string place = "row " + std::to_string(b.row);
    if (b.level < 1 || b.level > c.levelCount)
      c.error("CSV/Point.csv", place, "level " + std::to_string(b.level) + " has no level file");
    // Comparing with exactly 2 reports a level once, however many further buttons it has.
    if (++buttons[b.level] == 2)
      c.error("CSV/Point.csv", place, "level " + std::to_string(b.level) + " has a second button");
    if (!pages.count(b.page))
      c.error("CSV/Point.csv", place, "page " + std::to_string(b.page) +
                                          " has no background in UI/ui_cfg.json scrollviewbg");
  }
  // The loop above finds buttons without a level; this one finds levels without a button.
  for (int level = 1; level <= c.levelCount; ++level)
    if (!buttons.count(level))
      c.error("CSV/Point.csv", "", "level " + std::to_string(level) + " has no button on the map");
}

}  // namespace

// Needs the catalogues and the level count from the earlier checks. It also adds armature uses,
// armature files and guide widgets to the context, so checkArmatures() and checkLayouts() must
// come after it.
void checkConfiguration(CheckContext& c) {
  const std::string file = "UI/ui_cfg.json";
  std::string text;
  if (!c.read(file, text, "the game")) return;
  rapidjson::Document doc;
  JsonFields f = dataFields(c, file);
  if (!f.parse(text, doc)) return;
  f.onlyMembers(doc, "", UiConfig::kFileMembers);
  // onlyMembers() above rejects names outside the list; this loop finds names of the list that the
  // file lacks. Together they hold the file to the same member list that the game declares.
  for (const char* m : UiConfig::kFileMembers)
    if (!doc.HasMember(m)) c.error(file, m, "missing member");
  checkPicturesIn(c, doc, "root");

  UiConfig& cfg = *UiConfig::getInstance();
  // The checks above work on the raw document, so their results stand even if the game's loader
  // refuses the file; those below need the loaded values.
  if (!cfg.InitUiConfig(file)) return;
  if (cfg.levelCount < 1 || cfg.levelCount > c.levelCount)
    c.error(file, "levelCount", std::to_string(cfg.levelCount) + " does not match the " +
                                    std::to_string(c.levelCount) + " level files");
  if (cfg.skillitems.size() < 3) c.error(file, "skillitems", "the HUD needs three boosters");
  // The booster numbers are indices counted from 0: with three boosters, 0 to 2 are valid and 3 is
  // reported.
  for (size_t i = 0; i < cfg.initskill.size(); ++i)
    if (cfg.initskill[i].skillth < 0 || cfg.initskill[i].skillth >= static_cast<int>(cfg.skillitems.size()))
      c.error(file, "initskill[" + std::to_string(i) + "]", "names no booster of skillitems");
  for (int idx : {cfg.mainskill.first, cfg.mainskill.second, cfg.mainskill.three})
    if (idx < 0 || idx >= static_cast<int>(cfg.skillitems.size()))
      c.error(file, "mainskill", "booster " + std::to_string(idx) + " is not in skillitems");
  if (cfg.scrollviewbg.empty()) c.error(file, "scrollviewbg", "the level map needs a page");
  checkMapButtons(c, cfg);
  if (cfg.scrollmenupic.empty()) c.error(file, "scrollmenupic", "is empty");
  if (cfg.scoreparam.empty() || cfg.bigscoreparam.empty()) c.error(file, "scoreparam", "score styles are empty");
  for (size_t i = 0; i < cfg.scoreparam.size(); ++i)
    c.charMap(cfg.scoreparam[i].atlaspng, cfg.scoreparam[i].width, cfg.scoreparam[i].height, 10, file,
              "scoreparam[" + std::to_string(i) + "]");
  for (size_t i = 0; i < cfg.bigscoreparam.size(); ++i)
    c.charMap(cfg.bigscoreparam[i].atlaspng, cfg.bigscoreparam[i].width, cfg.bigscoreparam[i].height, 10, file,
              "bigscoreparam[" + std::to_string(i) + "]");
  c.charMap(cfg.lavebubbleparam.atlaspng, cfg.lavebubbleparam.width, cfg.lavebubbleparam.height, 10, file,
            "lavebubbleparam");
  for (size_t i = 0; i < cfg.guid_param.size(); ++i) {
    const GUIDPARAM& g = cfg.guid_param[i];
    if (g.level < 1 || g.level > c.levelCount)
      c.error(file, "guid_param[" + std::to_string(i) + "]", "level " + std::to_string(g.level) + " does not exist");
    // The finger is left out of the widget names; the other names are looked up by checkLayouts()
    // in the guide layout.
    for (const GUIDITEM& page : g.picarray)
      if (page.picname != "guid_finger") c.guideWidgets.insert(page.picname);
  }
  for (size_t i = 0; i < cfg.goalmaps.size(); ++i) {
    const GOALMAP& g = cfg.goalmaps[i];
    const std::string place = "goalmaps[" + std::to_string(i) + "]";
    std::string art;
    // Bubbles are searched before tiles, so a key present in both takes the bubble's art. The text
    // stays empty for an unknown key, and the armature demands below are skipped.
    if (c.bubbles.count(g.key)) art = c.bubbles[g.key].artName;
    else if (c.tiles.count(g.key)) art = c.tiles[g.key].artName;
    else c.error(file, place, "unknown goal key \"" + g.key + "\"");
    if (!art.empty()) {
      ArmatureUse& u = c.use(art, file + " " + place);
      u.movements.insert(g.fly);
      u.movements.insert(g.collect);
      // The collecting movement must also carry a frame event named "end". It is entered among the
      // movements too, because checkArmatures() looks at events only while going through those.
      u.events[g.collect] = "end";
    }
    if (!g.armpath.empty() && !c.exists(g.armpath)) c.error(file, place + ".armpath", "missing file " + g.armpath);
  }
  std::map<int, const COMBOFONT*> fonts;
  // Within this loop f is a font and hides the JSON reader of the same name. The map points into
  // the configuration's own list, which must not change while the map is in use.
  for (const COMBOFONT& f : cfg.ComboFont) {
    fonts[f.th] = &f;
    c.charMap(f.picpath, f.width, f.heigh, 10, file, "ComboFont");
  }
  for (size_t i = 0; i < cfg.ComboFontParam.size(); ++i) {
    const COMBOFONTPARAM& p = cfg.ComboFontParam[i];
    const std::string place = "ComboFontParam[" + std::to_string(i) + "]";
    if (!fonts.count(p.th)) c.error(file, place, "th " + std::to_string(p.th) + " names no ComboFont");
    ArmatureUse& u = c.use(p.armname, file + " " + place);
    u.movements.insert(p.displayname);
    u.bones.insert(p.exchangebone);
  }
  for (size_t i = 0; i < cfg.ComboArmParam.size(); ++i) {
    const COMBOARMPARAM& p = cfg.ComboArmParam[i];
    ArmatureUse& u = c.use(p.armname, file + " ComboArmParam[" + std::to_string(i) + "]");
    u.movements.insert(p.displayname);
    u.movements.insert("add");
  }
  // Registering after the uses is fine, because checkArmatures() reads all registered files before
  // it judges a use.
  for (const COMBOARM& a : cfg.ComboArm) registerArmatureFile(c, a.armpath, file + " ComboArm");
}

namespace {

// The list works in both directions: a name in the file but not here is unknown, and a name here
// but not in the file is missing. Adding or removing a sound means changing both.
const char* kSoundNames[] = {
    "bgm", "btn", "target", "buy", "shoot", "switch", "wallhit", "eliminate", "noeliminate",
    "lightning", "fire", "fire_end", "bomb", "item_color", "blackhole", "rock", "gembreak",
    "catsave", "b_drop_green", "b_drop_purple", "b_drop_yellow", "canhit", "b_hit_maoqiu1",
    "collect", "complete", "bonus", "5combo", "selectprop", "starbegin", "star_lighten",
    "star1", "star2", "star3", "win", "lose", "ui_open_chest"};

bool looksLikeMp3(const std::string& bytes) {
  if (bytes.size() < 4) return false;
  if (bytes.compare(0, 3, "ID3") == 0) return true;
  // Without an ID3 tag the stream must begin with an MPEG frame header, whose first 11 bits are
  // set: FF FB passes, while FF D8 fails, as D8 & E0 is C0. The casts matter where char is signed,
  // since a byte FF would then compare as -1.
  return static_cast<unsigned char>(bytes[0]) == 0xFF && (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
}

}  // namespace

void checkSounds(CheckContext& c) {
  const std::string file = "sound/sound.json";
  std::string text;
  if (!c.read(file, text, "the game")) return;
  rapidjson::Document doc;
  JsonFields f = dataFields(c, file);
  // A quiet reader parses, so that bad syntax, a missing member and a wrong type give one common
  // message. The reporting reader is used for the entries. The member's presence is tested before
  // its type, as the order of the conditions requires.
  if (!dataFields(c, file, false).parse(text, doc) || !doc.HasMember("soundUrl") ||
      !doc["soundUrl"].IsArray()) {
    c.error(file, "", "is not an object with a \"soundUrl\" array");
    return;
  }
  const std::set<std::string> used(std::begin(kSoundNames), std::end(kSoundNames));
  std::set<std::string> seen;
  const auto& list = doc["soundUrl"];
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const std::string place = "soundUrl[" + std::to_string(i) + "]";
    std::string name, path;
    const size_t before = f.faults();
    name = f.requireString(list[i], "name", place);
    path = f.requireString(list[i], "path", place);
    if (f.faults() != before) continue;
    // An absent flag, one that is not a boolean and one that is false are all the same problem:
    // the sound must be explicitly open.
    if (!list[i].HasMember("open") || !list[i]["open"].IsBool() || !list[i]["open"].GetBool())
      c.error(file, place, "\"" + name + "\" is not open");
    if (!used.count(name)) c.error(file, place, "unknown sound name \"" + name + "\"");
    if (!seen.insert(name).second) c.error(file, place, "repeated sound name \"" + name + "\"");
    if (name == "eliminate" && path != "sound/eliminate.mp3")
      c.error(file, place, "\"eliminate\" must be \"sound/eliminate.mp3\", the queued path");
    std::string bytes;
    if (!c.exists(path)) {
      c.error(file, place, "missing sound file " + path);
    } else {
      std::ifstream in(c.dir + "/" + path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (!looksLikeMp3(bytes)) c.error(file, place, path + " is not an MP3 stream");
    }
  }
  // Names enter the set only from entries whose name and path could be read, so a sound with a
  // faulty path is also listed as missing here.
  for (const char* n : kSoundNames)
    if (!seen.count(n)) c.error(file, "soundUrl", std::string("missing sound \"") + n + "\"");
}

}  // namespace contentcheck
