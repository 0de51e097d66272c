// What the player owns survives every way a match or a screen can end: gift shots are spent by
// one match, an armed booster that was never fired comes back, the music switch stays the
// player's, a watched video's coins arrive once, and a match shows one result dialog. Played
// through touches on the real screens, with the real store, killed and relaunched where the
// fault needs it.

#include <cstdlib>

#include "DialogFixture.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/Giftbox.h"
#include "Classes/GlobalData.h"
#include "Classes/LoadLevelLayer.h"
#include "Classes/OpJni.h"
#include "Classes/ResultGameLayer.h"
#include "Classes/SoundControl.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/getFreeCoinLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/WidgetLayer.h"

namespace dialogtest {
namespace {

constexpr int kLevel = 4;
constexpr int kLevelShots = 30;  // level 4's "BallNumber"

engine::Scene* runningScene() { return engine::Director::instance().getRunningScene(); }

UserData* user() { return UserData::sharedUserData(); }

// Boosters of number b charged for an armed bubble that was never fired, as stored.
int storedArmed(int b) { return user()->GetValueByKey("SKILL_ARMED_" + std::to_string(b), "0"); }

// Result dialogs of the running match, wherever they were put (the continue offer puts its
// own on the scene).
int resultDialogs(GameBubbleLayer* hud) {
  int n = 0;
  for (engine::Node* parent : {static_cast<engine::Node*>(hud), static_cast<engine::Node*>(runningScene())})
    for (engine::Node* child : parent->getChildren())
      if (dynamic_cast<ResultGameLayer*>(child)) ++n;
  return n;
}

class KeptTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Giftbox::resetDraws();
    GlobalData::sharedGlobalData()->SetXXSkillNum(0, 2);
    GlobalData::sharedGlobalData()->SetXXSkillNum(1, 3);
  }
  /// Ticks until a match is on stage with its launcher ready.
  bool waitForMatch(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !hud(); ++i) ticks(1);
    return hud() && waitForLauncher();
  }
  /// The gift box on a stand-in map, its chest opened by a touch: the gift drawn.
  int drawGift(Giftbox** shown = nullptr) {
    startMenu();
    Giftbox* box = Giftbox::create();
    runningScene()->addChild(box, Giftbox::kZOrder, Giftbox::kTag);
    ticks(1);
    tap({360.f, box->getChestRow()});
    if (shown) *shown = box;
    return GlobalData::sharedGlobalData()->getGiftBubbleNum();
  }
  /// Arms slot 1's booster (a bomb) by tapping its picture.
  void armBomb() {
    tapHud("main_skill1_pic");
    ASSERT_TRUE(hud()->skillArmed1);
  }
};

// ---- gift shots ---------------------------------------------------------------------------------

TEST_F(KeptTest, AGiftIsSpentByTheNextMatchAloneAndAReplayStartsWithout) {
  user()->setCurrentLevel(kLevel);
  srand48(3);
  Giftbox* box = nullptr;
  const int gift = drawGift(&box);
  ASSERT_GT(gift, 0);
  tapWidget(widgetIn(box, "btn_ADplay"));
  ASSERT_TRUE(waitForMatch());
  EXPECT_EQ(hud()->getLaveBubbleNum(), kLevelShots + gift);

  engine::Node* pause = pauseByBackKey();
  ASSERT_NE(pause, nullptr);
  tapWidget(widgetIn(pause, "btn_restart"));
  ticks(1);
  ASSERT_TRUE(waitForMatch());
  EXPECT_EQ(hud()->getLaveBubbleNum(), kLevelShots);
  EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
}

TEST_F(KeptTest, AGiftWonAndNotYetPlayedSurvivesAKill) {
  srand48(3);
  int gift = 0;
  ASSERT_TRUE(killedAfter([&] { drawGift(); }));
  relaunch();
  gift = GlobalData::sharedGlobalData()->getGiftBubbleNum();
  EXPECT_GT(gift, 0);
  startMatch(kLevel);
  EXPECT_EQ(hud()->getLaveBubbleNum(), kLevelShots + gift);
  // Spent in the store as the match starts: a kill now does not give it again.
  relaunch();
  EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
}

// ---- armed boosters -----------------------------------------------------------------------------

TEST_F(KeptTest, AnArmedBoosterLeftUnfiredComesBackWhicheverWayTheMatchIsLeft) {
  for (const char* button : {"btn_menu", "btn_restart"}) {
    startMatch(kLevel);
    armBomb();
    EXPECT_EQ(user()->GetXXSkillNum(0), 1) << button;  // paid when armed
    engine::Node* pause = pauseByBackKey();
    ASSERT_NE(pause, nullptr) << button;
    tapWidget(widgetIn(pause, button));
    ticks(2);
    EXPECT_EQ(user()->GetXXSkillNum(0), 2) << button;
    EXPECT_EQ(storedArmed(0), 0) << button;
  }
}

TEST_F(KeptTest, AnArmedBoosterComesBackWhenFlyingGoalMarkersStartTheFinale) {
  hudtest::LevelPatch one;
  one.goalNumber = 1;
  writeLevel(kLevel, kLevel, one);
  startMatch(kLevel);
  armBomb();
  popBubble(fieldBubble(hud()->goalArmName));  // its marker flies to the goal counter
  for (int i = 0; i < 600 && !hud()->gameEnding; ++i) ticks(1);
  ASSERT_TRUE(hud()->gameEnding);
  EXPECT_FALSE(hud()->skillArmed1);
  EXPECT_EQ(user()->GetXXSkillNum(0), 2);
  EXPECT_EQ(storedArmed(0), 0);
}

TEST_F(KeptTest, AKillWhileArmedGivesTheBoosterBackOnceAndAFiredOneStaysSpent) {
  struct Case {
    const char* what;
    bool fire;
    int after;
  };
  for (const Case& c : {Case{"armed, killed", false, 2}, Case{"armed, fired, killed", true, 1}}) {
    GlobalData::sharedGlobalData()->SetXXSkillNum(0, 2);
    startMatch(kLevel);
    ASSERT_TRUE(killedAfter([&] {
      armBomb();
      if (c.fire) shootStraightUp();
    })) << c.what;
    relaunch();
    EXPECT_EQ(user()->GetXXSkillNum(0), c.after) << c.what;
    EXPECT_EQ(storedArmed(0), 0) << c.what;
    relaunch();  // a second launch gives nothing more
    EXPECT_EQ(user()->GetXXSkillNum(0), c.after) << c.what;
  }
}

// ---- the music switch ---------------------------------------------------------------------------

TEST_F(KeptTest, TheResultDialogSilencesTheMusicButAKillKeepsTheSwitchOn) {
  engine::SettingsStore::instance().setBoolForKey("HAVE_RATE", true);
  startMatch(kLevel);
  ASSERT_TRUE(killedAfter([&] {
    hud()->ball_number = 0;
    hud()->gameOver();  // out of shots, no video, rated: the result dialog
    if (!hud()->getChildByTag(GameBubbleLayer::kResultDialogTag)) _exit(4);
  }));
  relaunch();
  EXPECT_TRUE(user()->GetIsSoundOn());
}

// ---- video rewards ------------------------------------------------------------------------------

TEST_F(KeptTest, AVideoRewardIsCreditedOnceAsItArrivesWhateverScreenIsUp) {
  GlobalData::sharedGlobalData()->SetUserGold(100);
  user()->setCurrentLevel(kLevel);
  engine::Director::instance().runWithScene(LoadLevelLayer::scene());
  ticks(1);
  // Two rewards within half a second, while the loading screen leads into the match.
  Java_com_vantrelle_MainActivity_coinsReward(nullptr, nullptr, 50);
  ticks(1);
  EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 150);
  Java_com_vantrelle_MainActivity_coinsReward(nullptr, nullptr, 1000);
  ticks(1);
  EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 1150);
  ASSERT_TRUE(waitForMatch());
  tickSeconds(5.f);
  EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 1150);
  relaunch();
  EXPECT_EQ(user()->GetUserGold(), 1150);
}

TEST_F(KeptTest, EachRewardScreenShowsItsOwnAmount) {
  startMenu();
  OpJni::coinsReward(50);
  OpJni::coinsReward(1000);
  tickSeconds(0.6f);
  std::vector<std::string> shown;
  for (engine::Node* c : runningScene()->getChildren())
    if (auto* r = dynamic_cast<getFreeCoinLayer*>(c))
      if (r->getRewardLabel()) shown.push_back(r->getRewardLabel()->getString());
  EXPECT_EQ(shown, (std::vector<std::string>{":50", ":1000"}));
}

// ---- one result dialog --------------------------------------------------------------------------

TEST_F(KeptTest, MarkersLandingAfterTheOfferClosedOpenNoSecondResultDialog) {
  setVideoReady(true);
  engine::SettingsStore::instance().setBoolForKey("HAVE_RATE", true);
  startMatch(kLevel);
  GameBubbleLayer* h = hud();
  popBubble(fieldBubble(h->goalArmName));
  popBubble(fieldBubble(h->goalArmName, 1));
  for (int i = 0; i < 60 && h->_gain_goalnum < 2; ++i) ticks(1);
  ASSERT_EQ(h->_gain_goalnum, 2);
  ASSERT_EQ(h->gain_goalnum, 0);
  h->ball_number = 0;
  h->gameOver();
  engine::Node* offer = h->getChildByTag(GameBubbleLayer::kOfferDialogTag);
  ASSERT_NE(offer, nullptr);
  tapWidget(widgetIn(offer, "btn_close"));
  EXPECT_EQ(resultDialogs(h), 1);
  tickSeconds(4.f);  // the markers land
  EXPECT_EQ(h->gain_goalnum, 2);
  EXPECT_EQ(resultDialogs(h), 1);
  EXPECT_TRUE(user()->GetIsSoundOn());
}

}  // namespace
}  // namespace dialogtest
