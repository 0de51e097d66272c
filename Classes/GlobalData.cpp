/*
 * Holds values that screens pass to one another, and caches the coins and booster counts in front
 * of the progress store. The first call for the instance creates it and runs the start-up, which
 * loads the configuration, seeds the store if it was never seeded, and hands back boosters still
 * marked as armed. Writes go to the store first and the cache then takes the value read back, so
 * the two agree after each write made here.
 */
#include "GlobalData.h"

#include <algorithm>

#include "DataText.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UserData.h"
#include "planeMapData.h"
#include "engine/services/Log.h"

namespace {
GlobalData* g_instance = nullptr;
}  // namespace

GlobalData* GlobalData::sharedGlobalData() {
  if (!g_instance) {
    // Published before the start-up so that anything it reaches sees this one instance.
    g_instance = new GlobalData();
    g_instance->runStartUp();
  }
  return g_instance;
}

void GlobalData::destroyInstance() {
  // Deleting null does nothing, so this may run without an instance. The next sharedGlobalData()
  // builds a fresh one and repeats the whole start-up, the refund included.
  delete g_instance;
  g_instance = nullptr;
}

bool GlobalData::hasInstance() { return g_instance != nullptr; }

void GlobalData::runStartUp() {
  UiConfig* config = UiConfig::getInstance();
  // Comes first: the seeding, the debug unlock and the refund below all read values from this
  // configuration.
  config->InitUiConfig("UI/ui_cfg.json");
  const int levelFiles = config->getMaxConfigLevel("Level/Level_%d.json");
  const int mapLevels =
      static_cast<int>(planeMapData::ShareLevelMapData()->GetUserLevelData().size());

  UserData* user = UserData::sharedUserData();
  // The stored number is only raised here: with 80 stored and 100 map levels it becomes 100, with
  // 120 stored it stays.
  if (user->GetDesignLevelNum() < mapLevels) user->SetDesignLevelNum(mapLevels);
  if (!user->GetLevelDataInited()) seedFirstRun(levelFiles, mapLevels);
  if (config->debug) user->SetUnlockLevel(std::min(levelFiles, mapLevels), false);
  refundArmedBoosters();
  levelSelectPageNum = static_cast<int>(config->scrollviewbg.size());
}

void GlobalData::seedFirstRun(int levelFiles, int mapLevels) {
  UserData* user = UserData::sharedUserData();
  UiConfig* config = UiConfig::getInstance();
  user->SetDesignLevelNum(mapLevels);
  // Both ends are included: 3 map levels clear the entries 0, 1, 2 and 3.
  for (int level = 0; level <= mapLevels; ++level) {
    user->SetLevelScore(level, 0);
    user->SetLevelStarNum(level, 0);
  }
  SetUserGold(config->initgold);
  for (const INITSKILL& s : config->initskill) SetXXSkillNum(s.skillth, s.num);
  user->SetUnlockLevel(levelFiles > 0 ? 1 : 0, false);
  SoundControl* sound = SoundControl::sharedSoundControl();
  sound->SetIsSoundOn(true);
  sound->SetIsMusicOn(true);
  // Set last, so a seeding that stops earlier leaves the flag unset and is not taken for finished.
  user->SetLevelDataInited(true);
}

int GlobalData::getGiftBubbleNum() const { return UserData::sharedUserData()->GetGiftBubbleNum(); }

void GlobalData::setGiftBubbleNum(int n) {
  UserData* user = UserData::sharedUserData();
  if (user->GetGiftBubbleNum() != n) user->SetGiftBubbleNum(n);
}

int GlobalData::takeGiftBubbleNum() {
  const int shots = getGiftBubbleNum();
  // Cleared only after the number has been read; the other order would return 0.
  setGiftBubbleNum(0);
  return shots;
}

void GlobalData::getCurrentGainScoreandStar(int* score, int* stars) const {
  if (score) *score = currentGainScore;
  if (stars) *stars = currentGainStars;
}

void GlobalData::setCurrentGainScoreandStar(int score, int stars) {
  currentGainScore = score;
  currentGainStars = stars;
}

int GlobalData::GetUserGold() {
  // The initial -1 means not read yet. A balance of 0 also goes back to the store on each call,
  // while a positive one is served from the cache.
  if (userGold <= 0) userGold = UserData::sharedUserData()->GetUserGold();
  return userGold;
}

int GlobalData::SetUserGold(int gold) {
  UserData* user = UserData::sharedUserData();
  user->SetUserGold(gold);
  userGold = user->GetUserGold();
  return userGold;
}

int GlobalData::AddUserGold(int delta) {
  return SetUserGold(datatext::saturatingAdd(GetUserGold(), delta));
}

int GlobalData::GetXXSkillNum(int booster) {
  // Pairs are (count, booster), so the key is `second`. A cached count of 0 is a hit too, unlike
  // the coins.
  for (const auto& entry : skillNums) {
    if (entry.second == booster) return entry.first;
  }
  const int count = UserData::sharedUserData()->GetXXSkillNum(booster);
  skillNums.emplace_back(count, booster);
  return count;
}

void GlobalData::SetXXSkillNum(int booster, int count) {
  UserData* user = UserData::sharedUserData();
  user->SetXXSkillNum(booster, count);
  const int stored = user->GetXXSkillNum(booster);
  for (auto& entry : skillNums) {
    if (entry.second == booster) {
      entry.first = stored;
      return;
    }
  }
  skillNums.emplace_back(stored, booster);
}

int GlobalData::AddXXSkillNum(int booster, int delta) {
  SetXXSkillNum(booster, datatext::saturatingAdd(GetXXSkillNum(booster), delta));
  return GetXXSkillNum(booster);
}

void GlobalData::SetXXSkillNumArmed(int booster, int count, int armed) {
  // Opened before the first write and held until the method returns, so it spans both the count
  // and the armed number.
  UserData::Batch batch;
  SetXXSkillNum(booster, count);
  UserData* user = UserData::sharedUserData();
  if (user->GetArmedSkillNum(booster) != armed) user->SetArmedSkillNum(booster, armed);
}

namespace {
// Every booster number a match can arm: the HUD's slots and the boosters the shop sells.
std::vector<int> armableBoosters() {
  const UiConfig* config = UiConfig::getInstance();
  std::vector<int> boosters = {config->mainskill.first, config->mainskill.second,
                               config->mainskill.three};
  for (int i = 0; i < static_cast<int>(config->skillitems.size()); ++i) boosters.push_back(i);
  // std::unique drops only neighbouring duplicates, hence the sort. Slots 0, 1, 5 and three shop
  // items give 0, 1, 5, 0, 1, 2 and end as 0, 1, 2, 5.
  std::sort(boosters.begin(), boosters.end());
  boosters.erase(std::unique(boosters.begin(), boosters.end()), boosters.end());
  return boosters;
}
}  // namespace

int GlobalData::refundArmedBoosters() {
  UserData* user = UserData::sharedUserData();
  int refunded = 0;
  for (int booster : armableBoosters()) {
    const int armed = user->GetArmedSkillNum(booster);
    if (armed <= 0) continue;
    const int count = datatext::saturatingAdd(GetXXSkillNum(booster), armed);
    // With 2 in stock and 1 armed this stores 3 and 0. Clearing the mark together with the new
    // count keeps a second run from giving the same booster back again.
    SetXXSkillNumArmed(booster, count, 0);
    engine::log("GlobalData: %d of booster %d were armed in a match that never fired them; "
                "given back (\"SKILL_ARMED_%d\")", armed, booster, booster);
    refunded += armed;
  }
  return refunded;
}
