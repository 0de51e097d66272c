/*
 * Writes player data through UserData and checks both what the getters return and what lies in the
 * settings store beneath. Numbers are stored as Base64 of their decimal text, so a read decodes
 * first and then parses digits, falling back to a default when nothing decodes. user() gives the
 * typed view and store() the raw one, which lets tests plant damaged texts that a setter would not
 * write. A relaunch is imitated by destroying the instance and reopening the store.
 */
#include <climits>
#include <string>

#include "Classes/UiConfig.h"
#include "Classes/UserData.h"
#include "DataTestSupport.h"
#include "engine/services/SettingsStore.h"

namespace {

class UserDataTest : public DataTest {
 protected:
  UserData* user() { return UserData::sharedUserData(); }
  engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
};

TEST_F(UserDataTest, AFreshInstallReadsTheDefaults) {
  UserData* u = user();
  EXPECT_EQ(u->GetUnlockLevel(), 1);
  EXPECT_EQ(u->GetUserGold(), 0);
  EXPECT_EQ(u->GetDesignLevelNum(), 0);
  EXPECT_EQ(u->GetLevelScore(3), 0);
  EXPECT_EQ(u->GetLevelStarNum(3), 0);
  EXPECT_EQ(u->GetXXSkillNum(1), 0);
  EXPECT_FALSE(u->GetLevelDataInited());
  EXPECT_TRUE(u->GetIsSoundOn());
  EXPECT_TRUE(u->GetIsMusicOn());
  EXPECT_FALSE(u->getIsAdFree());
  EXPECT_EQ(u->currentLevel, 1);
  EXPECT_FALSE(u->getIsYingdaoEnd());
}

TEST_F(UserDataTest, StoredTextIsBase64OfTheDecimalDigits) {
  // The fill follows from the number of characters, sign included: "0" is one byte and ends in two
  // fills, "42" and "-5" are two bytes with one fill, and "120" is three bytes with none.
  const struct {
    int value;
    const char* stored;
  } cases[] = {{0, "MA=="},         {7, "Nw=="},          {42, "NDI="},
               {120, "MTIw"},       {-5, "LTU="},         {2147483647, "MjE0NzQ4MzY0Nw=="},
               {INT_MIN, "LTIxNDc0ODM2NDg="}};
  for (const auto& c : cases) {
    user()->SetUserGold(c.value);
    EXPECT_EQ(store().getStringForKey("USER_GOLD"), c.stored) << c.value;
    EXPECT_EQ(user()->GetUserGold(), c.value);
  }
}

TEST_F(UserDataTest, EveryEncodedKeyUsesItsName) {
  UserData* u = user();
  // For stars, skills and high scores the number is part of the key, as in LEVEL_STAR_12, so each
  // level or skill has its own record. Renaming a key would orphan what players have already
  // saved.
  u->SetUnlockLevel(4, true);
  u->SetDesignLevelNum(60);
  u->SetLevelStarNum(12, 3);
  u->SetXXSkillNum(2, 9);
  u->SetLevelHighScore(5, 77);
  EXPECT_EQ(UserData::parseStr(store().getStringForKey("UNLOCK_LEVEL")), "4");
  EXPECT_EQ(UserData::parseStr(store().getStringForKey("DESIGN_LEVEL_NUM")), "60");
  EXPECT_EQ(UserData::parseStr(store().getStringForKey("LEVEL_STAR_12")), "3");
  EXPECT_EQ(UserData::parseStr(store().getStringForKey("SKILL_NUM_2")), "9");
  EXPECT_EQ(UserData::parseStr(store().getStringForKey("LEVEL_HIGH_SCORE_5")), "77");
}

TEST_F(UserDataTest, WritesAreFlushedAndSurviveARelaunch) {
  user()->SetUserGold(250);
  user()->SetLevelDataInited(true);
  user()->SetIsSoundOn(false);
  // The instance is dropped and the store reopened before reading, so the values below must come
  // from what was written and not from memory.
  UserData::destroyInstance();
  reopenStore();
  EXPECT_EQ(user()->GetUserGold(), 250);
  EXPECT_TRUE(user()->GetLevelDataInited());
  EXPECT_FALSE(user()->GetIsSoundOn());
  EXPECT_TRUE(store().getBoolForKey("TheGameIsInited"));
}

TEST_F(UserDataTest, EveryStoreOfTheUnlockedLevelSendsItsAnalyticsEvent) {
  // The event goes out with the second argument false as well as true.
  user()->SetUnlockLevel(6, false);
  user()->SetUnlockLevel(7, true);
  EXPECT_EQ(countLogged("onEvent max_unlock_level max_unlock_level=6"), 1);
  EXPECT_EQ(countLogged("onEvent max_unlock_level max_unlock_level=7"), 1);
}

TEST_F(UserDataTest, SetLevelScoreKeepsTheHighScore) {
  user()->SetLevelScore(3, 120);
  EXPECT_EQ(user()->GetLevelHighScore(3), 120);
  // The score itself may fall, here to 0, while the high score stays at 120 until a later score
  // reaches or passes it.
  user()->SetLevelScore(3, 0);
  EXPECT_EQ(user()->GetLevelScore(3), 0);
  EXPECT_EQ(user()->GetLevelHighScore(3), 120);
  user()->SetLevelScore(3, 120);  // not lower: written again
  user()->SetLevelScore(3, 500);
  EXPECT_EQ(user()->GetLevelHighScore(3), 500);
}

TEST(Base64, EncodesWithFill) {
  // The last pair needs bytes above 0x7f taken as unsigned: 0xff 0xfe split into 111111, 111111
  // and 111000, which encode as "/", "/" and "4", plus one fill.
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
               {"\xff\xfe", "//4="}};
  for (const auto& c : cases) {
    EXPECT_EQ(UserData::encryptStr(c.plain), c.encoded) << c.plain;
    EXPECT_EQ(UserData::parseStr(c.encoded), c.plain) << c.encoded;
  }
}

TEST(Base64, DecodesAnyTextSafely) {
  // Decoding keeps the whole bytes gathered before the first character outside the alphabet. A
  // single character carries 6 bits and gives nothing; "MT" before the space carries 12 and gives
  // the one byte "1". The text with a zero byte is built with its length, since a C string would
  // end at that byte.
  const struct {
    std::string text;
    std::string decoded;
  } cases[] = {
      {"0", ""},                  // a short plain default decodes to nothing
      {"1", ""},
      {"MA", "0"},                // no fill needed
      {"MTIw=MTIw", "120"},       // stops at the first "="
      {"MT Iw", "1"},             // stops at a foreign character
      {std::string("M\0TIw", 5), ""},
      {"\x80\xff", ""},
      {"====", ""},
      {"Zm9vYmFy", "foobar"},
  };
  for (const auto& c : cases) EXPECT_EQ(UserData::parseStr(c.text), c.decoded) << c.text;
  std::string longText(100000, 'A');
  // 100000 characters of 6 bits make 600000 bits, or 75000 bytes. They are zero bytes, so the
  // result has to carry its own length.
  EXPECT_EQ(UserData::parseStr(longText).size(), 75000u);
}

TEST_F(UserDataTest, UndecodableOrHugeStoredTextReadsSafely) {
  const struct {
    std::string stored;
    int value;
  } cases[] = {
      {"!!!", 0},                                      // nothing decodes: the default
      {"", 0},                                         // empty: the default
      {UserData::encryptStr("abc"), 0},                // no digits
      {UserData::encryptStr("12abc"), 12},             // leading digits
      {UserData::encryptStr("99999999999999999999"), INT_MAX},
      {UserData::encryptStr("-99999999999999999999"), INT_MIN},
  };
  for (const auto& c : cases) {
    // Written straight to the store, because the setter would encode a proper number and never
    // produce such texts.
    store().setStringForKey("USER_GOLD", c.stored);
    EXPECT_EQ(user()->GetUserGold(), c.value) << c.stored;
  }
  store().setStringForKey("UNLOCK_LEVEL", "%%%");
  // The default belongs to the value, not to the decoder: an undecodable unlocked level reads 1
  // where gold reads 0.
  EXPECT_EQ(user()->GetUnlockLevel(), 1);
}

TEST_F(UserDataTest, ValueByKeyUsesTheDefaultTextWhenAbsent) {
  // "MTIz" decodes to "123" and is used in that form, while "6" is too short to decode to anything
  // and is read as the plain digit.
  EXPECT_EQ(user()->GetValueByKey("NOT_THERE", "MTIz"), 123);  // an encoded default decodes
  EXPECT_EQ(user()->GetValueByKey("NOT_THERE", "6"), 6);
  user()->SetValueByKey("CUSTOM", "31");
  EXPECT_EQ(user()->GetValueByKey("CUSTOM", "0"), 31);
}

TEST_F(UserDataTest, TheAdFreeFlagIsPlain) {
  user()->setIsAdFree(true);
  EXPECT_TRUE(store().getBoolForKey("AD_FREE"));
  EXPECT_TRUE(user()->getIsAdFree());
  // The welcome flag is a separate entry, and turning ad-free on must not set it.
  EXPECT_FALSE(store().getBoolForKey(UserData::kIsAdFreeWelcome));
}

}  // namespace
