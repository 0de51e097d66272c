// The CSV reader and the four catalogues built on it, fed the same bytes as every table file.

#include <string>

#include "Classes/GameBubbleData.h"
#include "Classes/HCSVFile.h"
#include "Classes/UpData.h"
#include "Classes/planeMapData.h"
#include "Classes/underDataLayer.h"
#include "FuzzSupport.h"

namespace {

// Both loops start at -1 and end on the count itself, one step outside the table on each side: 2
// rows by 3 columns give 4 by 5 look-ups, and an empty table still gets 4.
void readEveryCell(const HCSVFile& table) {
  for (int r = -1; r <= table.getRowCount(); ++r) {
    for (int c = -1; c <= table.getMaxColumns(); ++c) table.getData(r, c);
  }
}

// The singletons are dropped first, so that the catalogues are built from the bytes just written
// and not kept from the input before.
void loadCatalogues() {
  GameBubbleData::destroyInstance();
  UpData::destroyInstance();
  underDataLayer::destroyInstance();
  planeMapData::destroyInstance();
  GameBubbleData* bubbles = GameBubbleData::SharedBubbleDate();
  bubbles->initData();
  UpData::SharedUpDate()->initData();
  underDataLayer::SharedDownDate()->initData();
  for (const BUBBLE_DATA& b : bubbles->GetBubbleDate()) bubbles->GetBubbleDateByKey(b.key);
  bubbles->GetBubbleDateByKey("no such key");
  UpData::SharedUpDate()->GetUpDateByKey("N");
  underDataLayer::SharedDownDate()->GetUnderDateByKey("N");
  GameBubbleData::armatureFilesToRegister();
  planeMapData* map = planeMapData::ShareLevelMapData();
  // The page range is fixed and does not depend on what was loaded, so pages the table lacks are
  // asked for too.
  for (int page = -1; page <= 11; ++page) map->GetMapLevelData(page);
  map->GetUserLevelDataByID(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::setUp();
  for (const char* file : {"CSV/Bubble.csv", "CSV/BubbleUp.csv", "CSV/BubbleDown.csv",
                           "CSV/Point.csv"}) {
    fuzzsupport::writeContent(file, data, size);
  }
  HCSVFile table(",");
  if (table.openFile("CSV/Bubble.csv")) readEveryCell(table);
  std::vector<std::string> parts;
  // The splitter also gets the raw bytes directly, whether or not the table opened.
  HCSVFile::StringSplit(fuzzsupport::text(data, size), parts, ",");
  loadCatalogues();
  fuzzsupport::forgetBetweenInputs();
  return 0;
}
