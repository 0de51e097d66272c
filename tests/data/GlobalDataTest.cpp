/*
 * Follows GlobalData through first launch, later launches and play, checking its values against
 * the settings store beneath it. writeGame lays down a small game, the first sharedGlobalData call
 * loads it and seeds or keeps the progress, and relaunch drops the objects while the store file
 * stays. Content must be written before that first call, since creating GlobalData is what reads
 * it. The last tests cover the coin and booster caches, which can differ from the store when
 * UserData is written directly.
 */
#include <climits>
#include <string>

#include "Classes/GlobalData.h"
#include "Classes/SoundControl.h"
#include "Classes/UiConfig.h"
#include "Classes/UserData.h"
#include "Classes/planeMapData.h"
#include "DataTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/services/SettingsStore.h"

namespace {

class GlobalDataTest : public DataTest {
 protected:
  /// A game of `levelFiles` level files and a level-map table of `mapRows` rows.
  void writeGame(int levelFiles, int mapRows, bool debug) {
    for (int n = 1; n <= levelFiles; ++n)
      writeContent("Level/Level_" + std::to_string(n) + ".json", "{}");
    std::string csv = "id,x,y,mark,page\n";
    // Ten rows share a page: levels 1 to 10 go to page 1, level 11 starts page 2, and 60 rows
    // reach page 6.
    for (int n = 1; n <= mapRows; ++n)
      csv += std::to_string(n) + ",100,100,0," + std::to_string((n - 1) / 10 + 1) + "\n";
    writeContent("CSV/Point.csv", csv);
    // Booster 0 is listed twice on purpose, with 3 and then 5, to show which entry counts. The
    // three backgrounds differ in number from the map pages, so a test can tell the two sources
    // apart.
    writeContent("UI/ui_cfg.json",
                 std::string("{\"debug\": ") + (debug ? "true" : "false") +
                     R"(, "initgold": 300,
                   "initskill": [{"skillth": 0, "num": 3}, {"skillth": 2, "num": 1},
                                 {"skillth": 0, "num": 5}],
                   "scrollviewbg": [{"page": 1, "bgpath": "a"}, {"page": 2, "bgpath": "b"},
                                    {"page": 3, "bgpath": "c"}]})");
    writeContent("sound/sound.json",
                 R"({"soundUrl": [{"open": true, "name": "bgm", "path": "sound/bgm.mp3"},
                                   {"open": true, "name": "btn", "path": "sound/btn.mp3"}]})");
    writeContent("sound/bgm.mp3", "");
    writeContent("sound/btn.mp3", "");
  }
  /// A new process on the same store.
  void relaunch() {
    // With every in-memory copy gone and the store closed and reopened, whatever the next launch
    // reports as progress must have come from the settings file.
    GlobalData::destroyInstance();
    SoundControl::destroyInstance();
    UserData::destroyInstance();
    UiConfig::destroyInstance();
    planeMapData::destroyInstance();
    engine::AudioEngine::shutdown();
    reopenStore();
  }
  UserData* user() { return UserData::sharedUserData(); }
  engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
  engine::SilentAudioEngine& audio() {
    // The cast is to a reference, so an engine of another type throws std::bad_cast rather than
    // yielding a null pointer.
    return dynamic_cast<engine::SilentAudioEngine&>(engine::AudioEngine::instance());
  }
};

TEST_F(GlobalDataTest, InitialValues) {
  GlobalData* g = GlobalData::sharedGlobalData();
  EXPECT_EQ(g->getLevelPointFilePath(), "CSV/Point.csv");
  EXPECT_EQ(g->getHeadFlagPicPath(), "UI/UI/LevelUI/level_role.png");
  EXPECT_EQ(g->getGiftBubbleNum(), 0);
  EXPECT_FALSE(g->getGiftShow());
  EXPECT_FALSE(g->getGiftOrGame());
  EXPECT_FALSE(g->getfreeFuhuo());
  EXPECT_EQ(g->getGameResut(), 0);
  EXPECT_EQ(g->getBuySkillType(), 0);
  EXPECT_FALSE(g->getGameWin());
  // Starting at -1 proves that the call writes both outputs, since untouched variables would not
  // read 0.
  int score = -1, stars = -1;
  g->getCurrentGainScoreandStar(&score, &stars);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(stars, 0);
  EXPECT_FLOAT_EQ(g->designWidth, 720.f);
  EXPECT_FALSE(g->centerContent);
}

TEST_F(GlobalDataTest, FirstRunSeedsTheProgressStore) {
  writeGame(40, 60, false);
  GlobalData* g = GlobalData::sharedGlobalData();
  // The level count follows the 60 map rows, not the 40 level files; the files decide
  // getMaxConfigLevel instead.
  EXPECT_EQ(user()->GetDesignLevelNum(), 60);
  // Seeding covers level 0 as well as 1 to 60, which makes 61 entries for each kind of key.
  for (int level = 0; level <= 60; ++level) {
    ASSERT_TRUE(store().hasKey("LEVEL_SCORE_" + std::to_string(level))) << level;
    ASSERT_TRUE(store().hasKey("LEVEL_HIGH_SCORE_" + std::to_string(level))) << level;
    ASSERT_TRUE(store().hasKey("LEVEL_STAR_" + std::to_string(level))) << level;
    EXPECT_EQ(user()->GetLevelScore(level), 0);
    EXPECT_EQ(user()->GetLevelStarNum(level), 0);
  }
  EXPECT_FALSE(store().hasKey("LEVEL_SCORE_61"));
  EXPECT_EQ(user()->GetUnlockLevel(), 1);
  EXPECT_EQ(g->GetUserGold(), 300);
  EXPECT_EQ(user()->GetXXSkillNum(0), 5);  // later entries of the same booster win
  EXPECT_EQ(user()->GetXXSkillNum(2), 1);
  EXPECT_TRUE(store().getBoolForKey("SOUND_ON"));
  EXPECT_TRUE(store().getBoolForKey("MUSIC_ON"));
  EXPECT_EQ(audio().currentMusic(), "sound/bgm.mp3");
  EXPECT_TRUE(user()->GetLevelDataInited());
  // The page count matches the three configured backgrounds, although the map rows spread over six
  // pages.
  EXPECT_EQ(g->getLevelSelectPageNum(), 3);
  EXPECT_EQ(UiConfig::getInstance()->getMaxConfigLevel(), 40);
}

TEST_F(GlobalDataTest, DebugUnlocksEveryLevelFileOnEveryLaunch) {
  writeGame(40, 60, true);
  GlobalData::sharedGlobalData();
  EXPECT_EQ(user()->GetUnlockLevel(), 40);
  // Lowering the stored level to 2 shows that the debug unlock is applied again at the next launch
  // and not just at first seeding.
  user()->SetUnlockLevel(2, false);
  relaunch();
  GlobalData::sharedGlobalData();
  EXPECT_EQ(user()->GetUnlockLevel(), 40);
}

TEST_F(GlobalDataTest, DebugUnlockIsCappedByTheMapRows) {
  writeGame(40, 25, true);
  GlobalData::sharedGlobalData();
  // The smaller number wins: there are 40 level files but only 25 map rows.
  EXPECT_EQ(user()->GetUnlockLevel(), 25);
}

TEST_F(GlobalDataTest, LaterRunsKeepProgressAndOnlyRaiseTheMapSize) {
  writeGame(40, 60, false);
  GlobalData::sharedGlobalData();
  user()->SetLevelScore(4, 900);
  GlobalData::sharedGlobalData()->SetUserGold(12);
  user()->SetUnlockLevel(5, false);
  SoundControl::sharedSoundControl()->SetIsSoundOn(false);

  relaunch();
  // The larger table is written after the relaunch and before the accessor runs, so the new
  // objects read 70 rows.
  writeGame(40, 70, false);
  GlobalData* g = GlobalData::sharedGlobalData();
  EXPECT_EQ(user()->GetLevelScore(4), 900);
  EXPECT_EQ(g->GetUserGold(), 12);
  EXPECT_EQ(user()->GetUnlockLevel(), 5);
  EXPECT_EQ(user()->GetDesignLevelNum(), 70);
  // The level count rises to 70, but no keys are created for the added levels, which shows that
  // seeding belongs to the first run.
  EXPECT_FALSE(store().hasKey("LEVEL_SCORE_70"));  // no reseeding
  EXPECT_FALSE(user()->GetIsSoundOn());
  // The sound switch set before the relaunch was kept, and with it off no track is started.
  EXPECT_EQ(audio().currentMusic(), "");

  relaunch();
  writeGame(40, 30, false);
  GlobalData::sharedGlobalData();
  EXPECT_EQ(user()->GetDesignLevelNum(), 70);  // never lowered
}

TEST_F(GlobalDataTest, AGameWithoutContentStartsWithNothingUnlocked) {
  GlobalData* g = GlobalData::sharedGlobalData();
  // Without level files or map rows the unlocked level is 0, not the usual 1. Initialisation still
  // completes, and each missing file is named in the log.
  EXPECT_EQ(user()->GetUnlockLevel(), 0);
  EXPECT_EQ(user()->GetDesignLevelNum(), 0);
  EXPECT_EQ(g->getLevelSelectPageNum(), 0);
  EXPECT_TRUE(user()->GetLevelDataInited());
  EXPECT_TRUE(logged("UI/ui_cfg.json"));
  EXPECT_TRUE(logged("CSV/Point.csv"));
  EXPECT_TRUE(logged("sound/sound.json"));
}

TEST_F(GlobalDataTest, TheCoinCacheRereadsTheStoreOnlyWhileItIsZeroOrLess) {
  GlobalData* g = GlobalData::sharedGlobalData();
  g->SetUserGold(0);
  EXPECT_EQ(g->GetUserGold(), 0);
  // The cached 0 does not count as settled, so the next read fetches 50 from the store. That value
  // is positive, so the later 70 goes unnoticed until SetUserGold on GlobalData updates both
  // sides.
  user()->SetUserGold(50);  // written behind the cache's back
  EXPECT_EQ(g->GetUserGold(), 50);
  user()->SetUserGold(70);
  EXPECT_EQ(g->GetUserGold(), 50);  // positive: cached
  EXPECT_EQ(g->SetUserGold(90), 90);
  EXPECT_EQ(g->GetUserGold(), 90);
  EXPECT_EQ(user()->GetUserGold(), 90);
}

TEST_F(GlobalDataTest, BoosterCountsAreCachedAfterTheFirstRead) {
  GlobalData* g = GlobalData::sharedGlobalData();
  user()->SetXXSkillNum(1, 4);
  EXPECT_EQ(g->GetXXSkillNum(1), 4);
  // The first read cached 4, so this direct write to the store stays invisible to GlobalData.
  user()->SetXXSkillNum(1, 9);
  EXPECT_EQ(g->GetXXSkillNum(1), 4);
  g->SetXXSkillNum(1, 2);
  EXPECT_EQ(g->GetXXSkillNum(1), 2);
  g->SetXXSkillNum(7, 3);  // never read before: appended
  EXPECT_EQ(g->GetXXSkillNum(7), 3);
  EXPECT_EQ(user()->GetXXSkillNum(7), 3);
}

TEST_F(GlobalDataTest, CoinAndBoosterArithmeticSaturates) {
  GlobalData* g = GlobalData::sharedGlobalData();
  g->SetUserGold(INT_MAX - 10);
  // INT_MAX - 10 plus 100 would overflow, so the sum stops at INT_MAX, and the clamped value is
  // also what gets stored.
  EXPECT_EQ(g->AddUserGold(100), INT_MAX);
  EXPECT_EQ(user()->GetUserGold(), INT_MAX);
  EXPECT_EQ(g->AddUserGold(-INT_MAX), 0);
  g->SetXXSkillNum(0, INT_MAX);
  EXPECT_EQ(g->AddXXSkillNum(0, 1), INT_MAX);
  g->SetXXSkillNum(0, INT_MIN + 1);
  EXPECT_EQ(g->AddXXSkillNum(0, -5), INT_MIN);
  // Adding 7 starts from the clamped INT_MIN, not from the unclamped sum, which shows that the
  // limit itself was kept as the count.
  EXPECT_EQ(g->AddXXSkillNum(0, 7), INT_MIN + 7);
}

}  // namespace
