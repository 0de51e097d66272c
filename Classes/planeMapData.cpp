/*
 * Reads the level-point table once into a flat list and into one list per map page, then answers
 * lookups by page or by level from those copies.
 */
#include "planeMapData.h"

#include "CatalogueData.h"
#include "DataText.h"
#include "GlobalData.h"
#include "engine/services/Log.h"

namespace {
planeMapData* g_instance = nullptr;
}  // namespace

planeMapData* planeMapData::ShareLevelMapData() {
  if (!g_instance) {
    g_instance = new planeMapData();
    g_instance->initData();
  }
  return g_instance;
}

// References handed out by the getters die with the instance; the next ShareLevelMapData call
// reads the file afresh.
void planeMapData::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

bool planeMapData::hasInstance() { return g_instance != nullptr; }

void planeMapData::initData() {
  if (loaded) return;
  // Set before the read, so a table that yields no rows is not read again by this instance.
  loaded = true;
  const std::string path = GlobalData::getLevelPointFilePath();
  HCSVFile table(",");
  int count = catalogue::readTable(path, table);
  levels.reserve(count);
  for (int r = 1; r <= count; ++r) {
    UserLevelData d;
    d.id = catalogue::intCell(table, r, 0, path);
    d.x = catalogue::floatCell(table, r, 1, path);
    d.y = catalogue::floatCell(table, r, 2, path);
    d.mark = catalogue::intCell(table, r, 3, path);
    d.page = catalogue::intCell(table, r, 4, path);
    levels.push_back(d);
    // Pages count from 1 and the array from 0: page 1 goes to pages[0], page 10 to pages[9], while
    // 0 or 11 is logged.
    if (d.page >= 1 && d.page <= kPageCount) {
      pages[d.page - 1].push_back(d);
    } else {
      engine::log("%s: data row %d (level %d) names page %d, outside 1..%d; it is on no page",
                  path.c_str(), r, d.id, d.page, kPageCount);
    }
  }
}

const std::vector<UserLevelData>& planeMapData::GetMapLevelData(int page) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::vector<UserLevelData> kNone;
  if (page < 1 || page > kPageCount) return kNone;
  return pages[page - 1];
}

UserLevelData planeMapData::GetUserLevelDataByID(int level) const {
  for (const UserLevelData& d : levels) {
    if (d.id == level) return d;
  }
  return levels.empty() ? UserLevelData() : levels.back();
}
