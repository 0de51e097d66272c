// The loading screen between map and match: it takes every touch, ignores the back key, and
// after 20 ticks of 0.1 s leaves for the map or the match as the gift-or-game flag says.

#include <gtest/gtest.h>

#include "Classes/BubbleGameScene.h"
#include "Classes/GlobalData.h"
#include "Classes/LoadLevelLayer.h"
#include "Classes/ScrollLevelLayer.h"
#include "Classes/majorScene.h"
#include "MenuStage.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"

namespace {

/// A layer under the loading screen that counts the touches reaching it.
class TouchCounter : public engine::Layer {
 public:
  static TouchCounter* create() {
    auto* l = new TouchCounter();
    l->autorelease();
    l->registerTargetedTouches(0, true);
    return l;
  }
  bool onTouchBegan(engine::Touch*) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

class LoadingScreenTest : public MenuStage {
 protected:
  LoadLevelLayer* runLoadingScreen(TouchCounter** below = nullptr) {
    engine::Scene* s = LoadLevelLayer::scene();
    auto* layer = dynamic_cast<LoadLevelLayer*>(s->getChildren()[0]);
    if (below) {
      *below = TouchCounter::create();
      s->addChild(*below, -1);
    }
    engine::Director::instance().runWithScene(s);
    ticks(1);
    return layer;
  }
  bool stillLoading() const {
    engine::Scene* s = running();
    return s && s->getChildrenCount() > 0 && dynamic_cast<LoadLevelLayer*>(s->getChildren().back());
  }
};

TEST_F(LoadingScreenTest, IgnoresTapsAndTheBackKeyAndLeavesForTheMapAfterTwentyTicks) {
  GlobalData::sharedGlobalData()->setGiftOrGame(true);
  TouchCounter* below = nullptr;
  LoadLevelLayer* layer = runLoadingScreen(&below);
  EXPECT_EQ(calls("showNativeAdByUp"), 1);
  EXPECT_EQ(layer->getLoadNum(), 0);
  for (int i = 0; i < 5; ++i) {
    tap(engine::Vec2(360, 640));
    backKey();
  }
  EXPECT_EQ(below->touches, 0);
  tickSeconds(1.9f - 0.2f);
  ASSERT_TRUE(stillLoading());
  EXPECT_EQ(layer->getLoadNum(), 19);
  EXPECT_EQ(calls("hiddenNativeAd"), 0);
  tickSeconds(0.15f);
  EXPECT_FALSE(stillLoading());
  EXPECT_EQ(countLogged("callVideo:"), 20);
  EXPECT_EQ(countLogged("callVideo:19"), 1);
  EXPECT_EQ(calls("hiddenNativeAd"), 1);
  EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftOrGame());

  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(menu()->getStartMode(), majorScene::kModeLevelMap);
  tickSeconds(0.5f);
  EXPECT_NE(levelMap(), nullptr);
}

TEST_F(LoadingScreenTest, WithoutTheFlagItStartsTheMatchOfTheCurrentLevel) {
  // The catalogues, as the menu scene loads them before any match.
  startMenu(2);
  runLoadingScreen();
  tickSeconds(2.2f);
  engine::Scene* s = running();
  ASSERT_NE(s, nullptr);
  EXPECT_NE(dynamic_cast<BubbleGameScene*>(s->getChildByTag(BubbleGameScene::kTag)), nullptr);
  EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftOrGame());
}

}  // namespace
