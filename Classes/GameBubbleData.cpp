/*
 * Turns the bubble table into rows kept by one shared object, and passes the engine the armature
 * files named there and in the tile and overlay catalogues. initData reads the table line by line
 * through bubbleRow, which reports an odd body kind but keeps the row. Look-ups and registration
 * work on whatever initData has stored, so it has to run before them.
 */
#include "GameBubbleData.h"

#include "CatalogueData.h"
#include "DataText.h"
#include "UpData.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/services/Log.h"
#include "underDataLayer.h"

namespace {
GameBubbleData* g_instance = nullptr;
const char* const kBubbleFile = "CSV/Bubble.csv";

// Cells count from 0 and the log from 1: cell 8 is the message's column 9, and table row 1 is
// reported as row 2. Cell 12 is not read.
BUBBLE_DATA bubbleRow(const HCSVFile& t, int row) {
  const std::string file = kBubbleFile;
  BUBBLE_DATA b;
  b.key = t.getData(row, 0);
  b.colorNo = t.getData(row, 1);
  b.artName = t.getData(row, 2);
  b.text3 = t.getData(row, 3);
  b.text4 = t.getData(row, 4);
  b.text5 = t.getData(row, 5);
  b.text6 = t.getData(row, 6);
  b.text7 = t.getData(row, 7);
  b.bodyKind = t.getData(row, 8);
  b.armatureFile = t.getData(row, 9);
  if (b.bodyKind != "0" && b.bodyKind != "1") {
    engine::log("%s: row %d column 9 is \"%s\", neither body kind 0 nor 1; the bubble gets no "
                "body", kBubbleFile, row + 1, datatext::quotedForLog(b.bodyKind).c_str());
  }
  b.armatureVariants = catalogue::intCell(t, row, 10, file);
  b.kind = catalogue::intCell(t, row, 11, file);
  b.scoreTag = t.getData(row, 13);
  return b;
}

void appendPaths(std::vector<std::string>& out, const std::string& file, int variants) {
  if (file.empty()) return;  // a row without an armature file (a short row) registers nothing
  for (std::string& p : catalogue::armatureFilePaths(file, variants)) out.push_back(std::move(p));
}
}  // namespace

GameBubbleData* GameBubbleData::SharedBubbleDate() {
  if (!g_instance) g_instance = new GameBubbleData();
  return g_instance;
}

void GameBubbleData::destroyInstance() {
  // The next SharedBubbleDate call makes an empty object, so initData must run again.
  delete g_instance;
  g_instance = nullptr;
}

bool GameBubbleData::hasInstance() { return g_instance != nullptr; }

void GameBubbleData::initData() {
  if (loaded) return;
  // Set before the read, so a table that cannot be read is not tried again.
  loaded = true;
  HCSVFile table(",");
  // The result serves as the last row index; row 0 is skipped, so 3 means rows 1, 2 and 3.
  int rows = catalogue::readTable(kBubbleFile, table);
  bubbles.reserve(rows);
  for (int r = 1; r <= rows; ++r) bubbles.push_back(bubbleRow(table, r));
}

BUBBLE_DATA GameBubbleData::GetBubbleDateByKey(const std::string& key) const {
  return catalogue::findByKey(bubbles, key);
}

std::vector<std::string> GameBubbleData::armatureFilesToRegister() {
  std::vector<std::string> files;
  for (const BUBBLE_DATA& b : SharedBubbleDate()->GetBubbleDate())
    appendPaths(files, b.armatureFile, b.armatureVariants);
  for (const Down_Ddata& d : underDataLayer::SharedDownDate()->GetDownDate())
    appendPaths(files, d.armatureFile, d.armatureVariants);
  for (const Up_Ddata& u : UpData::SharedUpDate()->GetUpDate())
    appendPaths(files, u.armatureFile, u.armatureVariants);
  return files;
}

int GameBubbleData::registerArmatureFiles() {
  engine::ArmatureRegistry& registry = engine::ArmatureRegistry::instance();
  int registered = 0;
  for (const std::string& file : armatureFilesToRegister()) {
    if (registry.addArmatureFile(file)) ++registered;
  }
  return registered;
}
