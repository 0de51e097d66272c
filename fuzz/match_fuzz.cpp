// A whole match built from a level file: the field, the launcher, the HUD and its goal, run
// through its opening and a few shots. The rest of the content is the committed text content
// (pictures and sounds are not needed: a missing one is only a reported miss).

#include "FuzzSupport.h"
#include "MatchRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::setUpMatch();
  fuzzsupport::writeContent("Level/Level_1.json", data, size);
  fuzzsupport::playMatch();
  fuzzsupport::forgetBetweenInputs();
  return 0;
}
