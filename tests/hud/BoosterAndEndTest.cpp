// Boosters during play and the end of a real match: the out-of-shots decision, the continuation,
// saving, and leaving the match.

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/LoadLevelLayer.h"
#include "Classes/OpJni.h"
#include "Classes/UiConfig.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/majorScene.h"
#include "Classes/planeData.h"
#include "Classes/planeMapData.h"
#include "HudFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/WidgetLayer.h"

namespace hudtest {
namespace {

class BoosterTest : public HudTest {
 protected:
  // The counts are stored before the match starts so that its HUD shows them. They are numbered
  // from 0 and the slots from 1: slot 1 has two boosters, slot 2 three and slot 3 none.
  void SetUp() override {
    HudTest::SetUp();
    GlobalData::sharedGlobalData()->SetXXSkillNum(0, 2);
    GlobalData::sharedGlobalData()->SetXXSkillNum(1, 3);
    GlobalData::sharedGlobalData()->SetXXSkillNum(2, 0);
    startLevel(4);
    ASSERT_TRUE(waitForLauncher());
  }
  engine::Widget* pic(int slot) {
    return hud()->uiLayer->getWidgetByName("main_skill" + std::to_string(slot) + "_pic");
  }
  /// A finger on the slot's picture, where it is drawn, through the director's input queue.
  void pressSlot(int slot) {
    // The point is worked out anew for press and lift, because the press effect scales the picture
    // in between.
    engine::Director::instance().queueTouchBegan(0, engine::worldCentre(pic(slot)));
    ticks(1);
  }
  void liftFromSlot(int slot) {
    engine::Director::instance().queueTouchEnded(0, engine::worldCentre(pic(slot)));
    ticks(1);
  }
  void tapSlot(int slot) {
    pressSlot(slot);
    liftFromSlot(slot);
  }
  std::string shown(int slot) {
    return hud()->uiLayer->getWidgetAs<engine::DigitLabel>(
        "main_skill" + std::to_string(slot) + "_num")->getString();
  }
};

// Follows the counts through a switch: arming slot 1 takes it from 2 to 1, and arming slot 2 gives
// that one back, 1 to 2, while slot 2 pays, 3 to 2. Both taps change the bubble that is loaded and
// play the sound.
TEST_F(BoosterTest, ArmingPaysSwitchingRefundsAndAShotKeepsTheCounts) {
  tapSlot(1);
  EXPECT_TRUE(hud()->skillArmed1);
  EXPECT_EQ(shown(1), "1");
  EXPECT_TRUE(field()->readyBubble[0]->getIsZhaDan());
  tapSlot(2);
  EXPECT_FALSE(hud()->skillArmed1);
  EXPECT_TRUE(hud()->skillArmed2);
  EXPECT_EQ(shown(1), "2");
  EXPECT_EQ(shown(2), "2");
  EXPECT_TRUE(field()->readyBubble[0]->getIsHuoQiu());
  EXPECT_EQ(soundCount("selectprop"), 2);
  // The shot uses the booster: disarmed, counts stay charged, and so does the store.
  hud()->reduceBubble(1);
  ticks(1);
  EXPECT_FALSE(hud()->skillArmed2);
  EXPECT_EQ(shown(1), "2");
  EXPECT_EQ(shown(2), "2");
  // Number 1 is slot 2: the store holds 3 - 1 = 2, the same as the label.
  EXPECT_EQ(UserData::sharedUserData()->GetXXSkillNum(1), 2);
}

TEST_F(BoosterTest, ARealShotSpendsOneShotAndUsesTheArmedBooster) {
  const int shots = hud()->getLaveBubbleNum();
  tapSlot(1);
  // A shot through the launcher itself, where the test above called reduceBubble directly.
  shootStraightUp();
  EXPECT_EQ(hud()->getLaveBubbleNum(), shots - 1);
  EXPECT_EQ(hud()->shotsLabel->getString(), std::to_string(shots - 1));
  EXPECT_FALSE(hud()->skillArmed1);
  EXPECT_EQ(soundCount("shoot"), 1);
  // Four seconds let the shot land and the field settle; the count must still be 1 then, so
  // nothing hands the spent booster back later.
  ticks(240);
  EXPECT_EQ(shown(1), "1");
  EXPECT_EQ(UserData::sharedUserData()->GetXXSkillNum(0), 1);
}

TEST_F(BoosterTest, TappingAnArmedSlotAgainOnlyPlaysItsSound) {
  tapSlot(1);
  tapSlot(1);
  // The second tap neither charges again, which would show 0, nor refunds, which would show 2. No
  // purchase dialog opens either, since the slot is armed and not empty.
  EXPECT_EQ(shown(1), "1");
  EXPECT_EQ(soundCount("selectprop"), 2);
  EXPECT_EQ(hud()->buyDialog, nullptr);
}

TEST_F(BoosterTest, EmptySlotOpensThePurchaseDialog) {
  tapSlot(3);
  ASSERT_NE(hud()->buyDialog, nullptr);
  EXPECT_EQ(hud()->buyDialog->getName(), GameBubbleLayer::kBuyDialogName);
  // The type is numbered from 0, so slot 3 asks for type 2.
  EXPECT_EQ(GlobalData::sharedGlobalData()->getBuySkillType(), 2);
  EXPECT_FALSE(hud()->skillArmed3);
  EXPECT_EQ(soundCount("selectprop"), 0);
  // Closed without buying.
  hud()->buyDialog->removeFromParent();
  // The message tells the HUD that the dialog has closed, after which its pointer to the removed
  // dialog must be null.
  engine::NotificationCenter::instance().postNotification("buy_close_msg");
  EXPECT_EQ(hud()->buyDialog, nullptr);
}

TEST_F(BoosterTest, SlotsDoNothingWhileTheLauncherCannotShoot) {
  // One condition that blocks the launcher: set(true) brings it about and set(false) takes it
  // back, so that the cases do not add up and each is tested alone.
  struct Case { const char* what; std::function<void(bool)> set; };
  const Case cases[] = {
      {"no shots", [this](bool on) { hud()->ball_number = on ? 0 : 30; }},
      {"goal full", [this](bool on) { hud()->gain_goalnum = on ? hud()->goalNumber : 0; }},
      {"launcher busy", [this](bool on) { field()->launcherBusy = on; }},
      {"field building", [this](bool on) { field()->fieldReady = !on; }},
  };
  for (const Case& c : cases) {
    c.set(true);
    pressSlot(1);
    EXPECT_EQ(pic(1)->getNumberOfRunningActions(), 0) << c.what;  // not even the press effect
    liftFromSlot(1);
    EXPECT_FALSE(hud()->skillArmed1) << c.what;
    c.set(false);
  }
  // No case charged the store: slot 1 still has the two boosters from SetUp.
  EXPECT_EQ(UserData::sharedUserData()->GetXXSkillNum(0), 2);
}

TEST_F(BoosterTest, PressEffectShrinksAndRestoresTheSlot) {
  const float scale = pic(1)->getScale();
  pressSlot(1);
  // The effect is an action and needs a few frames to reach its end size.
  ticks(2);
  EXPECT_FLOAT_EQ(pic(1)->getScale(), scale * 0.8f);
  // A cancelled touch must restore the size just as a lifted finger does, or a slot would stay
  // small when the system takes the touch away.
  engine::Director::instance().queueTouchCancelled(0, engine::worldCentre(pic(1)));
  ticks(3);
  EXPECT_FLOAT_EQ(pic(1)->getScale(), scale);
}

// ---- end of the match ---------------------------------------------------------------------------

class EndTest : public HudTest {
 protected:
  /// Out of shots with the goal still open, as the rules engine finds it.
  void runOutOfShots() {
    // No shot is fired: the count is set and the HUD asked directly, which keeps flying bubbles
    // and the rules engine out of the decision.
    hud()->ball_number = 0;
    hud()->gameOver();
  }
  void setRated(bool rated) {
    engine::SettingsStore::instance().setBoolForKey("HAVE_RATE", rated);
  }
  /// The running scene's only layer (after a replacement at the end of a frame).
  engine::Node* screen() {
    // Looked up on each call, because a scene change takes effect at the end of a frame and would
    // leave an older pointer dangling.
    engine::Scene* s = engine::Director::instance().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren()[0] : nullptr;
  }
  bool onLoadingScreen() { return dynamic_cast<LoadLevelLayer*>(screen()) != nullptr; }
  /// Ticks until the menu shows the level map (child 40); false if it never does.
  bool waitForLevelMap(int maxFrames = 300) {
    for (int i = 0; i < maxFrames; ++i) {
      // The cast gives null while another screen, such as the loading screen, is still on the
      // stage; the loop then simply waits on.
      auto* menu = dynamic_cast<majorScene*>(screen());
      if (menu && menu->getChildByTag(40)) return true;
      ticks(1);
    }
    return false;
  }
};

// Which panel comes up depends on a ready video, on whether the player has rated, on the level (4
// counts as late, 3 as early) and in one case on a random draw. The continuation offer and the
// rating prompt share tag 81111 and are told apart by name; the result has tag 7777.
TEST_F(EndTest, OutOfShotsDecisionTable) {
  struct Case {
    const char* what;
    bool video, rated;
    int level;
    // Takes the draw and says whether it suits the case. The draw matters with a video ready, no
    // rating and a late level: up to 89 gives the offer, from 90 the rating prompt.
    std::function<bool(int)> draw;  // which random draws the case takes
    int tag;
    const char* shown;
  };
  auto any = [](int) { return true; };
  const Case cases[] = {
      {"video, not rated, late, p<=89", true, false, 4, [](int p) { return p <= 89; }, 81111,
       GameBubbleLayer::kContinueOfferName},
      {"video, not rated, late, p>=90", true, false, 4, [](int p) { return p >= 90; }, 81111,
       GameBubbleLayer::kRatePromptName},
      {"video, rated, late", true, true, 4, any, 81111, GameBubbleLayer::kContinueOfferName},
      {"video, rated, early", true, true, 3, any, 81111, GameBubbleLayer::kContinueOfferName},
      {"video, not rated, early", true, false, 3, any, 7777, GameBubbleLayer::kResultDialogName},
      {"no video, not rated, late", false, false, 4, any, 81111, GameBubbleLayer::kRatePromptName},
      {"no video, not rated, early", false, false, 3, any, 7777,
       GameBubbleLayer::kResultDialogName},
      {"no video, rated, late", false, true, 4, any, 7777, GameBubbleLayer::kResultDialogName},
  };
  for (const Case& c : cases) {
    setVideoReady(c.video);
    setRated(c.rated);
    startLevel(c.level);
    // Seeded after the match is built and right before the decision, so that random numbers used
    // in building do not shift the draw that counts.
    seedFor(c.draw);
    runOutOfShots();
    EXPECT_EQ(dialogName(c.tag), c.shown) << c.what;
    // The panel with the other tag must be missing: the decision shows one panel, not two.
    EXPECT_EQ(dialog(c.tag == 7777 ? 81111 : 7777), nullptr) << c.what;
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin()) << c.what;
  }
}

TEST_F(EndTest, TheLastRealShotEndsInTheOutOfShotsPanel) {
  LevelPatch p;
  // With one shot in the level, a single real shot leads to the end. The player has rated, so
  // without a video the table above gives the result panel.
  p.ballNumber = 1;
  writeLevel(4, 4, p);
  setRated(true);
  startLevel(4);
  ASSERT_TRUE(waitForLauncher());
  shootStraightUp();
  EXPECT_EQ(hud()->getLaveBubbleNum(), 0);
  // The rules engine watches until nothing moves, then asks the HUD to end the match.
  for (int i = 0; i < 600 && !dialog(7777); ++i) ticks(1);
  EXPECT_EQ(dialogName(7777), GameBubbleLayer::kResultDialogName);
  EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
}

TEST_F(EndTest, OneOfferPerMatchThenTheResult) {
  setVideoReady(true);
  setRated(true);
  startLevel(4);
  runOutOfShots();
  ASSERT_EQ(dialogName(81111), GameBubbleLayer::kContinueOfferName);
  EXPECT_EQ(engine::SettingsStore::instance().getIntegerForKey("GAME_RESURRECTION"), 1);
  // The rules engine asks again: a dialog is up, nothing more.
  hud()->gameOver();
  // Asking again and making the panel visible again must not put a result on top of the open
  // offer.
  hud()->setAddBubblePannelVisible(true);
  EXPECT_EQ(dialog(7777), nullptr);

  // The video is watched: the bridge finds the HUD; 1 s later five more shots.
  GlobalData::sharedGlobalData()->setfreeFuhuo(true);
  // The reward comes in as it would from the platform. The continuation waits 1 s: after 30 frames
  // the offer is still up, after 70 it is gone and the count has gone from 0 to 5.
  OpJni::coinsReward(0);
  ticks(30);
  EXPECT_NE(dialog(81111), nullptr);
  ticks(40);
  EXPECT_EQ(dialog(81111), nullptr);
  EXPECT_EQ(hud()->getLaveBubbleNum(), 5);
  EXPECT_EQ(hud()->shotsLabel->getString(), "5");
  // Cleared so that the match can end a second time, as it does below.
  EXPECT_FALSE(hud()->used_gameover);
  EXPECT_EQ(soundCount("buy"), 1);

  // The video is still ready and the level the same, yet the second end goes straight to the
  // result, because the match has used its one offer.
  runOutOfShots();
  EXPECT_EQ(dialogName(7777), GameBubbleLayer::kResultDialogName);
  EXPECT_EQ(dialog(81111), nullptr);
}

TEST_F(EndTest, ContinuationWithoutAnOfferAddsNothing) {
  startLevel(4);
  const int shots = hud()->getLaveBubbleNum();
  // Called without an offer having been made, as a stray callback would do; it must not hand out
  // shots.
  hud()->GameResurrection(nullptr);
  EXPECT_EQ(hud()->getLaveBubbleNum(), shots);
}

TEST_F(EndTest, ShotsLeftAndGoalOpenEndsNothing) {
  startLevel(4);
  hud()->gameOver();
  EXPECT_EQ(dialog(7777), nullptr);
  EXPECT_EQ(dialog(81111), nullptr);
  // The flag is set although nothing ended, so it tells that gameOver has run, not that the match
  // is over.
  EXPECT_TRUE(hud()->used_gameover);
}

TEST_F(EndTest, FlyersStillInTheAirAskForThePanelAgainOnArrival) {
  setRated(true);
  startLevel(4);
  GameBubbleLayer* h = hud();
  // Two goal pieces are counted as gained but have not arrived. The first arrival leaves one in
  // the air and the flag set; the second clears it. Two do not meet the goal, so the match is
  // still not won.
  h->_gain_goalnum = 2;
  h->sign_gain_goal = 2;
  runOutOfShots();
  EXPECT_TRUE(h->used_gameover_but_goalarm_fly);
  EXPECT_EQ(dialogName(7777), GameBubbleLayer::kResultDialogName);
  h->addGainGoalNumber(1);
  EXPECT_TRUE(h->used_gameover_but_goalarm_fly);
  h->addGainGoalNumber(1);
  EXPECT_FALSE(h->used_gameover_but_goalarm_fly);
  EXPECT_FALSE(h->game_win);
}

TEST_F(EndTest, ATileGoalMetByTheRecountIsWonAfterTheFinale) {
  // Tiles freed by bubbles falling away raise neither removal counter, only the recount.
  startLevel(3);
  GameBubbleLayer* h = hud();
  ASSERT_EQ(h->goalType, 0);
  // Both removal counters are zeroed, so the goal can be met by the recount in addGainGoalNumber
  // alone.
  h->_gain_goalnum = 0;
  h->sign_gain_goal = 0;
  // Exactly the first star's limit, which is enough for one star and so for a win.
  h->score = h->star1Score;
  h->addGainGoalNumber(h->goalNumber);
  ASSERT_TRUE(h->game_win);
  h->ball_number = 0;  // the finale has thrown every shot left
  h->gameOver();
  EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
  EXPECT_EQ(dialog(81111), nullptr);  // no continuation offer for a met goal
  EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(3), 1);
}

TEST_F(EndTest, GoalReachedBelowTheFirstStarSavesNothing) {
  startLevel(4);
  GameBubbleLayer* h = hud();
  // With both counters at the goal the first gameOver starts the finale and shows no panel; the
  // second call ends the match. One point under the first star then makes it a loss, and neither
  // score, stars nor unlock are written.
  h->_gain_goalnum = h->goalNumber;
  h->sign_gain_goal = h->goalNumber;
  h->score = h->star1Score - 1;
  h->gameOver();  // the flyers cover the goal: the finale starts
  EXPECT_TRUE(h->use_complate);
  EXPECT_TRUE(h->gameEnding);
  EXPECT_EQ(dialog(7777), nullptr);
  h->gameOver();  // the finale is over
  EXPECT_EQ(dialogName(7777), GameBubbleLayer::kResultDialogName);
  EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
  UserData* u = UserData::sharedUserData();
  EXPECT_EQ(u->GetLevelScore(4), 0);
  EXPECT_EQ(u->GetLevelStarNum(4), 0);
  EXPECT_EQ(u->GetUnlockLevel(), 1);
  // Started at -1 so that the 0 stars read below must have been written by the call.
  int score = -1, stars = -1;
  GlobalData::sharedGlobalData()->getCurrentGainScoreandStar(&score, &stars);
  EXPECT_EQ(score, h->star1Score - 1);
  EXPECT_EQ(stars, 0);
}

// The last level the match can lead to: the shipped level files, which the configuration's
// "levelCount" is made to count as well (the HUD fixture's configuration is an older one).
int lastLevel() {
  UiConfig* config = UiConfig::getInstance();
  const int mapLevels =
      static_cast<int>(planeMapData::ShareLevelMapData()->GetUserLevelData().size());
  // The smaller of the two counts wins, so a level needs both a file and a place on the map.
  // Calling this also changes the shared configuration, which the tests rely on.
  config->levelCount = std::min(config->getMaxConfigLevel("Level/Level_%d.json"), mapLevels);
  return config->levelCount;
}

TEST_F(EndTest, WinningTheHighestUnlockedLevelUnlocksTheNextOnlyWhenItsFileExists) {
  struct Case { int level; int unlockedAfter; };
  // From level 4 the unlock moves on to 5; from the last level there is nothing to move to and it
  // stays.
  for (const Case& c : {Case{4, 5}, Case{lastLevel(), lastLevel()}}) {
    UserData* u = UserData::sharedUserData();
    // The level played is made the highest unlocked one, as winning a lower one unlocks nothing.
    u->SetUnlockLevel(c.level, true);
    startLevel(c.level);
    GameBubbleLayer* h = hud();
    // Just this counter is set and _gain_goalnum is left alone, so a single gameOver ends the
    // match with no finale in between.
    h->sign_gain_goal = h->goalNumber;
    h->score = h->star2Score;
    h->gameOver();
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin()) << c.level;
    EXPECT_EQ(u->GetLevelScore(c.level), h->star2Score) << c.level;
    EXPECT_EQ(u->GetLevelStarNum(c.level), 2) << c.level;
    EXPECT_EQ(u->GetUnlockLevel(), c.unlockedAfter) << c.level;
  }
}

// Score, best score, stars and the unlock are one transaction: a process killed after the
// result frame has all of them, and one killed within it none (never the score without the
// unlock). The store counts its commits.
TEST_F(EndTest, AWonResultIsStoredInOneCommit) {
  UserData* u = UserData::sharedUserData();
  u->SetUnlockLevel(4, true);
  startLevel(4);
  GameBubbleLayer* h = hud();
  h->sign_gain_goal = h->goalNumber;
  h->score = h->star2Score;
  engine::SettingsStore& store = engine::SettingsStore::instance();
  // Read after the match has started, so that commits made while starting are not counted.
  const long long before = store.commits();
  h->gameOver();
  ASSERT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
  EXPECT_EQ(store.commits() - before, 1);
  // Closing and reopening makes the checks below read the file, not values held in memory.
  store.close();
  ASSERT_TRUE(store.open(dir.file("store/settings.db")));
  EXPECT_EQ(u->GetLevelScore(4), h->star2Score);
  EXPECT_EQ(u->GetLevelHighScore(4), h->star2Score);
  EXPECT_EQ(u->GetLevelStarNum(4), 2);
  EXPECT_EQ(u->GetUnlockLevel(), 5);
}

TEST_F(EndTest, ABetterEarlierResultIsKeptAndALowerLevelUnlocksNothing) {
  UserData* u = UserData::sharedUserData();
  // Level 4 would unlock 5, but 6 is already open, and the unlock must not go back.
  u->SetUnlockLevel(6, true);
  u->SetLevelScore(4, 99999);
  u->SetLevelStarNum(4, 3);
  startLevel(4);
  hud()->score = hud()->star1Score;
  // Saves directly with one star, against three stars and a far higher score already stored.
  hud()->saveData(1);
  EXPECT_EQ(u->GetLevelScore(4), 99999);
  EXPECT_EQ(u->GetLevelStarNum(4), 3);
  EXPECT_EQ(u->GetUnlockLevel(), 6);
}

// Two programs on one profile: the other one stored a better result after this one had read
// the store. Winning here with less must not write over it from the stale copy.
TEST_F(EndTest, ABetterResultAnotherProgramStoredMeanwhileIsKept) {
  UserData* u = UserData::sharedUserData();
  u->SetUnlockLevel(4, true);
  startLevel(4);
  sqlite3* other = nullptr;
  // A second connection to the file that the store has open plays the other program.
  ASSERT_EQ(sqlite3_open(dir.file("store/settings.db").c_str(), &other), SQLITE_OK);
  for (const auto& [key, value] : {std::pair<const char*, const char*>{"LEVEL_SCORE_4", "28545"},
                                   {"LEVEL_STAR_4", "3"}, {"UNLOCK_LEVEL", "9"}}) {
    // The values go in encrypted, in the form UserData reads back; plain numbers would not be
    // understood.
    const std::string sql = std::string("INSERT OR REPLACE INTO settings VALUES ('") + key +
                            "', 's', '" + UserData::encryptStr(value) + "')";
    ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << key;
  }
  // Closed before the match ends, so that this connection cannot hold a lock against the store's
  // own commit.
  sqlite3_close(other);

  GameBubbleLayer* h = hud();
  h->sign_gain_goal = h->goalNumber;
  h->score = h->star1Score;
  // The test holds only if the result won here is the lower one.
  ASSERT_LT(h->score, 28545);
  h->gameOver();
  ASSERT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
  EXPECT_EQ(u->GetLevelScore(4), 28545);
  EXPECT_EQ(u->GetLevelStarNum(4), 3);
  // Winning level 4 alone would lead to 5; the other program's 9 has to survive.
  EXPECT_EQ(u->GetUnlockLevel(), 9);
  // The first checks cover what the program sees, these cover what the file holds after the
  // commit.
  engine::SettingsStore::instance().close();
  ASSERT_TRUE(engine::SettingsStore::instance().open(dir.file("store/settings.db")));
  EXPECT_EQ(u->GetLevelScore(4), 28545);
  EXPECT_EQ(u->GetUnlockLevel(), 9);
}

TEST_F(EndTest, FinishedLevelAtTheRatingThresholdShowsTheRatingPrompt) {
  // Both levels are won with one star; 5 lies just below the threshold and shows the plain result,
  // 6 lies on it and shows the rating prompt.
  for (int level : {5, 6}) {
    startLevel(level);
    hud()->sign_gain_goal = hud()->goalNumber;
    hud()->score = hud()->star1Score;
    hud()->gameOver();
    EXPECT_EQ(dialogName(level < 6 ? 7777 : 81111),
              level < 6 ? GameBubbleLayer::kResultDialogName : GameBubbleLayer::kRatePromptName);
  }
}

TEST_F(EndTest, NextLevelFromTheLastListedLevelGoesToTheMenu) {
  // Level 11 is made the last one listed. The current level still moves on to 12, but the menu
  // opens at once instead of the loading screen.
  UiConfig::getInstance()->levelCount = 11;
  startLevel(11);
  engine::NotificationCenter::instance().postNotification("result_next_msg");
  ticks(1);
  EXPECT_NE(dynamic_cast<majorScene*>(screen()), nullptr);
  EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), 12);
  EXPECT_TRUE(waitForLevelMap());
}

TEST_F(EndTest, NextLevelGoesThroughTheLoadingScreen) {
  startLevel(4);
  engine::NotificationCenter::instance().postNotification("result_next_msg");
  ticks(1);
  EXPECT_TRUE(onLoadingScreen());
  EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), 5);
  // False sends the loading screen on to a match; the menu tests below expect true.
  EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftOrGame());
  // After the loading screen, the match of the next level.
  ticks(150);
  ASSERT_NE(hud(), nullptr);
  // The HUD's goal must be that of the level just loaded, not one left over from level 4.
  EXPECT_EQ(hud()->goalNumber, planeData::getInstance()->Number);
  EXPECT_EQ(planeData::getInstance()->Key, "cat");  // level 5's goal
}

TEST_F(EndTest, LastLevelFileStaysOnItsLevel) {
  const int last = lastLevel();
  startLevel(last);
  hud()->goToNextLevel(nullptr);
  // Checked right after the call: with no further level the current one stays, and the loading
  // screen leads back to it.
  EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), last);
  ticks(1);
  EXPECT_TRUE(onLoadingScreen());
}

TEST_F(EndTest, ReplayOffersTheGiftAfterLevelFiveWhenAnAdvertIsThere) {
  struct Case { int level; bool advert; bool gift; };
  // The gift needs a level above 5 and an advert. The second case lacks the level and the third
  // the advert, so neither condition suffices alone.
  for (const Case& c : {Case{6, true, true}, Case{5, true, false}, Case{6, false, false}}) {
    setGiftAdAvailable(c.advert);
    startLevel(c.level);
    engine::NotificationCenter::instance().postNotification("pause_replay_msg");
    ticks(1);
    EXPECT_TRUE(onLoadingScreen());
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftShow(), c.gift) << c.level;
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftOrGame(), c.gift) << c.level;
  }
}

TEST_F(EndTest, MenuFromTheResultEndsOnTheLevelMap) {
  startLevel(4);
  engine::NotificationCenter::instance().postNotification("result_menu_msg");
  ticks(1);
  EXPECT_TRUE(onLoadingScreen());
  // Covers the loading screen's own time; the wait after it allows for the menu to build its map.
  ticks(130);
  EXPECT_TRUE(waitForLevelMap());
}

TEST_F(EndTest, MenuFromPauseOrResultGoesToTheMapThroughTheLoadingScreen) {
  for (const char* msg : {"pause_menu_msg", "result_menu_msg"}) {
    // Reset on each pass, so that the true below comes from this message and not from the one
    // before.
    GlobalData::sharedGlobalData()->setGiftOrGame(false);
    startLevel(4);
    engine::NotificationCenter::instance().postNotification(msg);
    ticks(1);
    EXPECT_TRUE(onLoadingScreen()) << msg;
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getGiftOrGame()) << msg;
  }
}

}  // namespace
}  // namespace hudtest
