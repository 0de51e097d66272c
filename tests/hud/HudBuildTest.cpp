// The HUD of a real match: its widgets, the shot counter and its look, the back key and the
// buttons.

#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/UiConfig.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "HudFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

namespace hudtest {
namespace {

// Starts real matches and checks the HUD that comes out of them through its widgets, fields,
// sounds and dialogs. Stored data and patched levels are put in place before startLevel, and the
// test then acts on hud() and reads back the result. Taps go straight to a widget's touch handler,
// so they do not depend on where it sits on the screen.
class HudBuildTest : public HudTest {
 protected:
  engine::Widget* widget(const char* name) { return hud()->uiLayer->getWidgetByName(name); }
  std::string digits(const char* name) {
    auto* d = dynamic_cast<engine::DigitLabel*>(widget(name));
    return d ? d->getString() : "<none>";
  }
  void touch(engine::Widget* w, engine::TouchEventType type) {
    // The widget's own listener, as the widget layer calls it.
    w->handleTouch(type, w->convertToWorldSpace(engine::Vec2(1.f, 1.f)));
  }
  // Both halves go out with no frame between them. The name must exist, because touch uses the
  // pointer unchecked.
  void tapWidget(const char* name) {
    touch(widget(name), engine::TouchEventType::Began);
    touch(widget(name), engine::TouchEventType::Ended);
  }
};

// 20 from the patched level plus 2 gifts gives 22. Both are set before startLevel, which builds
// the scene.
TEST_F(HudBuildTest, ShotsAreTheLevelsBudgetPlusTheGiftBubbles) {
  LevelPatch patch;
  patch.ballNumber = 20;
  writeLevel(4, 4, patch);
  GlobalData::sharedGlobalData()->setGiftBubbleNum(2);
  startLevel(4);
  ASSERT_NE(hud(), nullptr);
  EXPECT_EQ(hud()->getTag(), GameBubbleLayer::kTag);
  EXPECT_EQ(hud()->getLaveBubbleNum(), 22);
  EXPECT_EQ(hud()->shotsLabel->getString(), "22");
  EXPECT_EQ(hud()->shotsLabel->getParent(), hud()->playfield);
  EXPECT_EQ(hud()->shotsLabel->getPosition(), hud()->playfield->getReadyPos(10));
}

TEST_F(HudBuildTest, WidgetsShowLevelGoalScoreAndTagsOfTheButtons) {
  startLevel(4);
  EXPECT_EQ(digits("AtlasLabel_num"), "0:12");
  EXPECT_EQ(digits("main_score"), "0");
  auto* level = dynamic_cast<engine::Text*>(widget("main_level_l"));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getText(), "LV.4");
  EXPECT_EQ(widget("main_pause_bt")->getTag(), 2061);
  EXPECT_EQ(widget("main_skill1_bt")->getTag(), 2062);
  EXPECT_EQ(widget("main_skill3_bt")->getTag(), 2064);
  EXPECT_EQ(widget("main_skill1_pic")->getTag(), 2067);
  EXPECT_EQ(widget("main_skill3_pic")->getTag(), 2069);
  EXPECT_FALSE(widget("main_star1_2")->isVisible());
  EXPECT_EQ(hud()->getUpPannelSize(), engine::Size(720, 150));
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::SettingsStore::instance().getIntegerForKey("GAME_RESURRECTION", -1), 0);
}

// Booster index n belongs to the widgets numbered n + 1, so the count of -3 at index 2 is looked
// for in slot 3.
TEST_F(HudBuildTest, SlotsShowCountsOrTheBuyButtonAndNegativeCountsAsZero) {
  GlobalData::sharedGlobalData()->SetXXSkillNum(0, 2);
  GlobalData::sharedGlobalData()->SetXXSkillNum(1, 0);
  GlobalData::sharedGlobalData()->SetXXSkillNum(2, -3);
  startLevel(4);
  EXPECT_EQ(digits("main_skill1_num"), "2");
  EXPECT_TRUE(widget("main_skill1num_pic")->isVisible());
  EXPECT_FALSE(widget("main_skill1_bt")->isVisible());
  for (const char* n : {"main_skill2_num", "main_skill3_num"}) EXPECT_FALSE(widget(n)->isVisible());
  // The hidden label is read as well, to show that -3 became 0 and was not merely kept out of
  // sight.
  EXPECT_EQ(digits("main_skill3_num"), "0");
  EXPECT_TRUE(widget("main_skill3_bt")->isVisible());
  EXPECT_TRUE(widget("main_skill3_bt")->isEnabled());
  EXPECT_FALSE(widget("main_skill2num_pic")->isVisible());
}

TEST_F(HudBuildTest, ShotCounterTakesTheLookOfTheFirstEntryAboveTheCount) {
  // Content entries: num 4 (red, 1.2), num 9 (yellow, 1.05), num 100000 (white, 1.0).
  startLevel(4);
  GameBubbleLayer* h = hud();
  struct Case { int before; int shots; uint8_t green; float scale; };
  // Green alone tells the three looks apart: 3 is below 4 and takes the first entry, 7 passes 4
  // and stops at 9, 12 passes both and lands on the last.
  for (const Case& c : {Case{10, 3, 80, 1.2f}, Case{10, 7, 210, 1.05f}, Case{10, 12, 255, 1.f}}) {
    // One more than wanted, so that the shot itself brings the count to c.shots and refreshes the
    // label.
    h->ball_number = c.shots + 1;
    h->reduceBubble(1);
    EXPECT_EQ(h->shotsLabel->getString(), std::to_string(c.shots));
    EXPECT_EQ(h->shotsLabel->getColor().g, c.green) << c.shots;
    EXPECT_FLOAT_EQ(h->shotsLabel->getScaleX(), c.scale) << c.shots;
  }
  EXPECT_EQ(soundCount("shoot"), 3);
}

TEST_F(HudBuildTest, EmptyColourListKeepsTheLastLook) {
  startLevel(4);
  hud()->ball_number = 4;
  hud()->reduceBubble(1);
  // Emptied after a count of 3 has picked red: the next shot still moves the number to 2, but
  // green stays at 80.
  UiConfig::getInstance()->lavebubblecolor.clear();
  hud()->reduceBubble(1);
  EXPECT_EQ(hud()->shotsLabel->getString(), "2");
  EXPECT_EQ(hud()->shotsLabel->getColor().g, 80);
}

TEST_F(HudBuildTest, EveryShotTellsTheTutorial) {
  startLevel(4);
  int told = 0;
  engine::NotificationCenter::instance().addObserver(&told, "shoot_the_first_bubble",
                                                     [&told](engine::Ref*) { ++told; });
  hud()->reduceBubble(1);
  // A shot that costs nothing is announced too, yet leaves the count alone: 30 - 1 - 0 = 29.
  hud()->reduceBubble(0);
  EXPECT_EQ(told, 2);
  EXPECT_EQ(hud()->getLaveBubbleNum(), 29);
  // The observer holds a reference to told, so it has to go before told leaves scope.
  engine::NotificationCenter::instance().removeAllObservers(&told);
}

TEST_F(HudBuildTest, PauseButtonOpensThePauseDialog) {
  startLevel(4);
  tapWidget("main_pause_bt");
  ASSERT_NE(hud()->pauseDialog, nullptr);
  EXPECT_EQ(hud()->pauseDialog->getName(), GameBubbleLayer::kPauseDialogName);
  EXPECT_EQ(hud()->pauseDialog->getZOrder(), 21);
  EXPECT_EQ(soundCount("btn"), 1);
}

TEST_F(HudBuildTest, ButtonsDoNothingWithoutShotsOrOnceTheGoalIsFull) {
  startLevel(4);
  hud()->ball_number = 0;
  tapWidget("main_pause_bt");
  tapWidget("main_skill1_bt");
  // Shots are given back so that the full goal is the one condition left to hold the buttons.
  hud()->ball_number = 5;
  hud()->gain_goalnum = hud()->goalNumber;
  tapWidget("main_pause_bt");
  EXPECT_EQ(hud()->pauseDialog, nullptr);
  EXPECT_EQ(hud()->buyDialog, nullptr);
  EXPECT_EQ(soundCount("btn"), 0);
  // The back key still pauses.
  hud()->keyBackClicked();
  EXPECT_NE(hud()->pauseDialog, nullptr);
}

TEST_F(HudBuildTest, BuyButtonOpensThePurchaseDialogForItsBooster) {
  GlobalData::sharedGlobalData()->SetXXSkillNum(1, 0);
  startLevel(4);
  tapWidget("main_skill2_bt");
  ASSERT_NE(hud()->buyDialog, nullptr);
  EXPECT_EQ(hud()->buyDialog->getZOrder(), 20);
  // The booster is recorded counting from 0, so the second button gives 1.
  EXPECT_EQ(GlobalData::sharedGlobalData()->getBuySkillType(), 1);
  EXPECT_EQ(soundCount("btn"), 2);
  // A purchase is reported: the HUD forgets the dialog and shows the new count.
  GlobalData::sharedGlobalData()->SetXXSkillNum(1, 3);
  hud()->buyDialog->removeFromParent();
  engine::NotificationCenter::instance().postNotification("buy_xn_nnn_msg");
  EXPECT_EQ(hud()->buyDialog, nullptr);
  EXPECT_EQ(digits("main_skill2_num"), "3");
}

// Each obstacle is set up alone and cleared before the next, so a missing pause dialog can be put
// down to that one. Plain nodes with the right tags serve as dialogs, because the key goes by the
// tag.
TEST_F(HudBuildTest, BackKeyIsIgnoredUnderDialogsDuringTheTutorialAndTheFinale) {
  startLevel(4);
  GameBubbleLayer* h = hud();
  engine::Node* result = engine::Node::create();
  h->addChild(result, 34, GameBubbleLayer::kResultDialogTag);
  h->keyBackClicked();
  EXPECT_EQ(h->pauseDialog, nullptr) << "result dialog";
  result->removeFromParent();

  engine::Node* offer = engine::Node::create();
  h->addChild(offer, 34, GameBubbleLayer::kOfferDialogTag);
  h->keyBackClicked();
  EXPECT_EQ(h->pauseDialog, nullptr) << "offer";
  offer->removeFromParent();

  h->gameEnding = true;
  h->keyBackClicked();
  EXPECT_EQ(h->pauseDialog, nullptr) << "finale";
  h->gameEnding = false;

  // An open purchase dialog gives way to the pause dialog.
  h->addBuyUi(0);
  engine::Node* buy = h->buyDialog;
  h->keyBackClicked();
  EXPECT_EQ(h->buyDialog, nullptr);
  EXPECT_EQ(buy->getParent(), nullptr);
  ASSERT_NE(h->pauseDialog, nullptr);
  engine::Node* pause = h->pauseDialog;
  // A second press must neither stack another dialog nor replace the first, hence the comparison
  // of pointers.
  h->keyBackClicked();
  EXPECT_EQ(h->pauseDialog, pause);
}

TEST_F(HudBuildTest, TutorialLevelAddsTheGuideOnceTheFieldIsReadyAndBlocksPause) {
  startLevel(1);
  EXPECT_EQ(hud()->getChildByTag(GameBubbleLayer::kGuideTag), nullptr);
  ASSERT_TRUE(waitForLauncher());
  // The guide is looked for one frame after the launcher is ready, which gives the HUD an update
  // in which to add it.
  ticks(1);
  engine::Node* guide = hud()->getChildByTag(GameBubbleLayer::kGuideTag);
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->getZOrder(), 100);
  hud()->keyBackClicked();
  tapWidget("main_pause_bt");
  EXPECT_EQ(hud()->pauseDialog, nullptr);
  // This flag lifts the block: the key press that did nothing above now pauses, although the test
  // has not removed the guide.
  UserData::sharedUserData()->setIsYingdaoEnd(true);
  hud()->keyBackClicked();
  EXPECT_NE(hud()->pauseDialog, nullptr);
}

}  // namespace
}  // namespace hudtest
