// A settings store left by an older run: keys this build does not know, and known keys holding
// values of another type than this build writes. The start-up and the game read the known keys
// by their decoding rules, and nothing in the file is lost or rewritten behind the player's back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/GlobalData.h"
#include "Classes/SoundControl.h"
#include "Classes/UserData.h"
#include "engine/services/SettingsStore.h"
#include "session/Session.h"
#include "support/TestSupport.h"

namespace {

// One row of the store's table as it lies in the file.
struct Row {
  std::string key;
  std::string kind;   // "" stands for NULL
  std::string value;  // as SQLite's text of the value
  int type = SQLITE_TEXT;
  bool operator==(const Row& o) const {
    return key == o.key && kind == o.kind && value == o.value && type == o.type;
  }
};

void exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << sql << ": " << (error ? error : "");
}

std::map<std::string, Row> readRows(const std::string& path) {
  std::map<std::string, Row> rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &select, nullptr),
            SQLITE_OK);
  while (select && sqlite3_step(select) == SQLITE_ROW) {
    Row r;
    r.key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const unsigned char* kind = sqlite3_column_text(select, 1);
    r.kind = kind ? reinterpret_cast<const char*>(kind) : "";
    r.type = sqlite3_column_type(select, 2);
    const unsigned char* value = sqlite3_column_text(select, 2);
    r.value = value ? reinterpret_cast<const char*>(value) : "";
    rows[r.key] = r;
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

class OlderStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session::Setup setup;
    setup.contentDirs = {testsupport::contentDir()};
    setup.logSink = [](const std::string&) {};
    ASSERT_TRUE(session::bringUp(setup));
    path_ = dir_.file("settings.db");
    writeOlderStore();
  }
  void TearDown() override { session::tearDown(); }

  // What an older run might have left: the schema this build uses, some of its own keys, and
  // rows this build neither knows nor would write.
  void writeOlderStore() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)");
    exec(db,
         "INSERT INTO settings VALUES"
         // known keys in the form this build writes
         " ('TheGameIsInited', 'b', 1),"
         " ('USER_GOLD', 's', 'MjUw'),"               // 250
         " ('LEVEL_SCORE_1', 's', 'MTIwMA=='),"       // 1200
         " ('LEVEL_STAR_1', 's', 'Mg=='),"            // 2
         " ('DESIGN_LEVEL_NUM', 's', 'OTk='),"        // 99: more than the map has
         // known keys holding another type
         " ('UNLOCK_LEVEL', 'i', 4),"                 // plain, not encoded
         " ('LEVEL_SCORE_2', 'i', 1e300),"            // a number no integer holds
         " ('LEVEL_SCORE_3', 'f', -1.5e300),"
         " ('SKILL_NUM_0', 's', 'not base64 at all!'),"
         " ('HAVE_RATE_LEVEL', 's', '1e300'),"
         " ('GAME_RESURRECTION', 's', 'nan'),"
         " ('SOUND_ON', 's', 'false'),"
         " ('MUSIC_ON', 'q', 0),"                     // a kind this build does not know
         " ('SOUND_VOLUME_PERCENT', 's', 'loud'),"
         " ('MUSIC_VOLUME_PERCENT', 'i', 1e39),"
         " ('FIRST_TIME_VALUE', 'b', 1),"
         // keys this build does not know
         " ('OLD_SHOP_STATE', 's', 'pack3;pack5'),"
         " ('LEGACY_COUNTER', 'i', 77),"
         " ('LEGACY_BLOB', 'z', x'00ff10'),"
         " ('LEGACY_NULL', 's', NULL),"
         " ('', 's', 'empty key')");
    sqlite3_close(db);
    before_ = readRows(path_);
    ASSERT_EQ(before_.size(), 21u);
  }

  testsupport::TempDir dir_;
  std::string path_;
  std::map<std::string, Row> before_;
};

TEST_F(OlderStoreTest, KnownKeysReadByTheirRulesAndUnknownRowsSurviveStartUpAndWrites) {
  ASSERT_TRUE(engine::SettingsStore::instance().open(path_));
  GlobalData* global = GlobalData::sharedGlobalData();  // the data start-up: not a first run
  UserData* user = UserData::sharedUserData();
  SoundControl* sound = SoundControl::sharedSoundControl();

  EXPECT_EQ(user->GetUserGold(), 250);
  EXPECT_EQ(global->GetUserGold(), 250);
  EXPECT_EQ(user->GetLevelScore(1), 1200);
  EXPECT_EQ(user->GetLevelStarNum(1), 2);
  EXPECT_EQ(user->GetDesignLevelNum(), 99) << "the map size is only ever raised";
  // "4" is one Base64 character, which decodes to nothing: the default holds.
  EXPECT_EQ(user->GetUnlockLevel(), 1);
  // Text that decodes to no digits reads 0; huge numbers never overflow.
  EXPECT_EQ(user->GetLevelScore(2), 0);
  EXPECT_EQ(user->GetLevelScore(3), 0);
  EXPECT_EQ(user->GetXXSkillNum(0), 0);
  engine::SettingsStore& store = engine::SettingsStore::instance();
  int rateLevel = store.getIntegerForKey(UserData::kHaveRateLevel, 6);
  EXPECT_TRUE(rateLevel == INT32_MAX) << rateLevel;
  EXPECT_EQ(store.getIntegerForKey(UserData::kGameResurrection, 0), 0);
  EXPECT_EQ(store.getFloatForKey(UserData::kSoundVolumePercent, 50.f), 0.f);
  float musicVolume = store.getFloatForKey(UserData::kMusicVolumePercent, 50.f);
  EXPECT_TRUE(musicVolume > 3e38f) << musicVolume;  // stays a finite float
  EXPECT_FALSE(sound->GetIsSoundOn()) << "the text \"false\" is off";
  EXPECT_FALSE(sound->GetIsMusicOn()) << "a value of unknown kind reads as its number";

  // The start-up wrote nothing: it was not a first run and the map size was not raised.
  engine::SettingsStore::instance().close();
  EXPECT_EQ(readRows(path_), before_);

  // Progress written by this build changes only its own keys.
  ASSERT_TRUE(engine::SettingsStore::instance().open(path_));
  user->SetUserGold(300);
  user->setCurrentLevel(1);
  user->SetLevelScore(1, 1500);
  user->SetLevelStarNum(1, 3);
  user->SetUnlockLevel(2, false);
  engine::SettingsStore::instance().close();
  std::map<std::string, Row> after = readRows(path_);
  for (const auto& [key, row] : before_) {
    // Written: the coins, level 1's best, and the unlock of level 2 that winning level 1 earns.
    if (key == "USER_GOLD" || key == "LEVEL_SCORE_1" || key == "LEVEL_STAR_1" ||
        key == "LEVEL_HIGH_SCORE_1" || key == "UNLOCK_LEVEL") {
      continue;
    }
    ASSERT_TRUE(after.count(key)) << "lost " << key;
    EXPECT_EQ(after[key], row) << key;
  }
  ASSERT_TRUE(engine::SettingsStore::instance().open(path_));
  EXPECT_EQ(user->GetUserGold(), 300);
  EXPECT_EQ(user->GetLevelScore(1), 1500);
  EXPECT_EQ(user->GetLevelStarNum(1), 3);
  EXPECT_EQ(user->GetUnlockLevel(), 2);
}

}  // namespace
