// The interface configuration read into a running match: the HUD builds its boosters, goal,
// score labels, counters and combo displays from it.

#include "Classes/UiConfig.h"
#include "FuzzSupport.h"
#include "MatchRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::setUpMatch();
  fuzzsupport::writeContent("UI/ui_cfg.json", data, size);
  UiConfig::destroyInstance();
  UiConfig* config = UiConfig::getInstance();
  config->InitUiConfig("UI/ui_cfg.json");
  config->getMaxConfigLevel("Level/Level_%d.json");
  fuzzsupport::playMatch();
  fuzzsupport::forgetBetweenInputs();
  return 0;
}
