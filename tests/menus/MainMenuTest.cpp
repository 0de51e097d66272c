// The menu scene: its loading sequence, the welcome screen's buttons and the back key, and the
// codes its screens report with.

#include <gtest/gtest.h>

#include <string>

#include "Classes/MenuDialogs.h"
#include "Classes/ScrollLevelLayer.h"
#include "Classes/SoundControl.h"
#include "Classes/UserData.h"
#include "Classes/Welcome.h"
#include "Classes/majorScene.h"
#include "MenuStage.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/WidgetLayer.h"

namespace {

class MainMenuTest : public MenuStage {
 protected:
  engine::Widget* widget(const char* name) {
    return welcome()->getTouchGroup()->getWidgetByName(name);
  }
  /// Makes the coins button open a plain layer standing in for the free-coins offer.
  void standInFreeCoinsOffer() {
    MenuDialogs::setFreeCoinsOfferMaker([](UiDelegate*) { return engine::Layer::create(); });
  }
};

TEST_F(MainMenuTest, TheLoadingScreenGivesWayToTheScreenOfTheMode) {
  engine::Director::instance().runWithScene(majorScene::scene(0));
  ticks(1);
  ASSERT_NE(menu(), nullptr);
  EXPECT_NE(menu()->getChildByTag(majorScene::kLoadingTag), nullptr);
  EXPECT_EQ(welcome(), nullptr);
  tickSeconds(0.5f);
  EXPECT_EQ(menu()->getChildByTag(majorScene::kLoadingTag), nullptr);
  ASSERT_NE(welcome(), nullptr);
  EXPECT_EQ(levelMap(), nullptr);
  // Behind the loading screen: the catalogues' and the shared armatures, and the music.
  EXPECT_TRUE(engine::ArmatureRegistry::instance().hasArmature("coin"));
  EXPECT_TRUE(engine::ArmatureRegistry::instance().hasArmature("fireball"));
  EXPECT_EQ(SoundControl::sharedSoundControl()->getMusicName(), "bgm");

  engine::Director::instance().reset();
  startMenu(1);
  EXPECT_NE(levelMap(), nullptr);
  EXPECT_EQ(welcome(), nullptr);

  engine::Director::instance().reset();
  startMenu(2);  // no such mode: nothing is shown
  EXPECT_EQ(levelMap(), nullptr);
  EXPECT_EQ(welcome(), nullptr);
}

TEST_F(MainMenuTest, BackOnTheWelcomeScreenAsksToQuitUnlessTheFreeCoinsOfferIsOpen) {
  startMenu(0);
  backKey();
  EXPECT_EQ(calls("callOnBackPressed"), 1);
  EXPECT_NE(welcome(), nullptr);

  // The offer open over the welcome screen (opened from the map, which then went back).
  standInFreeCoinsOffer();
  tapWidget(widget("btn_play"));
  tickSeconds(0.3f);
  ASSERT_NE(levelMap(), nullptr);
  menu()->removeThisNode(ScrollLevelLayer::kCoinsTag, levelMap());
  ASSERT_NE(menu()->getFreeCoinsLayer(), nullptr);
  menu()->removeThisNode(ScrollLevelLayer::kBackTag, levelMap());
  ASSERT_NE(welcome(), nullptr);
  backKey();
  EXPECT_EQ(calls("callOnBackPressed"), 1);
}

TEST_F(MainMenuTest, BackOnTheLevelMapReturnsToTheWelcomeScreen) {
  startMenu(1);
  ASSERT_NE(levelMap(), nullptr);
  backKey();
  EXPECT_EQ(levelMap(), nullptr);
  EXPECT_NE(welcome(), nullptr);
  EXPECT_EQ(calls("callOnBackPressed"), 0);
}

TEST_F(MainMenuTest, BackOnTheLevelMapDoesNothingWhileTheFreeCoinsOfferIsOpen) {
  standInFreeCoinsOffer();
  startMenu(1);
  menu()->removeThisNode(ScrollLevelLayer::kCoinsTag, levelMap());
  backKey();
  EXPECT_NE(levelMap(), nullptr);
  EXPECT_EQ(welcome(), nullptr);
}

TEST_F(MainMenuTest, BackClosesTheGiftBoxFirst) {
  startMenu(1);
  engine::Layer* gift = engine::Layer::create();
  running()->addChild(gift, MenuDialogs::kGiftBoxZOrder, MenuDialogs::kGiftBoxTag);
  backKey();
  EXPECT_EQ(running()->getChildByTag(MenuDialogs::kGiftBoxTag), nullptr);
  EXPECT_NE(levelMap(), nullptr);  // only the gift box went
}

TEST_F(MainMenuTest, PlayOpensTheLevelMapAndTheMapsBackButtonComesBack) {
  startMenu(0);
  tapWidget(widget("btn_play"));
  tickSeconds(0.3f);
  ASSERT_NE(levelMap(), nullptr);
  EXPECT_EQ(welcome(), nullptr);
  EXPECT_EQ(levelMap()->getMainScene(), menu());

  engine::Widget* back = levelMap()->getTopBar()->getWidgetByName("btn_back");
  tapWidget(back);
  ticks(2);
  EXPECT_EQ(levelMap(), nullptr);
  EXPECT_NE(welcome(), nullptr);
}

TEST_F(MainMenuTest, DelegateCodes) {
  standInFreeCoinsOffer();
  startMenu(1);
  majorScene* m = menu();
  m->removeThisNode(ScrollLevelLayer::kCoinsTag, levelMap());
  engine::Node* offer = m->getFreeCoinsLayer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->getParent(), m);
  EXPECT_EQ(offer->getZOrder(), majorScene::kFreeCoinsZOrder);
  m->removeThisNode(ScrollLevelLayer::kCoinsTag, levelMap());  // one offer at a time
  EXPECT_EQ(m->getFreeCoinsLayer(), offer);

  m->removeThisNode(majorScene::kFreeCoinsClosedCode, offer);
  EXPECT_EQ(m->getFreeCoinsLayer(), nullptr);
  EXPECT_EQ(m->getChildrenCount(), 1);  // the map alone

  m->removeThisNode(ScrollLevelLayer::kFreeCoinsTag, levelMap());
  EXPECT_EQ(calls("playVideo"), 1);

  m->removeThisNode(12345, levelMap());  // ignored
  EXPECT_NE(levelMap(), nullptr);
}

TEST_F(MainMenuTest, ASecondTapDuringTheReleaseIsIgnored) {
  startMenu(0);
  tapWidget(widget("btn_like"));
  tapWidget(widget("btn_share"));  // within the 0.1 s of the like button's release
  tickSeconds(0.3f);
  EXPECT_EQ(calls("callToMarket"), 1);
  EXPECT_EQ(calls("callShare"), 0);

  tapWidget(widget("btn_share"));  // once the release is over, taps count again
  tickSeconds(0.3f);
  EXPECT_EQ(calls("callShare"), 1);
}

TEST_F(MainMenuTest, TheCheckBoxesToggleTheirSwitchesAndShowThemOff) {
  startMenu(0);
  auto* sound = dynamic_cast<engine::CheckBox*>(widget("CheckBox_sound"));
  auto* music = dynamic_cast<engine::CheckBox*>(widget("CheckBox_music"));
  ASSERT_TRUE(sound && music);
  EXPECT_FALSE(sound->isSelected());
  EXPECT_FALSE(music->isSelected());

  tapWidget(sound);
  tickSeconds(0.3f);
  // "CheckBox_sound" holds the effects switch (stored as "MUSIC_ON").
  EXPECT_FALSE(UserData::sharedUserData()->GetIsMusicOn());
  EXPECT_TRUE(UserData::sharedUserData()->GetIsSoundOn());
  EXPECT_TRUE(sound->isSelected());

  tapWidget(music);
  tapWidget(sound);  // ignored: the music box is still springing back
  tickSeconds(0.3f);
  EXPECT_FALSE(UserData::sharedUserData()->GetIsSoundOn());
  EXPECT_FALSE(UserData::sharedUserData()->GetIsMusicOn());
  EXPECT_TRUE(music->isSelected());
  EXPECT_TRUE(sound->isSelected());  // the ignored tap did not flip its picture
}

TEST_F(MainMenuTest, ThePromotionIconShowsOnlyWithTheDeveloperSwitch) {
  startMenu(0);
  EXPECT_FALSE(widget("welcome_icon1")->isVisible());
  engine::Director::instance().reset();
  answer("hasDevAdSwitch", true);
  startMenu(0);
  ASSERT_TRUE(widget("welcome_icon1")->isVisible());
  tickSeconds(1.f);  // its attention action
  tapWidget(widget("welcome_icon1"));
  tickSeconds(0.3f);
  EXPECT_EQ(calls("clickIcon"), 1);
}

TEST_F(MainMenuTest, TheFreeCoinsClosedMessageLetsTapsThroughAgain) {
  startMenu(0);
  press(centreOf(widget("btn_like")));
  release(centreOf(widget("btn_like")));
  ASSERT_TRUE(welcome()->isBusy());
  engine::NotificationCenter::instance().postNotification(Welcome::kCloseFreeCoinsMsg);
  EXPECT_FALSE(welcome()->isBusy());
}

// On a phone taller than the design (1080 x 2400 pixels: 720 x 1600 points) or wider (1200 x
// 1920: 800 x 1280 points) the welcome screen keeps its design around the middle of the
// screen, and the promotion icon keeps its corner.
TEST_F(MainMenuTest, TheWelcomeScreenStaysCentredOnATallOrWideScreen) {
  const struct {
    const char* widget;
    float dx, dy;  // from the centre of the visible area
  } placed[] = {{"btn_play", 0, -80},       {"btn_like", -240, -310}, {"CheckBox_music", -80, -310},
                {"CheckBox_sound", 80, -310}, {"btn_share", 240, -310}};
  answer("hasDevAdSwitch", true);
  const struct {
    engine::Size frame;
    bool fixedHeight;
  } screens[] = {{{720, 1280}, false}, {{1080, 2400}, false}, {{1200, 1920}, true}};
  for (const auto& screen : screens) {
    const engine::Size frame = screen.frame;
    SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
    engine::Director::instance().reset();
    useScreen(frame, screen.fixedHeight);
    startMenu(0);
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    for (const auto& p : placed) {
      const engine::Vec2 at = centreOf(widget(p.widget));
      EXPECT_NEAR(at.x - vs.width / 2.f, p.dx, 0.01f) << p.widget;
      EXPECT_NEAR(at.y - vs.height / 2.f, p.dy, 0.01f) << p.widget;
    }
    const engine::Vec2 icon = centreOf(widget("welcome_icon1"));
    EXPECT_NEAR(vs.width - icon.x, 80.f, 0.01f);
    EXPECT_NEAR(vs.height - icon.y, 100.f, 0.01f);
    // The logo's top is on screen.
    engine::Widget* logo = widget("welcome_logo");
    EXPECT_LT(centreOf(logo).y + logo->getContentSize().height / 2.f, vs.height);
  }
  // Taps reach the buttons where they are drawn.
  tapWidget(widget("btn_play"));
  tickSeconds(0.3f);
  EXPECT_NE(levelMap(), nullptr);
}

}  // namespace
