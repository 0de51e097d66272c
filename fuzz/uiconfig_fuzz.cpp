// The interface configuration and the look-ups the screens make on it.

#include "Classes/UiConfig.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::setUp();
  fuzzsupport::writeContent("UI/ui_cfg.json", data, size);
  UiConfig::destroyInstance();
  UiConfig* config = UiConfig::getInstance();
  config->InitUiConfig("UI/ui_cfg.json");
  for (int i = -1; i <= 11; ++i) {
    config->getScrollViewBg(i);
    // The remainder keeps its sign, so the index runs from -1 to 3: -1 stays -1, 4 wraps to 0 and
    // 11 to 3.
    config->getScrollMenuPic(i % 4);
    config->getHaveGuid(i);
    config->getGuidPicArray(i);
    config->getLaveBubbleColor(i);
  }
  // Below zero, zero, ordinary scores, and 1073741824, which still fits an int.
  for (int score : {-1, 0, 50, 1000, 1 << 30}) {
    config->getScoreParam(score, false);
    config->getScoreParam(score, true);
  }
  fuzzsupport::forgetBetweenInputs();
  return 0;
}
