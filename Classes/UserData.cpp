/*
 * Turns typed progress calls into keyed entries of the settings store. An integer setter runs
 * through setEncodedInt and SetValueByKey, which encode, store and commit; a getter runs back
 * through GetValueByKey, which reads, decodes and parses. Switches are stored as plain booleans.
 * Setters flush through commit unless a Batch is open, and the open batches are counted in
 * g_batchDepth, so values that must change together need one Batch around their setters.
 */
#include "UserData.h"

#include <cstdio>

#include "DataText.h"
#include "OpJni.h"
#include "engine/services/SettingsStore.h"

namespace {
UserData* g_instance = nullptr;
int g_batchDepth = 0;

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Builds the key of a numbered entry: level 7 with "LEVEL_SCORE_%d" gives "LEVEL_SCORE_7".
// Changing a format string orphans the values already saved under it.
std::string levelKey(const char* format, int number) {
  char key[64];
  std::snprintf(key, sizeof key, format, number);
  return key;
}

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

void reportUnlockLevel(int level) {
  OpJni::onEvent("max_unlock_level", "max_unlock_level", level);
}
}  // namespace

UserData* UserData::sharedUserData() {
  if (!g_instance) g_instance = new UserData();
  return g_instance;
}

void UserData::destroyInstance() {
  // Released, not deleted, because the object is reference-counted. The current level and the
  // tutorial flag live only in the object, so the next instance starts again at level 1.
  if (g_instance) g_instance->release();
  g_instance = nullptr;
}

bool UserData::hasInstance() { return g_instance != nullptr; }

std::string UserData::encryptStr(const unsigned char* bytes, size_t length) {
  std::string out;
  out.reserve((length + 2) / 3 * 4);
  size_t i = 0;
  // Three bytes become four characters of six bits each: the text "100" gives the values 12, 19, 0
  // and 48, hence "MTAw".
  for (; i + 2 < length; i += 3) {
    unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes are left over; missing bits count as zero and "=" fills the group. "1"
  // becomes "MQ==" and "10" becomes "MTA=".
  if (i < length) {
    unsigned v = bytes[i] << 16;
    if (i + 1 < length) v |= bytes[i + 1] << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < length ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string UserData::encryptStr(const std::string& text) {
  return encryptStr(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string UserData::parseStr(const std::string& text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (unsigned char c : text) {
    int v = base64Value(c);
    if (v < 0) break;  // "=" or any foreign character ends the data
    // At most six undelivered bits wait here before the next six arrive, so 24 bits are ample. For
    // "MQ==", M and Q give twelve bits; the upper eight are 49, the character "1", and the last
    // four are dropped.
    bits = ((bits << 6) | static_cast<unsigned>(v)) & 0xFFFFFFu;
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

UserData::Batch::Batch() { ++g_batchDepth; }

UserData::Batch::~Batch() {
  // An inner batch only lowers the depth. The flush comes when the outermost one ends, even if
  // nothing was written.
  if (--g_batchDepth == 0) store().flush();
}

void UserData::commit() {
  if (g_batchDepth == 0) store().flush();
}

void UserData::SetValueByKey(const std::string& key, const std::string& text) {
  store().setStringForKey(key, encryptStr(text));
  commit();
}

int UserData::GetValueByKey(const std::string& key, const std::string& defaultText) {
  // The default also passes through the decoder. The getters here give a one-digit default, whose
  // six bits never fill a byte, so the result is empty and the next line restores the default.
  std::string decoded = parseStr(store().getStringForKey(key, defaultText));
  if (decoded.empty()) decoded = defaultText;
  return datatext::leadingInt(decoded);
}

void UserData::setEncodedInt(const std::string& key, int value) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%d", value);
  SetValueByKey(key, digits);
}

void UserData::setPlainBool(const char* key, bool value) {
  store().setBoolForKey(key, value);
  commit();
}

int UserData::GetUserGold() { return GetValueByKey("USER_GOLD", "0"); }
void UserData::SetUserGold(int gold) { setEncodedInt("USER_GOLD", gold); }

int UserData::GetUnlockLevel() { return GetValueByKey("UNLOCK_LEVEL", "1"); }
void UserData::SetUnlockLevel(int level, bool /*unused*/) {
  // The level is stored as given, even when lower than before, and the event goes out on each
  // call. A caller that must not lower it has to compare first.
  setEncodedInt("UNLOCK_LEVEL", level);
  reportUnlockLevel(level);
}

int UserData::GetDesignLevelNum() { return GetValueByKey("DESIGN_LEVEL_NUM", "0"); }
void UserData::SetDesignLevelNum(int count) { setEncodedInt("DESIGN_LEVEL_NUM", count); }

int UserData::GetLevelScore(int level) {
  return GetValueByKey(levelKey("LEVEL_SCORE_%d", level), "0");
}
void UserData::SetLevelScore(int level, int score) {
  setEncodedInt(levelKey("LEVEL_SCORE_%d", level), score);
  // An equal score is written again, a lower one is not: with a high score of 500, 500 is stored
  // and 400 leaves it alone. Without a Batch the two writes are flushed separately.
  if (score >= GetLevelHighScore(level)) SetLevelHighScore(level, score);
}

int UserData::GetLevelHighScore(int level) {
  return GetValueByKey(levelKey("LEVEL_HIGH_SCORE_%d", level), "0");
}
void UserData::SetLevelHighScore(int level, int score) {
  setEncodedInt(levelKey("LEVEL_HIGH_SCORE_%d", level), score);
}

int UserData::GetLevelStarNum(int level) {
  return GetValueByKey(levelKey("LEVEL_STAR_%d", level), "0");
}
void UserData::SetLevelStarNum(int level, int stars) {
  setEncodedInt(levelKey("LEVEL_STAR_%d", level), stars);
}

int UserData::GetXXSkillNum(int booster) {
  return GetValueByKey(levelKey("SKILL_NUM_%d", booster), "0");
}
void UserData::SetXXSkillNum(int booster, int count) {
  setEncodedInt(levelKey("SKILL_NUM_%d", booster), count);
}

int UserData::GetArmedSkillNum(int booster) {
  return GetValueByKey(levelKey("SKILL_ARMED_%d", booster), "0");
}
void UserData::SetArmedSkillNum(int booster, int count) {
  setEncodedInt(levelKey("SKILL_ARMED_%d", booster), count);
}

int UserData::GetGiftBubbleNum() { return GetValueByKey("GIFT_BUBBLE_NUM", "0"); }
void UserData::SetGiftBubbleNum(int shots) { setEncodedInt("GIFT_BUBBLE_NUM", shots); }

bool UserData::GetLevelDataInited() { return store().getBoolForKey("TheGameIsInited", false); }
void UserData::SetLevelDataInited(bool inited) { setPlainBool("TheGameIsInited", inited); }

bool UserData::GetIsSoundOn() { return store().getBoolForKey("SOUND_ON", true); }
void UserData::SetIsSoundOn(bool on) { setPlainBool("SOUND_ON", on); }
bool UserData::GetIsMusicOn() { return store().getBoolForKey("MUSIC_ON", true); }
void UserData::SetIsMusicOn(bool on) { setPlainBool("MUSIC_ON", on); }

bool UserData::getIsAdFree() { return store().getBoolForKey("AD_FREE", false); }
void UserData::setIsAdFree(bool adFree) { setPlainBool("AD_FREE", adFree); }

