#pragma once
// The process-wide blackboard through which screens hand values on (booster to buy, gift
// bubbles, last match result, screen geometry), with caches of the coins and booster counts
// that write through to the progress store. Creating it runs the game's data start-up.

#include <string>
#include <utility>
#include <vector>

class GlobalData {
 public:
  /// The process-wide state. The first call creates it and runs the data start-up: the UI
  /// configuration, the level-file count, the level-map table and, on the first run, the
  /// seeding of the progress store.
  static GlobalData* sharedGlobalData();
  static void destroyInstance();
  static bool hasInstance();

  /// The level-map table's file ("CSV/Point.csv").
  static std::string getLevelPointFilePath() { return "CSV/Point.csv"; }
  static std::string getHeadFlagPicPath() { return "UI/UI/LevelUI/level_role.png"; }

  /// Gift shots won at the gift box for the next match. Kept in the progress store, so that a
  /// gift won and not yet played survives the process.
  int getGiftBubbleNum() const;
  void setGiftBubbleNum(int n);
  /// The gift shots, spent: the match that starts takes them and the next one finds none.
  int takeGiftBubbleNum();
  bool getGiftShow() const { return giftShow; }
  void setGiftShow(bool b) { giftShow = b; }
  int getLevelSelectPageNum() const { return levelSelectPageNum; }
  bool getGiftOrGame() const { return giftOrGame; }
  void setGiftOrGame(bool b) { giftOrGame = b; }
  bool getfreeFuhuo() const { return freeFuhuo; }
  void setfreeFuhuo(bool b) { freeFuhuo = b; }
  int getGameResut() const { return gameResut; }
  void setGameResut(int n) { gameResut = n; }
  int getBuySkillType() const { return buySkillType; }
  void setBuySkillType(int n) { buySkillType = n; }
  void getCurrentGainScoreandStar(int* score, int* stars) const;
  void setCurrentGainScoreandStar(int score, int stars);
  bool getGameWin() const { return gameWin; }
  void setGameWin(bool b) { gameWin = b; }

  /// The player's coins: the cached value, read again from the store while it is 0 or less.
  int GetUserGold();
  /// Stores the coins and returns the value read back from the store.
  int SetUserGold(int gold);
  /// Adds `delta` coins (negative to spend), clamped to the int32 range; returns the new value.
  int AddUserGold(int delta);
  /// The count of booster `booster`, cached after the first read.
  int GetXXSkillNum(int booster);
  /// Stores the count and refreshes the cache from the store.
  void SetXXSkillNum(int booster, int count);
  /// Adds `delta` to the count of a booster, clamped to the int32 range; returns the new count.
  int AddXXSkillNum(int booster, int delta);
  /// Stores the count of a booster together with how many of it are charged for an armed
  /// bubble not fired yet (UserData::GetArmedSkillNum), in one transaction with whatever else the
  /// caller's UserData::Batch holds.
  void SetXXSkillNumArmed(int booster, int count, int armed);
  /// Gives back every booster still marked as charged for an armed bubble: the match that armed
  /// it is gone. Run by the start-up; returns how many were given back.
  int refundArmedBoosters();

  /// The play-area width in points and whether side bars centre it (set by the start-up).
  float designWidth = 720.f;
  bool centerContent = false;
  /// The resolution policy the start-up chose (4 fixed width, 3 fixed height; 0 before).
  int resolutionPolicy = 0;

 private:
  GlobalData() = default;
  void runStartUp();
  void seedFirstRun(int levelFiles, int mapLevels);

  bool giftShow = false;
  int levelSelectPageNum = 0;
  bool giftOrGame = false;
  bool freeFuhuo = false;
  int gameResut = 0;
  int buySkillType = 0;
  int currentGainScore = 0;
  int currentGainStars = 0;
  bool gameWin = false;
  int userGold = -1;
  std::vector<std::pair<int, int>> skillNums;  // (count, booster)
};
