/*
 * Fills the overlay table once through the catalogue helpers and answers key lookups from memory.
 * A lookup before initData searches an empty list, and destroyInstance means the next instance
 * must be loaded again.
 */
#include "UpData.h"

#include "CatalogueData.h"

namespace {
UpData* g_instance = nullptr;
const char* const kFile = "CSV/BubbleUp.csv";
}  // namespace

UpData* UpData::SharedUpDate() {
  if (!g_instance) g_instance = new UpData();
  return g_instance;
}

void UpData::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

bool UpData::hasInstance() { return g_instance != nullptr; }

void UpData::initData() {
  if (loaded) return;
  // Set before the read, so a failed load is not tried again.
  loaded = true;
  HCSVFile table(",");
  int count = catalogue::readTable(kFile, table);
  rows.reserve(count);
  for (int r = 1; r <= count; ++r) {
    Up_Ddata row;
    catalogue::fillOverlayRow(table, r, row, kFile);
    rows.push_back(row);
  }
}

Up_Ddata UpData::GetUpDateByKey(const std::string& key) const {
  return catalogue::findByKey(rows, key);
}
