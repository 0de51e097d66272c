#include "planeData.h"

#include <cstdio>
#include <functional>
#include <set>
#include <utility>

#include "GameBubbleData.h"
#include "JsonData.h"
#include "UiConfig.h"
#include "UpData.h"
#include "underDataLayer.h"
#include "engine/services/Log.h"

// The last read of a level file that had nothing to log: its text and what it gave.
struct LevelRead {
  std::string file;
  std::string text;
  LevelDescription description;
};

namespace {
planeData* g_instance = nullptr;

bool cellOnGrid(int row, int col) {
  return row >= 0 && row < kGridRows && col >= 0 && col < kGridCols - (row % 2);
}

// The place of an entry's members in fault lines (the entry names itself).
const std::string kTop;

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
    std::vector<bool>::reference taken = taken_[static_cast<std::size_t>(row * kGridCols + col)];
    if (taken) {
      engine::log("%s: \"%s\"[%d] repeats the cell at row %d column %d, dropped", file_.c_str(),
                  list_, index, row, col);
      return false;
    }
    taken = true;
    return true;
  }

 private:
  const std::string& file_;
  const char* list_;
  std::vector<bool> taken_ = std::vector<bool>(kGridRows * kGridCols, false);  // by cell
};

void logMalformed(const std::string& file, const char* list, int index) {
  engine::log("%s: \"%s\"[%d] is malformed (a member is missing or of the wrong type), dropped",
              file.c_str(), list, index);
}

// An entry of a list is dropped whole when one of its members is missing or of the wrong type:
// `entry` refuses at the first fault and is cleared for each entry.
bool readEntry(engine::JsonFields& entry, const rapidjson::Value& e,
               const std::function<void(engine::JsonFields&)>& read) {
  entry.clearFaults();
  if (!e.IsObject()) return false;
  read(entry);
  return !entry.failed();
}

void readObjChance(engine::JsonFields& fields, const rapidjson::Value& root,
                   const std::string& file, std::vector<ObjChance>& out) {
  out.clear();
  const rapidjson::Value* list = fields.getArray(root, "ObjChance", "", false);
  if (!list) return;
  engine::JsonFields entry = jsondata::entryFields(file);
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const rapidjson::Value& e = (*list)[i];
    ObjChance c;
    if (!readEntry(entry, e, [&](engine::JsonFields& f) {
          c.Key = f.requireString(e, "Key", "");
          c.P = f.getInt(e, "P", "", 0);
        })) {
      logMalformed(file, "ObjChance", static_cast<int>(i));
      continue;
    }
    if (c.P < 0) {
      engine::log("%s: \"ObjChance\"[%d] \"P\" is %d, below 0; reading 0", file.c_str(),
                  static_cast<int>(i), c.P);
      c.P = 0;
    }
    out.push_back(c);
  }
}

void readBubbles(engine::JsonFields& fields, const rapidjson::Value& root,
                 const std::string& file, std::vector<LEVELDATA>& out) {
  out.clear();
  const rapidjson::Value* list = fields.getArray(root, "bubble", "", false);
  if (!list) return;
  CellGuard guard(file, "bubble");
  engine::JsonFields entry = jsondata::entryFields(file);
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const rapidjson::Value& e = (*list)[i];
    LEVELDATA b;
    const bool ok = readEntry(entry, e, [&](engine::JsonFields& f) {
      b.key = f.requireString(e, "key", kTop);
      b.x = f.getInt(e, "x", kTop, 0);
      b.y = f.getInt(e, "y", kTop, 0);
      b.T = f.getInt(e, "T", kTop, 0);
      b.I = f.getInt(e, "I", kTop, 0);
      b.C = f.getInt(e, "C", kTop, 0);
      // An entry without "F" keeps the fresh record's "N" (no overlay).
      b.F = f.getString(e, "F", kTop, b.F);
    });
    if (!ok) {
      logMalformed(file, "bubble", static_cast<int>(i));
      continue;
    }
    if (guard.accept(static_cast<int>(i), b.x, b.y)) out.push_back(std::move(b));
  }
}

template <class Entry>
void readPlacements(engine::JsonFields& fields, const rapidjson::Value& root,
                    const std::string& file, const char* name, bool onGrid,
                    std::vector<Entry>& out) {
  out.clear();
  const rapidjson::Value* list = fields.getArray(root, name, "", false);
  if (!list) return;
  CellGuard guard(file, name);
  engine::JsonFields entry = jsondata::entryFields(file);
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const rapidjson::Value& e = (*list)[i];
    Entry p;
    if (!readEntry(entry, e, [&](engine::JsonFields& f) {
          p.key = f.requireString(e, "key", "");
          p.x = f.getInt(e, "x", "", 0);
          p.y = f.getInt(e, "y", "", 0);
          p.T = f.getInt(e, "T", "", 0);
        })) {
      logMalformed(file, name, static_cast<int>(i));
      continue;
    }
    if (onGrid && !guard.accept(static_cast<int>(i), p.x, p.y)) continue;
    out.push_back(p);
  }
}

template <class Row>
bool hasKey(const std::vector<Row>& rows, const std::string& key) {
  for (const Row& r : rows) {
    if (r.key == key) return true;
  }
  return false;
}

/// Names the keys of a list that its catalogue lacks, once per list: the catalogue's last row
/// stands in for each, which is rarely what the level meant.
template <class Entry, class Row, class KeyOf>
void logUnknownKeys(const std::string& file, const char* list, const std::vector<Entry>& entries,
                    KeyOf keyOf, const std::vector<Row>& rows, const char* catalogue) {
  std::set<std::string> unknown;
  int entriesHit = 0;
  for (const Entry& e : entries) {
    const std::string key = keyOf(e);
    if (hasKey(rows, key)) continue;
    unknown.insert(key);
    ++entriesHit;
  }
  if (unknown.empty()) return;
  std::string names;
  for (const std::string& k : unknown) names += (names.empty() ? "\"" : ", \"") + k + "\"";
  engine::log("%s: %d \"%s\" entries name keys %s lacks (%s); its last row stands in",
              file.c_str(), entriesHit, list, catalogue, names.c_str());
}

/// The description from a parsed level file; each fault logged.
void readFields(planeData& d, const std::string& file, const rapidjson::Document& doc) {
  engine::JsonFields fields = jsondata::fields(file);
  readObjChance(fields, doc, file, d.ObjChance);
  readBubbles(fields, doc, file, d.bubble);
  // Overlay placements build nothing, so only tiles, which fill a cell table, must be on grid.
  readPlacements(fields, doc, file, "sub", false, d.sub);
  readPlacements(fields, doc, file, "tile", true, d.tile);

  static const rapidjson::Value kEmpty(rapidjson::kObjectType);
  const rapidjson::Value* star = fields.getObject(doc, "Star", "", false);
  const rapidjson::Value& s = star ? *star : kEmpty;
  d.star1 = fields.getInt(s, "star1", "\"Star\"", 0, 0, planeData::kMaxStarScore);
  d.star2 = fields.getInt(s, "star2", "\"Star\"", 0, 0, planeData::kMaxStarScore);
  d.star3 = fields.getInt(s, "star3", "\"Star\"", 0, 0, planeData::kMaxStarScore);

  const rapidjson::Value* type = fields.getObject(doc, "LevelType", "", false);
  const rapidjson::Value& t = type ? *type : kEmpty;
  d.Type = fields.getInt(t, "Type", "\"LevelType\"", 0);
  if (type && (d.Type < 0 || d.Type > 2))
    engine::log("%s: \"LevelType\" \"Type\" is %d, which is no goal (0 tiles, 1 bubbles, 2 gems)",
                file.c_str(), d.Type);
  d.Number = fields.getInt(t, "Number", "\"LevelType\"", 0, 0, planeData::kMaxGoalNumber);
  // A level without a goal item may leave "Key" out; one of another type is a content fault.
  d.Key = fields.getString(t, "Key", "\"LevelType\"", "");
  d.BallNumber = fields.getInt(doc, "BallNumber", "", 0, 0, planeData::kMaxShots);
}

}  // namespace

bool planeData::checkPlayable(int level) {
  const std::string file = levelFilePath(level);
  auto refuse = [&](const char* why) {
    engine::log("%s: level %d cannot be played (%s); it is not started", file.c_str(), level, why);
    return false;
  };
  if (!InitLveleData(level)) return refuse("the file is unreadable");
  if (BallNumber < 1) return refuse("\"BallNumber\" gives no shots");
  const std::vector<BUBBLE_DATA>& bubbles = GameBubbleData::SharedBubbleDate()->GetBubbleDate();
  if (bubbles.empty()) return refuse("CSV/Bubble.csv holds no bubble to build");
  if (ObjChance.empty()) return refuse("\"ObjChance\" names no bubble for the launcher");
  bool buildable = false;
  for (const ::ObjChance& c : ObjChance) buildable = buildable || hasKey(bubbles, c.Key);
  if (!buildable) return refuse("no \"ObjChance\" key is a bubble of CSV/Bubble.csv");

  // The rest only names what the level holds wrongly; once per level and run is enough.
  if (!audited_.insert(level).second) return true;

  const auto& tiles = underDataLayer::SharedDownDate()->GetDownDate();
  const auto& overlays = UpData::SharedUpDate()->GetUpDate();
  logUnknownKeys(file, "ObjChance", ObjChance, [](const ::ObjChance& c) { return c.Key; },
                 bubbles, "CSV/Bubble.csv");
  logUnknownKeys(file, "bubble", bubble, [](const LEVELDATA& b) { return b.key; }, bubbles,
                 "CSV/Bubble.csv");
  std::vector<LEVELDATA> overlaid;
  for (const LEVELDATA& b : bubble) {
    if (b.F != "N") overlaid.push_back(b);
  }
  logUnknownKeys(file, "bubble F", overlaid, [](const LEVELDATA& b) { return b.F; }, overlays,
                 "CSV/BubbleUp.csv");
  logUnknownKeys(file, "tile", tile, [](const DOWNDATA& t) { return t.key; }, tiles,
                 "CSV/BubbleDown.csv");
  const bool goalKnown = Type == 0   ? hasKey(tiles, Key)
                         : Type <= 2 ? hasKey(bubbles, Key)
                                     : true;
  if (!goalKnown) {
    engine::log("%s: \"LevelType\" \"Key\" \"%s\" is in no catalogue row of its goal type %d",
                file.c_str(), Key.c_str(), Type);
  }
  return true;
}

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
  std::string text;
  if (!jsondata::readText(file, text)) return false;
  if (lastRead_ && lastRead_->file == file && lastRead_->text == text) {
    static_cast<LevelDescription&>(*this) = lastRead_->description;
    return true;
  }
  rapidjson::Document doc;
  if (!jsondata::parseObject(file, text, doc)) return false;
  const std::size_t linesBefore = engine::logLineCount();
  readFields(*this, file, doc);
  if (engine::logLineCount() != linesBefore) {
    // Its lines are said again by the next read, as they would be without the kept read.
    lastRead_.reset();
    return true;
  }
  auto read = std::make_shared<LevelRead>();
  read->file = file;
  read->text = std::move(text);
  read->description = *this;
  lastRead_ = std::move(read);
  return true;
}

