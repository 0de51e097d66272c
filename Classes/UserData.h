#pragma once
// The player's progress in the settings store: coins, unlocked level, scores, stars, booster
// counts and switches. Integers are stored as Base64 of their decimal text; every write is
// flushed at once. Also carries the current level and the tutorial-finished flag (not stored).

#include <cstddef>
#include <string>

#include "engine/base/Ref.h"

class UserData : public engine::Ref {
 public:
  /// Keys that screens read or write in the store themselves.
  static constexpr const char* kFirstTimeValue = "FIRST_TIME_VALUE";
  static constexpr const char* kSoundVolumePercent = "SOUND_VOLUME_PERCENT";
  static constexpr const char* kMusicVolumePercent = "MUSIC_VOLUME_PERCENT";
  static constexpr const char* kIsAdFreeWelcome = "IS_ADFREE";
  static constexpr const char* kHaveRate = "HAVE_RATE";
  static constexpr const char* kHaveRateLevel = "HAVE_RATE_LEVEL";  // plain int, default 6
  static constexpr const char* kGameResurrection = "GAME_RESURRECTION";
  static constexpr const char* kCarIndex = "CarIndex";

  /// Groups the writes made while it lives into one committed transaction: a process killed
  /// meanwhile keeps all of them or none (a purchase's count and price, an armed booster's
  /// charge and its marker). Batches nest; the outermost one flushes.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  /// The process-wide facade; created on first call.
  static UserData* sharedUserData();
  static void destroyInstance();
  static bool hasInstance();

  /// The level selected or being played (starts at 1).
  int currentLevel = 1;
  int getCurrentLevel() const { return currentLevel; }
  void setCurrentLevel(int level) { currentLevel = level; }
  /// The running match's tutorial guide has been closed.
  bool getIsYingdaoEnd() const { return isYingdaoEnd; }
  void setIsYingdaoEnd(bool end) { isYingdaoEnd = end; }

  int GetUserGold();
  void SetUserGold(int gold);
  /// Default 1.
  int GetUnlockLevel();
  /// The boolean has no effect. Also sends the analytics event "max_unlock_level".
  void SetUnlockLevel(int level, bool unused);
  int GetDesignLevelNum();
  void SetDesignLevelNum(int count);
  int GetLevelScore(int level);
  /// Stores the score; also raises the high score when the score is not lower than it.
  void SetLevelScore(int level, int score);
  int GetLevelHighScore(int level);
  void SetLevelHighScore(int level, int score);
  int GetLevelStarNum(int level);
  void SetLevelStarNum(int level, int stars);
  int GetXXSkillNum(int booster);
  void SetXXSkillNum(int booster, int count);
  /// Boosters of this number charged for a bubble armed in a match and not fired yet
  /// ("SKILL_ARMED_%d", default 0). The start-up gives them back: a match that ended without
  /// firing them, even by the process being killed, must not keep them.
  int GetArmedSkillNum(int booster);
  void SetArmedSkillNum(int booster, int count);
  /// Gift shots won at the gift box and not yet added to a match ("GIFT_BUBBLE_NUM", default 0).
  int GetGiftBubbleNum();
  void SetGiftBubbleNum(int shots);
  bool GetLevelDataInited();
  void SetLevelDataInited(bool inited);
  /// The background-music switch ("SOUND_ON", default true).
  bool GetIsSoundOn();
  void SetIsSoundOn(bool on);
  /// The sound-effects switch ("MUSIC_ON", default true).
  bool GetIsMusicOn();
  void SetIsMusicOn(bool on);
  bool getIsAdFree();
  void setIsAdFree(bool adFree);

  /// Encodes `text` and stores it under `key`, then flushes.
  void SetValueByKey(const std::string& key, const std::string& text);
  /// The leading integer of the decoded text under `key`; `defaultText` when the key is absent or
  /// decodes to nothing. Never fails: out-of-range values clamp to int32.
  int GetValueByKey(const std::string& key, const std::string& defaultText);

  /// Standard Base64 (with "=" fill) of `length` bytes.
  static std::string encryptStr(const unsigned char* bytes, size_t length);
  static std::string encryptStr(const std::string& text);
  /// Decodes Base64 up to the first "=" or the first character outside the alphabet; any text
  /// is accepted.
  static std::string parseStr(const std::string& text);

 private:
  UserData() = default;
  void setEncodedInt(const std::string& key, int value);
  void setPlainBool(const char* key, bool value);
  /// Flushes the store unless a Batch is open.
  static void commit();
  bool isYingdaoEnd = false;
};
