// The tap menu on its own: the delegate layer sees every event first, and a touch that left
// the buttons activates nothing.

#include <gtest/gtest.h>

#include "Classes/MenuEx.h"
#include "Classes/UIUtil.h"
#include "MenuStage.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"

namespace {

// It stands in for both the delegate layer and the menu's target: touches it sees add one letter
// to `log`, activations add to `taps`. The tests can so tell a forwarded event from a button that
// fired.
class Recorder : public engine::Layer {
 public:
  static Recorder* create() {
    auto* r = new Recorder();
    r->autorelease();
    return r;
  }
  // The comma expression appends first and then yields true, so the began event is both logged and
  // accepted.
  bool onTouchBegan(engine::Touch*) override { return log += "b", true; }
  void onTouchMoved(engine::Touch*) override { log += "m"; }
  void onTouchEnded(engine::Touch*) override { log += "e"; }
  void onTouchCancelled(engine::Touch*) override { log += "c"; }
  void tapped(engine::Ref*) { ++taps; }
  std::string log;
  int taps = 0;
};

class MenuExTest : public MenuStage {
 protected:
  void SetUp() override {
    MenuStage::SetUp();
    scene = engine::Scene::create();
    recorder = Recorder::create();
    scene->addChild(recorder);
    // The recorder is the target, so the cast of its own method to the general selector type is
    // called on an object that really has that method.
    item = UIUtil::sharedUIUtil()->createMenuItemSprite(
        engine::Sprite::create("UI/UI/level/level_unlock.png"),
        engine::Sprite::create("UI/UI/level/level_unlock.png"), recorder,
        static_cast<MenuSelector>(&Recorder::tapped));
    item->setPosition(360, 640);
    menu = MenuEx::create();
    // With the menu at the origin, the item's (360, 640) is also the point the tests press.
    menu->setPosition(0, 0);
    menu->addItem(item);
    scene->addChild(menu);
    engine::Director::instance().runWithScene(scene);
    ticks(1);
  }
  engine::Scene* scene = nullptr;
  Recorder* recorder = nullptr;
  engine::MenuItemSprite* item = nullptr;
  MenuEx* menu = nullptr;
};

TEST_F(MenuExTest, TheDelegateLayerSeesEveryEventWhileItsTouchesAreEnabled) {
  menu->setTouchDelegateLayer(recorder);
  press({360, 640});
  drag({365, 640});
  release({365, 640});
  EXPECT_EQ(recorder->log, "");  // its touches are not enabled
  EXPECT_EQ(recorder->taps, 1);
  recorder->setTouchEnabled(true);
  recorder->setTouchPriority(100);  // below the menu, which swallows
  press({360, 640});
  drag({365, 640});
  release({365, 640});
  // One letter for each event: had the layer also received the touch on its own account, letters
  // would come twice.
  EXPECT_EQ(recorder->log, "bme");
  EXPECT_EQ(recorder->taps, 2);
}

TEST_F(MenuExTest, ATouchThatLeftTheButtonActivatesNothing) {
  press({360, 640});
  drag({360, 1000});  // off the button: the menu lets it go
  EXPECT_FALSE(item->isSelected());
  // One point from where the press began, so it lies on the item again; only the drag in between
  // keeps `taps` at 0.
  release({360, 641});  // the lift is near the start, but no button is held
  EXPECT_EQ(recorder->taps, 0);
}

TEST_F(MenuExTest, ThePressedImageIsDrawnSmallerAndPushedIn) {
  engine::Node* pressed = item->getSelectedImage();
  const engine::Size s = pressed->getContentSize();
  EXPECT_FLOAT_EQ(pressed->getScale(), UIUtil::kPressedScale);
  EXPECT_FLOAT_EQ(pressed->getPositionX(), 0.05f * s.width);
  EXPECT_FLOAT_EQ(pressed->getPositionY(), 0.05f * s.height);
  press({360, 640});
  EXPECT_TRUE(pressed->isVisible());
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  // Lifts the finger, so that the test does not end with a touch still held.
  release({360, 640});
}

}  // namespace
