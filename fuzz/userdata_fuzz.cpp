// Decoding of stored progress values: Base64 of decimal text, read back through the facade
// whatever an older or damaged store holds under the key.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/UserData.h"
#include "FuzzSupport.h"
#include "engine/services/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::setUp();
  const std::string bytes = fuzzsupport::text(data, size);
  UserData::parseStr(bytes);
  if (UserData::parseStr(UserData::encryptStr(bytes)) != bytes &&
      bytes.find('\0') == std::string::npos) {
    std::fprintf(stderr, "Base64 round trip changed the text\n");
    std::abort();
  }
  // The store is not opened: values live in memory only.
  engine::SettingsStore& store = engine::SettingsStore::instance();
  UserData* user = UserData::sharedUserData();
  store.setStringForKey("USER_GOLD", bytes);
  user->GetUserGold();
  user->GetValueByKey("USER_GOLD", bytes);
  user->GetValueByKey("NO_SUCH_KEY", bytes);
  // The same text read as the other kinds of value.
  store.setStringForKey("HAVE_RATE_LEVEL", bytes);
  store.getIntegerForKey("HAVE_RATE_LEVEL", 6);
  store.getFloatForKey("HAVE_RATE_LEVEL", 0.f);
  store.getBoolForKey("HAVE_RATE_LEVEL", false);
  store.removeKey("USER_GOLD");
  store.removeKey("HAVE_RATE_LEVEL");
  fuzzsupport::forgetBetweenInputs();
  return 0;
}
