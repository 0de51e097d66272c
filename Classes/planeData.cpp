#include "planeData.h"

#include <cstdio>
#include <set>
#include <utility>

#include "JsonData.h"
#include "engine/services/Log.h"

namespace {
planeData* g_instance = nullptr;

using jsondata::strictInt;
using jsondata::strictText;

bool cellOnGrid(int row, int col) {
  return row >= 0 && row < kGridRows && col >= 0 && col < kGridCols - (row % 2);
}

/// Drops entries that would land outside the grid or on a cell already taken in the same list.
class CellGuard {
 public:
  CellGuard(const std::string& file, const char* list) : file_(file), list_(list) {}
  bool accept(int index, int row, int col) {
    if (!cellOnGrid(row, col)) {
      engine::log("%s: \"%s\"[%d] at row %d column %d is outside the grid, dropped",
                  file_.c_str(), list_, index, row, col);
      return false;
    }
    if (!taken_.insert({row, col}).second) {
      engine::log("%s: \"%s\"[%d] repeats the cell at row %d column %d, dropped", file_.c_str(),
                  list_, index, row, col);
      return false;
    }
    return true;
  }

 private:
  const std::string& file_;
  const char* list_;
  std::set<std::pair<int, int>> taken_;
};

void logMalformed(const std::string& file, const char* list, int index) {
  engine::log("%s: \"%s\"[%d] is malformed (a member is missing or of the wrong type), dropped",
              file.c_str(), list, index);
}

void readObjChance(const rapidjson::Value& root, const std::string& file,
                   std::vector<ObjChance>& out) {
  out.clear();
  const rapidjson::Value* list = jsondata::arrayMember(root, "ObjChance");
  if (!list) return;
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const rapidjson::Value& e = (*list)[i];
    ObjChance c;
    if (!e.IsObject() || !strictText(e, "Key", c.Key) || !strictInt(e, "P", c.P)) {
      logMalformed(file, "ObjChance", static_cast<int>(i));
      continue;
    }
    out.push_back(c);
  }
}

void readBubbles(const rapidjson::Value& root, const std::string& file,
                 std::vector<LEVELDATA>& out) {
  out.clear();
  const rapidjson::Value* list = jsondata::arrayMember(root, "bubble");
  if (!list) return;
  CellGuard guard(file, "bubble");
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const rapidjson::Value& e = (*list)[i];
    LEVELDATA b;
    bool ok = e.IsObject() && strictText(e, "key", b.key) && strictInt(e, "x", b.x) &&
              strictInt(e, "y", b.y) && strictInt(e, "T", b.T) && strictInt(e, "I", b.I) &&
              strictInt(e, "C", b.C);
    // An entry without "F" keeps the fresh record's "N" (no overlay).
    if (ok && jsondata::member(e, "F")) ok = strictText(e, "F", b.F);
    if (!ok) {
      logMalformed(file, "bubble", static_cast<int>(i));
      continue;
    }
    if (guard.accept(static_cast<int>(i), b.x, b.y)) out.push_back(b);
  }
}

template <class Entry>
void readPlacements(const rapidjson::Value& root, const std::string& file, const char* name,
                    bool onGrid, std::vector<Entry>& out) {
  out.clear();
  const rapidjson::Value* list = jsondata::arrayMember(root, name);
  if (!list) return;
  CellGuard guard(file, name);
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const rapidjson::Value& e = (*list)[i];
    Entry p;
    if (!e.IsObject() || !strictText(e, "key", p.key) || !strictInt(e, "x", p.x) ||
        !strictInt(e, "y", p.y) || !strictInt(e, "T", p.T)) {
      logMalformed(file, name, static_cast<int>(i));
      continue;
    }
    if (onGrid && !guard.accept(static_cast<int>(i), p.x, p.y)) continue;
    out.push_back(p);
  }
}

}  // namespace

planeData* planeData::getInstance() {
  if (!g_instance) g_instance = new planeData();
  return g_instance;
}

void planeData::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

bool planeData::hasInstance() { return g_instance != nullptr; }

std::string planeData::levelFilePath(int level) {
  char path[64];
  std::snprintf(path, sizeof path, "Level/Level_%d.json", level);
  return path;
}

bool planeData::InitLveleData(int level) {
  const std::string file = levelFilePath(level);
  rapidjson::Document doc;
  if (!jsondata::loadObject(file, doc)) return false;

  readObjChance(doc, file, ObjChance);
  readBubbles(doc, file, bubble);
  // Overlay placements build nothing, so only tiles, which fill a cell table, must be on grid.
  readPlacements(doc, file, "sub", false, sub);
  readPlacements(doc, file, "tile", true, tile);

  static const rapidjson::Value kEmpty(rapidjson::kObjectType);
  const rapidjson::Value* star = jsondata::objectMember(doc, "Star");
  const rapidjson::Value& s = star ? *star : kEmpty;
  star1 = jsondata::intMember(s, "star1", file, "\"Star\"");
  star2 = jsondata::intMember(s, "star2", file, "\"Star\"");
  star3 = jsondata::intMember(s, "star3", file, "\"Star\"");

  const rapidjson::Value* type = jsondata::objectMember(doc, "LevelType");
  const rapidjson::Value& t = type ? *type : kEmpty;
  Type = jsondata::intMember(t, "Type", file, "\"LevelType\"");
  Number = jsondata::intMember(t, "Number", file, "\"LevelType\"");
  // A level without a goal item may leave "Key" out; one of another type is a content fault.
  Key.clear();
  if (jsondata::member(t, "Key")) Key = jsondata::textMember(t, "Key", file, "\"LevelType\"");
  BallNumber = jsondata::intMember(doc, "BallNumber", file);
  return true;
}
