// Prepares the JVM harness's profile as a returning player's: the first launch's seeding done by
// the game's own start-up, then levels up to N open, so that the harness reaches a level that
// offers a continue without playing every level before it.
// Usage: bj_seed_profile CONTENT_DIR SETTINGS_DB UNLOCKED_LEVEL

#include <cstdio>
#include <cstdlib>

#include "Classes/DataSingletons.h"
#include "Classes/GlobalData.h"
#include "Classes/UserData.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bj_seed_profile CONTENT_DIR SETTINGS_DB UNLOCKED_LEVEL\n");
    return 2;
  }
  engine::FileUtils::instance().setSearchPaths({argv[1]});
  engine::SettingsStore& store = engine::SettingsStore::instance();
  if (!store.open(argv[2])) {
    std::fprintf(stderr, "bj_seed_profile: cannot open %s\n", argv[2]);
    return 1;
  }
  GlobalData::sharedGlobalData();  // the first launch's seeding
  UserData::sharedUserData()->SetUnlockLevel(std::atoi(argv[3]), false);
  store.flush();
  destroyDataSingletons([] {});
  store.close();
  return 0;
}
