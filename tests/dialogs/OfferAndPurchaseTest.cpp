// The continue offer, the rating prompt, the booster purchase and the tutorial guide on a real
// match, opened by the HUD.

#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/LeadUi.h"
#include "Classes/OpJni.h"
#include "Classes/RateLayer.h"
#include "Classes/RebornGetBubbles.h"
#include "Classes/ResultGameLayer.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "DialogFixture.h"
#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/LoadingBar.h"

namespace dialogtest {
namespace {

// The result that follows the continue offer hangs on the running scene, so it is looked up here.
// The rating tests find theirs through dialog().
engine::Node* runningChild(int tag) {
  return engine::Director::instance().getRunningScene()->getChildByTag(tag);
}

class ContinueOfferTest : public DialogTest {
 protected:
  // Brings the match to its last shot spent and asks the HUD for the offer. The cast gives null if
  // another dialog came up under the same tag, because the rating prompt shares kOfferDialogTag.
  RebornGetBubbles* openOffer(bool video) {
    setVideoReady(video);
    // A player who has already rated gets no rating prompt, which could otherwise take the offer's
    // place.
    engine::SettingsStore::instance().setBoolForKey(UserData::kHaveRate, true);
    startMatch();
    hud()->ball_number = 0;
    hud()->setAddBubblePannelVisible(true);
    return dynamic_cast<RebornGetBubbles*>(dialog(GameBubbleLayer::kOfferDialogTag));
  }
};

TEST_F(ContinueOfferTest, CountsDownTenSecondsThenShowsTheResult) {
  RebornGetBubbles* offer = openOffer(true);
  ASSERT_NE(offer, nullptr);
  // At 9.8 s of 10 about 2 % of the bar is left, hence the bound of 5. The next 0.3 s carry the
  // time to 10.1 s, just past the end.
  tickSeconds(9.8f);
  EXPECT_EQ(dialog(GameBubbleLayer::kOfferDialogTag), offer);
  EXPECT_LT(dynamic_cast<engine::LoadingBar*>(widgetIn(offer, "reborm_progress"))->getPercent(), 5);
  tickSeconds(0.3f);
  EXPECT_EQ(dialog(GameBubbleLayer::kOfferDialogTag), nullptr);
  EXPECT_NE(dynamic_cast<ResultGameLayer*>(runningChild(ResultGameLayer::kTag)), nullptr);
}

TEST_F(ContinueOfferTest, VideoButtonIsDeadWithoutAVideoAndAtTwoPercentOrLess) {
  RebornGetBubbles* offer = openOffer(true);
  ASSERT_NE(offer, nullptr);
  engine::Widget* video = widgetIn(offer, "btn_free");
  EXPECT_TRUE(video->isEnabled());
  setVideoReady(false);
  // shuaxin sets the button from the current video readiness, and the test takes it through both
  // directions.
  offer->shuaxin();
  EXPECT_FALSE(video->isEnabled());
  setVideoReady(true);
  offer->shuaxin();
  EXPECT_TRUE(video->isEnabled());

  // The countdown is in percent of ten seconds, so 2 is reached about 9.8 s in. The limit of 700
  // frames is some 11.7 s, which ends the loop even if the countdown stands still.
  for (int i = 0; i < 700 && offer->getLastCountdown() > 2.f; ++i) ticks(1);
  ASSERT_LE(offer->getLastCountdown(), 2.f);  // the bar shows 2 or less
  tapWidget(video);
  EXPECT_EQ(calls("playVideo"), 0);
  // The flag marks a video asked for in exchange for shots. A dead button must leave it unset as
  // well as start no video.
  EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
  tickSeconds(0.5f);
  EXPECT_EQ(dialog(GameBubbleLayer::kOfferDialogTag), nullptr);
}

TEST_F(ContinueOfferTest, AWatchedVideoAddsFiveShots) {
  RebornGetBubbles* offer = openOffer(true);
  tapWidget(widgetIn(offer, "btn_free"));
  EXPECT_EQ(calls("playVideo"), 1);
  EXPECT_TRUE(GlobalData::sharedGlobalData()->getfreeFuhuo());
  // Twelve seconds would outlast the whole countdown had it kept running.
  tickSeconds(12.f);  // the countdown stopped: the offer waits for the video
  EXPECT_EQ(dialog(GameBubbleLayer::kOfferDialogTag), offer);

  // The reward carries no coins. With the flag set by the button, its arrival is what turns the
  // wait into five shots, from 0 to 5, and the match goes on without a result.
  OpJni::coinsReward(0);
  tickSeconds(1.2f);
  EXPECT_EQ(dialog(GameBubbleLayer::kOfferDialogTag), nullptr);
  EXPECT_EQ(hud()->getLaveBubbleNum(), 5);
  EXPECT_EQ(runningChild(ResultGameLayer::kTag), nullptr);
}

// No time passes after the tap: the offer is gone and the result is up straight away.
TEST_F(ContinueOfferTest, CloseShowsTheResultOnce) {
  RebornGetBubbles* offer = openOffer(true);
  tapWidget(widgetIn(offer, "btn_close"));
  EXPECT_EQ(dialog(GameBubbleLayer::kOfferDialogTag), nullptr);
  EXPECT_NE(runningChild(ResultGameLayer::kTag), nullptr);
}

class RatePromptTest : public DialogTest {
 protected:
  // Without a video, and with no rating in the store, running out of shots brings up the rating
  // prompt in place of the continue offer. The win flag is cleared first because the prompt looks
  // and acts differently after a win.
  RateLayer* openAfterLoss() {
    setVideoReady(false);
    startMatch();
    hud()->ball_number = 0;
    GlobalData::sharedGlobalData()->setGameWin(false);
    hud()->setAddBubblePannelVisible(true);
    return dynamic_cast<RateLayer*>(dialog(GameBubbleLayer::kOfferDialogTag));
  }
  static int rateLevel() {
    // 6 stands in while the store holds no level. The tests build on it: rating doubles it to 12,
    // and declining adds five for 11.
    return engine::SettingsStore::instance().getIntegerForKey(UserData::kHaveRateLevel, 6);
  }
};

TEST_F(RatePromptTest, RatingAfterALossDoublesTheLevelAndContinues) {
  RateLayer* prompt = openAfterLoss();
  ASSERT_NE(prompt, nullptr);
  // A loss hides the "rate" part of the layout and a win hides "reborn", so one layout serves both
  // cases.
  EXPECT_FALSE(widgetIn(prompt, "rate")->isVisible());
  tapWidget(widgetIn(prompt, "btn_rate"));
  EXPECT_EQ(calls("callToMarket"), 1);
  EXPECT_TRUE(engine::SettingsStore::instance().getBoolForKey(UserData::kHaveRate, false));
  EXPECT_EQ(rateLevel(), 12);
  tapWidget(widgetIn(prompt, "btn_close"));  // the reward is on its way
  tickSeconds(1.1f);
  EXPECT_EQ(dialog(GameBubbleLayer::kOfferDialogTag), nullptr);
  EXPECT_EQ(hud()->getLaveBubbleNum(), 5);
  EXPECT_EQ(dialog(ResultGameLayer::kTag), nullptr);
  // Had the tap on close counted as a refusal, the level would now be 12 + 5 = 17 and a result
  // would be showing.
  EXPECT_EQ(rateLevel(), 12);
}

TEST_F(RatePromptTest, NotNowRaisesTheLevelByFiveAndShowsTheResult) {
  RateLayer* prompt = openAfterLoss();
  tapWidget(widgetIn(prompt, "btn_close"));
  EXPECT_EQ(rateLevel(), 11);
  EXPECT_NE(dialog(ResultGameLayer::kTag), nullptr);
  EXPECT_EQ(dialog(GameBubbleLayer::kOfferDialogTag), nullptr);
}

TEST_F(RatePromptTest, NoAnswerShowsTheResultAfterTenSeconds) {
  openAfterLoss();
  // Nothing may happen by 9.7 s. The further 0.5 s bring the total to 10.2 s, past the ten-second
  // limit.
  tickSeconds(9.7f);
  EXPECT_EQ(dialog(ResultGameLayer::kTag), nullptr);
  tickSeconds(0.5f);
  EXPECT_NE(dialog(ResultGameLayer::kTag), nullptr);
}

TEST_F(RatePromptTest, RatingAFinishedLevelLeadsToTheResult) {
  startMatch();
  GlobalData::sharedGlobalData()->setGameWin(true);
  // The prompt is put on the HUD directly, under the tag the HUD itself uses, instead of through
  // the out-of-shots path. The win flag is set beforehand so that the prompt is made for a
  // finished level.
  hud()->addChild(RateLayer::create(), GameBubbleLayer::kDialogZ, GameBubbleLayer::kOfferDialogTag);
  auto* prompt = dialog(GameBubbleLayer::kOfferDialogTag);
  EXPECT_FALSE(widgetIn(prompt, "reborn")->isVisible());
  tickSeconds(15.f);  // no countdown for a finished level
  tapWidget(widgetIn(prompt, "btn_rate"));
  tickSeconds(1.1f);
  EXPECT_NE(dialog(ResultGameLayer::kTag), nullptr);
  EXPECT_EQ(rateLevel(), 12);
}

class PurchaseTest : public DialogTest {
 protected:
  // Coins and stock are set before the dialog opens, since its buttons reflect the balance as soon
  // as it is up. Booster 0 is both the one stocked and the one offered for sale.
  engine::Node* openPurchase(int coins, int owned) {
    startMatch();
    GlobalData* g = GlobalData::sharedGlobalData();
    g->SetUserGold(coins);
    g->SetXXSkillNum(0, owned);
    hud()->addBuyUi(0);
    return hud()->buyDialog;
  }
};

TEST_F(PurchaseTest, PacksAboveTheBalanceAreDisabled) {
  engine::Node* buy = openPurchase(150, 0);
  ASSERT_NE(buy, nullptr);
  EXPECT_TRUE(widgetIn(buy, "btn_buy_1")->isEnabled());
  // The pack of three costs 150, as the next test shows, so a balance that just covers the price
  // is enough.
  EXPECT_TRUE(widgetIn(buy, "btn_buy_3")->isEnabled());
  EXPECT_FALSE(widgetIn(buy, "btn_buy_9")->isEnabled());
  EXPECT_FALSE(widgetIn(buy, "btn_coins")->isEnabled());
  EXPECT_FALSE(widgetIn(buy, "btn_add")->isVisible());
}

TEST_F(PurchaseTest, BuyingSetsTheCountAndTakesTheCoins) {
  engine::Node* buy = openPurchase(150, 2);
  tapWidget(widgetIn(buy, "btn_buy_3"));  // during the entry: dead
  EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 150);
  tickSeconds(1.f);
  tapWidget(widgetIn(buy, "btn_buy_3"));
  // The first purchase is still closing the dialog. If this tap counted, the stock would end at 1
  // instead of 3.
  tapWidget(widgetIn(buy, "btn_buy_1"));  // busy
  tickSeconds(1.f);
  GlobalData* g = GlobalData::sharedGlobalData();
  EXPECT_EQ(g->GetXXSkillNum(0), 3);  // set to the pack size, not 2 + 3
  EXPECT_EQ(g->GetUserGold(), 0);
  // A purchase posts its own notification and not the one for closing, so a listener can tell the
  // two endings apart.
  EXPECT_EQ(posted("buy_xn_nnn_msg"), 1);
  EXPECT_EQ(posted("buy_close_msg"), 0);
  EXPECT_EQ(hud()->buyDialog, nullptr);
}

TEST_F(PurchaseTest, CloseReportsAndBuysNothing) {
  engine::Node* buy = openPurchase(1000, 1);
  tickSeconds(1.f);
  tapWidget(widgetIn(buy, "item_btn_close"));
  // The second tap falls into the exit and must not post the notification again.
  tapWidget(widgetIn(buy, "item_btn_close"));
  tickSeconds(1.f);
  EXPECT_EQ(posted("buy_close_msg"), 1);
  EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 1000);
  EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(0), 1);
}

class GuideTest : public DialogTest {
 protected:
  // Looks the guide up on every call, so it gives null once the guide has gone. Tests should call
  // it again after each step and not keep the pointer.
  LeadUi* guide() { return dynamic_cast<LeadUi*>(dialog(GameBubbleLayer::kGuideTag)); }
};

TEST_F(GuideTest, TwoTapsReachTheFingerPageAndTheFirstShotClosesTheGuide) {
  startMatch(1);
  ASSERT_NE(guide(), nullptr);
  EXPECT_FALSE(UserData::sharedUserData()->getIsYingdaoEnd());
  EXPECT_TRUE(widgetIn(guide(), "guid_pic_aim")->isVisible());
  EXPECT_FALSE(widgetIn(guide(), "guid_pic_match")->isVisible());
  tickSeconds(1.f);
  tapWidget(widgetIn(guide(), "guid_skip_pic"));
  EXPECT_EQ(guide()->getPageIndex(), 1);
  EXPECT_TRUE(widgetIn(guide(), "guid_pic_match")->isVisible());
  EXPECT_FALSE(widgetIn(guide(), "guid_pic_aim")->isVisible());
  // The second tap swaps the text pages for the finger and hides the picture that took the taps.
  tapWidget(widgetIn(guide(), "guid_skip_pic"));
  ASSERT_NE(guide()->getFinger(), nullptr);
  EXPECT_FALSE(widgetIn(guide(), "guid_skip_pic")->isVisible());

  shootStraightUp();
  EXPECT_EQ(guide(), nullptr);
  EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
}

// The guide closes within the call itself, with no frame in between. Calling reduceBubble directly
// keeps the result independent of which touches a text page blocks.
TEST_F(GuideTest, AShotOnATextPageAlsoClosesTheGuide) {
  startMatch(2);
  ASSERT_NE(guide(), nullptr);
  tickSeconds(1.f);
  hud()->reduceBubble(1);  // what a shot does, whatever the page lets through
  EXPECT_EQ(guide(), nullptr);
  EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
}

TEST_F(GuideTest, TappingPastTheLastPageClosesAfterTheExit) {
  startMatch(3);
  ASSERT_NE(guide(), nullptr);
  tickSeconds(1.f);
  // Level 3's guide has a single page, so the first tap already finishes it. It is marked finished
  // at once but stays on the HUD until its exit has played, which is why it is checked again 1.5 s
  // later.
  tapWidget(widgetIn(guide(), "guid_skip_pic"));
  EXPECT_TRUE(guide()->isFinished());
  tickSeconds(1.5f);
  EXPECT_EQ(guide(), nullptr);
  EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
}

}  // namespace
}  // namespace dialogtest
