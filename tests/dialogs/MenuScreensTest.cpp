// The gift box, the coin reward screen and the free-coins offer on a stand-in menu scene, and
// the dialogs whose layout cannot be read.

#include <cmath>
#include <cstdlib>

#include "Classes/GameBubbleLayer.h"
#include "Classes/GamePauseLayer.h"
#include "Classes/Giftbox.h"
#include "Classes/GlobalData.h"
#include "Classes/LeadUi.h"
#include "Classes/LoadLevelLayer.h"
#include "Classes/OpJni.h"
#include "Classes/RateLayer.h"
#include "Classes/RebornGetBubbles.h"
#include "Classes/ResultGameLayer.h"
#include "Classes/SoundControl.h"
#include "Classes/UiDelegate.h"
#include "Classes/UserData.h"
#include "Classes/getFreeCoinLayer.h"
#include "Classes/propsBuy.h"
#include "Classes/videoFreeCoinsLayer.h"
#include "DialogFixture.h"
#include "Classes/ScrollLevelLayer.h"
#include "Classes/majorScene.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "engine/ui/LayoutReader.h"

namespace dialogtest {
namespace {

// The running scene is asked for afresh on each call, so a test that taps its way to another
// screen looks at the scene that is up then.
engine::Scene* scene() { return engine::Director::instance().getRunningScene(); }

// The count of draws is static in Giftbox and outlives a test's box, and the odds depend on it.
// Each test therefore starts from a reset count.
class GiftboxTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Giftbox::resetDraws();
  }
  // The box goes onto the scene under its own tag, so the closing tests can tell by that tag that
  // it has gone. One frame passes before anything touches it.
  Giftbox* openGiftbox() {
    startMenu();
    Giftbox* box = Giftbox::create();
    scene()->addChild(box, Giftbox::kZOrder, Giftbox::kTag);
    ticks(1);
    return box;
  }
  // x is the middle of the 720-point width. The height comes from the box itself, so the tap still
  // hits if the chest sits at another row.
  engine::Vec2 chestPoint(Giftbox* box) const { return {360.f, box->getChestRow()}; }
};

// Pearson's statistic of the draws of one draw count against the stated odds.
double chiSquare(int drawn, const double odds[3], int draws) {
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < draws; ++i) {
    // lrand48 gives 0 to 2^31 - 1, so dividing by 2^31 yields a roll from 0 up to but not
    // including 1.
    const int gift = Giftbox::giftForDraw(static_cast<double>(lrand48()) / 2147483648.0, drawn);
    // Slots 0, 1 and 2 stand for gifts of 1, 3 and 5 shots. Any value other than 1 or 3 lands in
    // the last slot, so a wrong gift size shows up only as a skewed share there.
    seen[gift == 1 ? 0 : gift == 3 ? 1 : 2]++;
  }
  double x2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double expected = odds[k] * draws;
    // A gift with no chance would divide by zero below. It is checked exactly instead: a single
    // draw of it fails the test, and it adds nothing to the statistic.
    if (expected == 0.0) {
      EXPECT_EQ(seen[k], 0) << "draw count " << drawn;
      continue;
    }
    x2 += (seen[k] - expected) * (seen[k] - expected) / expected;
  }
  return x2;
}

// Each earlier draw moves 5 of the 99 parts from the one-shot gift to the five-shot gift: 20 and
// 19 parts at no draws, 15 and 24 after one, 5 and 34 after three. From four on the one-shot gift
// is gone, and the case of nine checks that the odds stay put. The three-shot gift keeps 60 parts
// throughout.
TEST(GiftOdds, DrawsFollowTheOddsOfTheirDrawCount) {
  const struct {
    int drawn;
    double odds[3];  // 1, 3 and 5 shots
  } cases[] = {
      {0, {20 / 99., 60 / 99., 19 / 99.}}, {1, {15 / 99., 60 / 99., 24 / 99.}},
      {3, {5 / 99., 60 / 99., 34 / 99.}},  {4, {0., 60 / 99., 39 / 99.}},
      {9, {0., 60 / 99., 39 / 99.}},
  };
  // A fixed seed makes the statistic the same on every run. With a random one, even correct odds
  // would now and then exceed the bound.
  srand48(20240611);
  for (const auto& c : cases) {
    // Two degrees of freedom at most: 13.8 is the 0.1 % bound.
    EXPECT_LT(chiSquare(c.drawn, c.odds, 30000), 13.8) << "draw count " << c.drawn;
  }
}

// The chest is replaced by a prize sprite at the same spot, so the same point serves for both
// taps. Each tap must raise the advert count and the draw count together.
TEST_F(GiftboxTest, OpeningTheChestDrawsAGiftWithAnAdvertAndTheGiftDrawsAgain) {
  Giftbox* box = openGiftbox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
  tap(chestPoint(box));
  EXPECT_EQ(calls("giftAd"), 1);
  EXPECT_EQ(box->getChest(), nullptr);
  EXPECT_EQ(Giftbox::drawnCount(), 1);
  const int gift = GlobalData::sharedGlobalData()->getGiftBubbleNum();
  EXPECT_TRUE(gift == 1 || gift == 3 || gift == 5) << gift;
  ASSERT_NE(dynamic_cast<engine::Sprite*>(box->getChildByTag(Giftbox::kPrizeTag)), nullptr);
  EXPECT_EQ(soundCount("ui_open_chest"), 1);

  tap(chestPoint(box));  // on the gift: a new draw with a new advert
  EXPECT_EQ(calls("giftAd"), 2);
  EXPECT_EQ(Giftbox::drawnCount(), 2);
  tickSeconds(2.f);  // the bursts end and go
  EXPECT_NE(box->getChildByTag(Giftbox::kPrizeTag), nullptr);
}

TEST_F(GiftboxTest, ClosingKeepsTheDrawnGift) {
  // The seed fixes which gift is drawn. The check for more than zero at the end matters as well:
  // had the tap missed the chest, the gift would be 0 before and after closing and the comparison
  // alone would pass.
  srand48(3);
  Giftbox* box = openGiftbox();
  tap(chestPoint(box));
  const int gift = GlobalData::sharedGlobalData()->getGiftBubbleNum();
  tapWidget(widgetIn(box, "btn_close"));
  EXPECT_EQ(scene()->getChildByTag(Giftbox::kTag), nullptr);
  EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), gift);
  EXPECT_GT(gift, 0);
}

TEST_F(GiftboxTest, ClosingBeforeOpeningLeavesNoGift) {
  // A leftover of 5 gives the final zero its meaning, since a count that was zero from the start
  // would prove nothing about the box clearing it.
  GlobalData::sharedGlobalData()->setGiftBubbleNum(5);
  Giftbox* box = openGiftbox();
  tapWidget(widgetIn(box, "btn_close"));
  EXPECT_EQ(scene()->getChildByTag(Giftbox::kTag), nullptr);
  EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
  EXPECT_EQ(calls("giftAd"), 0);
}

TEST_F(GiftboxTest, PlayLeadsThroughTheLoadingScreen) {
  Giftbox* box = openGiftbox();
  tap(chestPoint(box));
  const int gift = GlobalData::sharedGlobalData()->getGiftBubbleNum();
  tapWidget(widgetIn(box, "btn_ADplay"));
  ticks(1);
  bool loading = false;
  // The loading layer is recognised by its type among the children of whichever scene is running
  // after the tap. The box is not used from here on, as the change of screen may have released it.
  for (engine::Node* c : scene()->getChildren()) loading |= dynamic_cast<LoadLevelLayer*>(c) != nullptr;
  EXPECT_TRUE(loading);
  // The gift has to outlast the change of screen, because it is the match that spends it.
  EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), gift);
}

// Counts the touches that reach the map below the gift box.
class TouchCounter : public engine::Layer {
 public:
  // The new layer is autoreleased, so the scene it is added to becomes its owner. The pointer
  // stays good only while that scene holds it.
  static TouchCounter* create() {
    auto* t = new TouchCounter();
    t->autorelease();
    t->setTouchEnabled(true);
    return t;
  }
  // Returning true claims the touch. Only the start of a touch is counted, so one tap adds one.
  bool onTouchBegan(engine::Touch*) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

// Both points lie far from the chest in the middle, near opposite corners. The counter sits in the
// same scene as the box and would rise if the box let a touch through, while an unopened chest and
// no advert show that the box did not act on it either.
TEST_F(GiftboxTest, TouchesOutsideTheChestAndTheGiftAreSwallowed) {
  Giftbox* box = openGiftbox();
  TouchCounter* below = TouchCounter::create();
  scene()->addChild(below, 1);
  tap({60.f, 150.f});
  tap({700.f, 1250.f});
  EXPECT_EQ(below->touches, 0);
  EXPECT_NE(box->getChest(), nullptr);
  EXPECT_EQ(calls("giftAd"), 0);
}

TEST_F(DialogTest, ACoinRewardOnTheMenuCreditsFiftyAndShowsThem) {
  startMenu();
  GlobalData::sharedGlobalData()->SetUserGold(100);
  OpJni::coinsReward(50);
  // Credited as the reward arrives; the screen only shows it.
  EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 150);
  getFreeCoinLayer* reward = nullptr;
  for (engine::Node* c : scene()->getChildren())
    if (auto* r = dynamic_cast<getFreeCoinLayer*>(c)) reward = r;
  ASSERT_NE(reward, nullptr);
  engine::RefPtr<getFreeCoinLayer> keep(reward);  // to see it leave
  EXPECT_EQ(reward->getZOrder(), getFreeCoinLayer::kZOrder);
  // The label is missing at 0.4 s and present at 0.6 s, so the amount appears about half a second
  // in. The balance is read again at that point to show that displaying the coins does not credit
  // them a second time.
  tickSeconds(0.4f);
  EXPECT_EQ(reward->getRewardLabel(), nullptr);
  tickSeconds(0.2f);
  EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 150);
  ASSERT_NE(reward->getRewardLabel(), nullptr);
  EXPECT_EQ(reward->getRewardLabel()->getString(), ":50");
  tickSeconds(0.4f);
  EXPECT_EQ(soundCount("buy"), 1);
  // The steps add up to 0.4 + 0.2 + 0.4 + 3.7 = 4.7 s, by which time the screen must have left its
  // parent.
  tickSeconds(3.7f);
  EXPECT_EQ(reward->getParent(), nullptr);
}

// The same reward call during a match: 10 + 40 = 50. The wait runs past the moment the amount is
// shown, so a second credit would be seen as 90.
TEST_F(DialogTest, ACoinRewardInAMatchCreditsTheCoins) {
  startMatch();
  GlobalData::sharedGlobalData()->SetUserGold(10);
  OpJni::coinsReward(40);
  tickSeconds(0.6f);
  EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 50);
}

// Records what the free-coins offer reports and takes it off the screen, as the menu does.
struct MenuDelegate : UiDelegate {
  void removeThisNode(int code, engine::Node* node) override {
    codes.push_back(code);
    // The parent may hold the last reference, so the node must not be used after this call.
    node->removeFromParent(true);
  }
  // One entry for each report, in order, so a double report shows as a second entry.
  std::vector<int> codes;
};

TEST_F(DialogTest, TheFreeCoinsOfferActsOnceOnADoubleTap) {
  setVideoReady(true);
  engine::Node* menu = startMenu();
  MenuDelegate owner;
  videoFreeCoinsLayer* offer = videoFreeCoinsLayer::create();
  ASSERT_NE(offer, nullptr);
  // The delegate lives on the test's stack, so the offer has to be off the menu before the test
  // returns.
  offer->setDelegate(&owner);
  menu->addChild(offer, videoFreeCoinsLayer::kZOrder);
  // No tag is passed to addChild, so finding the offer by kTag shows that it tags itself.
  EXPECT_EQ(menu->getChildByTag(videoFreeCoinsLayer::kTag), offer);
  engine::Widget* close = widgetIn(offer, "btn_close");
  EXPECT_FALSE(close->isEnabled());
  tickSeconds(1.f);
  ASSERT_TRUE(close->isEnabled());
  EXPECT_TRUE(widgetIn(offer, "btn_free")->isEnabled());

  tapWidget(close);
  // The offer is still on the menu during its exit, so this tap reaches a live widget. It must add
  // neither a second code nor a second notification.
  tapWidget(close);
  tickSeconds(1.5f);
  EXPECT_EQ(owner.codes, std::vector<int>{videoFreeCoinsLayer::kCloseTag});
  EXPECT_EQ(posted("free_coins_close_msg"), 1);
  EXPECT_EQ(menu->getChildByTag(videoFreeCoinsLayer::kTag), nullptr);
}

TEST_F(DialogTest, TheFreeCoinsOfferStartsAVideo) {
  setVideoReady(true);
  engine::Node* menu = startMenu();
  videoFreeCoinsLayer* offer = videoFreeCoinsLayer::create();
  menu->addChild(offer, videoFreeCoinsLayer::kZOrder);
  tickSeconds(1.f);
  tapWidget(widgetIn(offer, "btn_free"));
  tickSeconds(0.2f);
  EXPECT_EQ(calls("playVideo"), 1);
  // Starting the video does not close the offer.
  EXPECT_EQ(menu->getChildByTag(videoFreeCoinsLayer::kTag), offer);
}

class UnreadableLayoutTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // A layout read by an earlier test could be served from the cache and hide the broken file.
    // Purging again in TearDown keeps this test's results from reaching the next one.
    engine::LayoutReader::instance().purgeCache();
  }
  void TearDown() override {
    engine::LayoutReader::instance().purgeCache();
    DialogTest::TearDown();
  }
  void breakLayout(const std::string& file) {
    // The text stops right after the "root" key, so the file exists and opens but does not parse.
    // A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(testsupport::writeFile(dir.file("content/" + file), "{\"type\": \"layout\", \"root\": "));
  }
};

TEST_F(UnreadableLayoutTest, NoDialogIsMadeAndTheMatchCarriesOn) {
  for (const char* file : {GamePauseLayer::kLayoutFile, ResultGameLayer::kWinLayoutFile,
                           ResultGameLayer::kLoseLayoutFile, RebornGetBubbles::kLayoutFile,
                           propsBuy::kLayoutFile, LeadUi::kLayoutFile, RateLayer::kLayoutFile,
                           Giftbox::kLayoutFile, videoFreeCoinsLayer::kLayoutFile})
    breakLayout(file);
  EXPECT_EQ(GamePauseLayer::create(), nullptr);
  EXPECT_EQ(RebornGetBubbles::create(), nullptr);
  EXPECT_EQ(propsBuy::create(), nullptr);
  EXPECT_EQ(LeadUi::create(), nullptr);
  EXPECT_EQ(RateLayer::create(), nullptr);
  EXPECT_EQ(Giftbox::create(), nullptr);
  EXPECT_EQ(videoFreeCoinsLayer::create(), nullptr);
  // The win flag chooses between the two result layouts, so both values are needed to try both
  // broken files.
  for (bool won : {true, false}) {
    GlobalData::sharedGlobalData()->setGameWin(won);
    EXPECT_EQ(ResultGameLayer::create(), nullptr);
  }

  startMatch(1);  // a tutorial level whose guide cannot be shown
  EXPECT_EQ(dialog(GameBubbleLayer::kGuideTag), nullptr);
  EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
  EXPECT_TRUE(SoundControl::sharedSoundControl()->GetIsSoundOn());
  // With no layout the back key opens no pause dialog, and the match must still take a shot
  // afterwards.
  hud()->keyBackClicked();
  EXPECT_EQ(hud()->pauseDialog, nullptr);
  shootStraightUp();
  ticks(60);
  EXPECT_EQ(hud()->getLaveBubbleNum(), hud()->ball_number);
}

// The result dialog is the only way out of a finished match: when it cannot be built, the
// match ends on the map instead of leaving the player before a field that no longer plays.
TEST_F(UnreadableLayoutTest, AResultThatCannotBeBuiltEndsTheMatchOnTheMap) {
  for (const char* file : {ResultGameLayer::kWinLayoutFile, ResultGameLayer::kLoseLayoutFile,
                           RebornGetBubbles::kLayoutFile, RateLayer::kLayoutFile})
    breakLayout(file);
  // With a video ready, running out of shots leads to the continue offer first. Its layout is
  // broken too, so the failure passes through the offer to the result.
  setVideoReady(true);
  startMatch();
  hud()->ball_number = 0;
  hud()->gameOver();  // out of shots: the continue offer, which gives way to the result
  ticks(1);
  EXPECT_EQ(hud(), nullptr) << "the match is still on stage";
  EXPECT_EQ(countLogged("UI/Lose_UI.ExportJson) cannot be built"), 1);
  // Leaves time for the change from the match to the map before the menu is looked up.
  tickSeconds(4.f);
  engine::Scene* running = engine::Director::instance().getRunningScene();
  engine::Node* menu = running ? running->getChildByTag(majorScene::kTag) : nullptr;
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->getChildByTag(ScrollLevelLayer::kTag));
  engine::clearContentMisses();
}

}  // namespace
}  // namespace dialogtest
