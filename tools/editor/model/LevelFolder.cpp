/*
 * Loads and saves a level whose data is spread over a content folder: its own JSON file, its
 * tutorial pages and the level count in the UI configuration, and its button in the map's CSV.
 * loadLevel reads the first two into an EditState. saveLevel writes level, configuration and map
 * in that order and stops at the first failure, so earlier files stay written. writeLevelInto
 * takes the shared files from one folder and writes all three to another. The functions beginning
 * with `with` work on file text only and return the new text.
 */
#include "LevelFolder.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ContentJson.h"

namespace leveledit {

namespace {

constexpr int kButtonsPerPage = 6;
constexpr int kLeastRows = 12;
const char* const kUiConfig = "UI/ui_cfg.json";
const char* const kPoints = "CSV/Point.csv";

std::string levelPath(const std::string& dir, int level) {
  return dir + "/Level/Level_" + std::to_string(level) + ".json";
}

using Json = rapidjson::Value;

// Copies the characters into the document's allocator, so the value outlives the string it came
// from.
Json text(const std::string& s, rapidjson::Document::AllocatorType& a) {
  return Json(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a);
}

// The allocator must be that of the document the list goes into, as the values live in its memory.
Json pagesJson(const std::vector<GUIDITEM>& pages, rapidjson::Document::AllocatorType& a) {
  Json list(rapidjson::kArrayType);
  for (const GUIDITEM& p : pages) {
    Json e(rapidjson::kObjectType);
    e.AddMember("picname", text(p.picname, a), a).AddMember("fontsize", p.fontsize, a);
    e.AddMember("noticestr", text(p.noticestr, a), a);
    list.PushBack(e, a);
  }
  return list;
}

// The level map's pages: one for each background of "scrollviewbg".
int mapPages(const rapidjson::Document& uiConfig) {
  // A text that did not parse, or has no such list, gives 0, which withMapButton takes as no
  // limit.
  return uiConfig.IsObject() && uiConfig.HasMember("scrollviewbg") && uiConfig["scrollviewbg"].IsArray()
             ? int(uiConfig["scrollviewbg"].Size())
             : 0;
}

// 0 stands for an entry without a readable level; as levels count from 1, it matches none.
int levelOf(const Json& entry) {
  return entry.IsObject() && entry.HasMember("level") && entry["level"].IsInt()
             ? entry["level"].GetInt()
             : 0;
}

}  // namespace

// `out` is left as it was when the file cannot be opened.
bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool writeFileIfChanged(const std::string& path, const std::string& text, std::string& error) {
  std::string old;
  // Equal content counts as success without opening the file for writing, so its modification time
  // stays too.
  if (readFile(path, old) && old == text) return true;
  std::error_code ec;
  // An error here is not reported by itself: opening the file then fails, and the flush below
  // finds that.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing before the check brings out write errors that would otherwise stay in the buffer
  // until the stream closes.
  if (!out.flush()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Counts up to the first gap: with levels 1, 2 and 4 in the folder the result is 2.
int countLevels(const std::string& dir) {
  int n = 0;
  while (std::filesystem::exists(levelPath(dir, n + 1))) ++n;
  return n;
}

// A level with no bubbles or tiles that still has what play needs: four keys of equal chance (4
// times 25 is 100), rising star thresholds, a goal and a number of shots.
EditState newLevelState() {
  EditState s;
  for (const char* key : {"r", "y", "b", "g"}) {
    ObjChance c;
    c.Key = key;
    c.P = 25;
    s.level.chances.push_back(c);
  }
  s.level.star1 = 1000;
  s.level.star2 = 5000;
  s.level.star3 = 10000;
  s.level.goalType = 1;
  s.level.goalKey = "r";
  s.level.goalNumber = 10;
  s.level.shots = 30;
  s.rows = 12;
  return s;
}

std::vector<GUIDITEM> guidePagesOf(const std::string& uiConfigText, int level) {
  rapidjson::Document doc;
  doc.Parse(uiConfigText.c_str(), uiConfigText.size());
  std::vector<GUIDITEM> pages;
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("guid_param") ||
      !doc["guid_param"].IsArray())
    return pages;
  for (const Json& entry : doc["guid_param"].GetArray()) {
    // levelOf gives 0 for anything that is not an object, so with a level of at least 1 HasMember
    // is only asked of objects. An entry without a page list is passed over and the search goes
    // on.
    if (levelOf(entry) != level || !entry.HasMember("picarray") || !entry["picarray"].IsArray())
      continue;
    for (const Json& p : entry["picarray"].GetArray()) {
      if (!p.IsObject()) continue;
      // Fields that are missing or of the wrong type keep the defaults of GUIDITEM.
      GUIDITEM item;
      if (p.HasMember("picname") && p["picname"].IsString()) item.picname = p["picname"].GetString();
      if (p.HasMember("fontsize") && p["fontsize"].IsInt()) item.fontsize = p["fontsize"].GetInt();
      if (p.HasMember("noticestr") && p["noticestr"].IsString())
        item.noticestr = p["noticestr"].GetString();
      pages.push_back(item);
    }
    break;
  }
  return pages;
}

std::string withGuidePages(const std::string& uiConfigText, int level,
                           const std::vector<GUIDITEM>& pages) {
  rapidjson::Document doc;
  doc.Parse(uiConfigText.c_str(), uiConfigText.size());
  // The empty text is the sign of failure that both callers test for.
  if (doc.HasParseError() || !doc.IsObject()) return "";
  auto& a = doc.GetAllocator();
  if (!doc.HasMember("guid_param") || !doc["guid_param"].IsArray()) {
    if (pages.empty()) return formatContentJson(doc);
    // Clears away a member of the wrong type, since adding beside it would leave two of the same
    // name; if there is none, this does nothing.
    doc.RemoveMember("guid_param");
    doc.AddMember("guid_param", Json(rapidjson::kArrayType), a);
  }
  Json& list = doc["guid_param"];
  Json* entry = nullptr;
  // The list's size means that no later level was found, so the entry goes to the end.
  rapidjson::SizeType insertAt = list.Size();
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    if (levelOf(list[i]) == level) {
      entry = &list[i];
      insertAt = i;
      break;
    }
    // Only the first entry of a later level sets the place: among levels 1, 3 and 7, level 5 gets
    // index 2.
    if (levelOf(list[i]) > level && insertAt == list.Size()) insertAt = i;
  }
  if (pages.empty()) {
    // `insertAt` is the index of the entry itself here. Removing the last page thus removes the
    // whole entry.
    if (entry) list.Erase(list.Begin() + insertAt);
  } else if (entry) {
    // Only the page list is replaced; other members of the entry stay.
    if (entry->HasMember("picarray")) (*entry)["picarray"] = pagesJson(pages, a);
    else entry->AddMember("picarray", pagesJson(pages, a), a);
  } else {
    Json e(rapidjson::kObjectType);
    e.AddMember("level", level, a).AddMember("picarray", pagesJson(pages, a), a);
    list.PushBack(e, a);
    // The new entry is appended and swapped back to its place: 1, 3, 7, 5 becomes 1, 3, 5, 7.
    for (rapidjson::SizeType i = list.Size() - 1; i > insertAt; --i) list[i].Swap(list[i - 1]);
  }
  // The count is only ever raised, so saving an earlier level does not hide the later ones.
  if (doc.HasMember("levelCount") && doc["levelCount"].IsInt() &&
      doc["levelCount"].GetInt() < level)
    doc["levelCount"].SetInt(level);
  return formatContentJson(doc);
}

std::string withMapButton(const std::string& pointCsv, int level, int pages) {
  struct Button {
    int level, x, y, page;
  };
  std::vector<Button> buttons;
  std::istringstream lines(pointCsv);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    Button b{};
    int mark = 0;
    // Lines without five leading numbers are not counted as buttons but stay in the text. The
    // fourth number is read only to reach the page.
    if (std::sscanf(line.c_str(), "%d,%d,%d,%d,%d", &b.level, &b.x, &b.y, &mark, &b.page) == 5)
      buttons.push_back(b);
  }
  // A level that has a button keeps it, and the text comes back byte for byte, so saving again
  // moves nothing.
  for (const Button& b : buttons)
    if (b.level == level) return pointCsv;
  // Levels 1 to 6 go to page 1 and level 7 to page 2. Beyond the last page of the map, the button
  // goes on that last page.
  int page = (level - 1) / kButtonsPerPage + 1;
  if (pages > 0 && page > pages) page = pages;
  const int slot = int(std::count_if(buttons.begin(), buttons.end(),
                                     [page](const Button& b) { return b.page == page; }));
  // Buttons already on the page decide the slot: slots alternate between x 180 and 540 and go from
  // y 1100 in steps of 170, so slot 1 is (540, 930). From slot 7 on, y stays at 60.
  const int x = 180 + 360 * (slot % 2);
  const int y = std::max(1100 - 170 * slot, 60);
  std::string out = pointCsv;
  // Without this, the new row would run on from a last line that has no line break.
  if (!out.empty() && out.back() != '\n') out += '\n';
  char row[80];
  // Four numbers of at most 11 characters, the fixed characters and the final zero take 51 bytes,
  // so the row fits.
  std::snprintf(row, sizeof row, "%d,%d,%d,0,%d\n", level, x, y, page);
  return out + row;
}

bool loadLevel(const std::string& dir, int& level, EditState& out, bool& isNew,
               std::string& error) {
  const int count = countLevels(dir);
  std::string uiConfig;
  // The result is ignored: without a configuration the text stays empty and the level just has no
  // guide.
  readFile(dir + "/" + kUiConfig, uiConfig);
  // Any number outside the existing levels means a new one, and `level` is changed to the next
  // free number for the caller.
  isNew = level > count || level < 1;
  if (isNew) {
    level = count + 1;
    out = newLevelState();
    // The configuration may already hold pages for this number; they are taken over, not lost at
    // the next save.
    out.guide = guidePagesOf(uiConfig, level);
    return true;
  }
  std::string textOfLevel;
  if (!readFile(levelPath(dir, level), textOfLevel)) {
    error = "cannot read " + levelPath(dir, level);
    return false;
  }
  // Parsed into a state of its own, so a faulty file leaves the caller's `out` unchanged.
  EditState s;
  if (!parseLevel(textOfLevel, s.level, error)) {
    error = levelPath(dir, level) + " " + error;
    return false;
  }
  // Room below the field to draw more of it; the height is not part of the file.
  s.rows = std::max(rowsNeeded(s.level), kLeastRows);
  s.guide = guidePagesOf(uiConfig, level);
  out = std::move(s);
  return true;
}

bool saveLevel(const std::string& dir, int level, const EditState& state, std::string& error) {
  if (!writeFileIfChanged(levelPath(dir, level), writeLevel(state.level), error)) return false;
  std::string uiConfig;
  if (!readFile(dir + "/" + kUiConfig, uiConfig)) {
    error = "cannot read " + dir + "/" + kUiConfig;
    return false;
  }
  rapidjson::Document doc;
  doc.Parse(uiConfig.c_str(), uiConfig.size());
  const int pages = mapPages(doc);
  // The configuration is only rewritten when this level changes it: an unchanged file keeps
  // its bytes whatever its layout.
  const bool guideChanged = !samePages(guidePagesOf(uiConfig, level), state.guide);
  // A text that is not an object counts as changed too, so that withGuidePages is called and the
  // error is reported.
  const bool countChanged = !doc.IsObject() || !doc.HasMember("levelCount") ||
                            !doc["levelCount"].IsInt() || doc["levelCount"].GetInt() < level;
  if (guideChanged || countChanged) {
    const std::string updated = withGuidePages(uiConfig, level, state.guide);
    if (updated.empty()) {
      error = dir + "/" + kUiConfig + " is not a JSON object";
      return false;
    }
    if (!writeFileIfChanged(dir + "/" + kUiConfig, updated, error)) return false;
  }
  std::string points;
  if (!readFile(dir + "/" + kPoints, points)) {
    error = "cannot read " + dir + "/" + kPoints;
    return false;
  }
  return writeFileIfChanged(dir + "/" + kPoints, withMapButton(points, level, pages), error);
}

bool writeLevelInto(const std::string& from, const std::string& to, int level,
                    const EditState& state, std::string& error) {
  std::string uiConfig, points;
  // Both shared files are read before anything is written, so an unreadable source leaves the
  // target untouched.
  if (!readFile(from + "/" + kUiConfig, uiConfig) || !readFile(from + "/" + kPoints, points)) {
    error = "cannot read the configuration and the map of " + from;
    return false;
  }
  rapidjson::Document doc;
  doc.Parse(uiConfig.c_str(), uiConfig.size());
  const int pages = mapPages(doc);
  // Run even when nothing differs, unlike in saveLevel: the target gets the formatted layout,
  // whatever the source's was.
  const std::string updated = withGuidePages(uiConfig, level, state.guide);
  if (updated.empty()) {
    error = from + "/" + kUiConfig + " is not a JSON object";
    return false;
  }
  return writeFileIfChanged(levelPath(to, level), writeLevel(state.level), error) &&
         writeFileIfChanged(to + "/" + kUiConfig, updated, error) &&
         writeFileIfChanged(to + "/" + kPoints, withMapButton(points, level, pages), error);
}

}  // namespace leveledit
