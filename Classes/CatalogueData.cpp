#include "CatalogueData.h"

#include "DataText.h"
#include "engine/services/Log.h"

namespace catalogue {

int readTable(const std::string& path, HCSVFile& table) {
  if (!table.openFile(path)) return 0;
  int rows = table.getRowCount();
  return rows > 0 ? rows - 1 : 0;
}

void fillOverlayRow(const HCSVFile& t, int row, OverlayRowData& out) {
  out.key = t.getData(row, 0);
  out.text1 = t.getData(row, 1);
  out.artName = t.getData(row, 2);
  out.text3 = t.getData(row, 3);
  out.text4 = t.getData(row, 4);
  out.text5 = t.getData(row, 5);
  out.armatureFile = t.getData(row, 6);
  out.armatureVariants = datatext::leadingInt(t.getData(row, 7));
  out.number8 = datatext::leadingInt(t.getData(row, 8));
}

std::vector<std::string> armatureFilePaths(const std::string& file, int variants) {
  std::vector<std::string> paths;
  if (variants < 1) {
    paths.push_back(file);
    return paths;
  }
  if (variants > kMaxArmatureVariants) {
    engine::log("armature file \"%s\": %d variants, registering the first %d", file.c_str(),
                variants, kMaxArmatureVariants);
    variants = kMaxArmatureVariants;
  }
  paths.reserve(variants);
  for (int j = 1; j <= variants; ++j) paths.push_back(datatext::formatIntPlaceholders(file, j, 63));
  return paths;
}

}  // namespace catalogue
