// The settings store's file: any bytes on disk open as a store (or are set aside), and the
// values then read, written and flushed without fault.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Classes/UserData.h"
#include "FuzzSupport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::setUp();
  const std::string folder = engine::FileUtils::instance().getWritablePath() + "store/";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fuzzsupport::writeContent("store/settings.db", data, size);
  engine::SettingsStore& store = engine::SettingsStore::instance();
  store.open(folder + "settings.db");
  UserData* user = UserData::sharedUserData();
  user->GetUserGold();
  user->GetUnlockLevel();
  user->GetLevelScore(1);
  store.getIntegerForKey("HAVE_RATE_LEVEL", 6);
  store.getFloatForKey("SOUND_VOLUME_PERCENT", 50.f);
  store.getBoolForKey("SOUND_ON", true);
  user->SetUserGold(120);
  store.close();
  fs::remove_all(folder, ec);
  fuzzsupport::forgetBetweenInputs();
  return 0;
}
