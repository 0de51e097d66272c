/*
 * Reads the tile table into memory once and answers lookups by key from the shared instance;
 * initData() has to run before a lookup can find a row.
 */
#include "underDataLayer.h"

#include "CatalogueData.h"

namespace {
underDataLayer* g_instance = nullptr;
const char* const kFile = "CSV/BubbleDown.csv";
}  // namespace

underDataLayer* underDataLayer::SharedDownDate() {
  if (!g_instance) g_instance = new underDataLayer();
  return g_instance;
}

void underDataLayer::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

bool underDataLayer::hasInstance() { return g_instance != nullptr; }

void underDataLayer::initData() {
  if (loaded) return;
  // Set before the read, so a failed read is not tried again until destroyInstance() has made way
  // for a new table.
  loaded = true;
  HCSVFile table(",");
  int count = catalogue::readTable(kFile, table);
  rows.reserve(count);
  for (int r = 1; r <= count; ++r) {
    Down_Ddata row;
    catalogue::fillOverlayRow(table, r, row, kFile);
    rows.push_back(row);
  }
}

Down_Ddata underDataLayer::GetUnderDateByKey(const std::string& key) const {
  return catalogue::findByKey(rows, key);
}
