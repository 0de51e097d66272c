/*
 * Gives dialogs their backdrop, button feedback and advert placement, and looks up nodes of the
 * running scene by tag. pressEffect works through scaleTo, whose shared action tag keeps presses
 * from piling up; runningHud starts from runningChild.
 */
#include "DialogKit.h"

#include "BubbleGameScene.h"
#include "GameBubbleLayer.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

namespace dialogkit {

namespace {
// One press effect at a time per node: a new one replaces the one still running.
constexpr int kPressActionTag = 7301;
}  // namespace

float placeAdvert(engine::Node* uiLayer, engine::Node* panel, engine::Node* buttonPanel,
                  engine::Node* button) {
  // The layouts are 1280 points high and centred on taller screens.
  constexpr float kDesignHeight = 1280.f;
  const float visibleHeight = engine::Director::instance().getVisibleSize().height;
  // The panel's height on the visible screen: with 1400 points visible, a panel at 640 gives 640 +
  // 60 = 700, the exact middle.
  const float c = panel->getPositionY() - (kDesignHeight - visibleHeight) * 0.5f;
  if (OpJni::isNativeAdsAvailable()) {
    // Half the button's scaled height below its panel's position, as a fraction of the visible
    // height.
    const float d = (c + buttonPanel->getPositionY() * panel->getScaleY() -
                     button->getContentSize().height * buttonPanel->getScaleY() * 0.5f) /
                    visibleHeight;
    OpJni::gameResultAd(d, true);
    return 0.f;
  }
  const float offset = c - visibleHeight / 2.f;
  // With c at 800 and 1400 points visible, offset is 100 and the layer drops by 100.
  uiLayer->setPositionY(uiLayer->getPositionY() - offset);
  OpJni::gameResultAd(0.f, false);
  return offset;
}

engine::ColorLayer* addShade(engine::Node* parent, uint8_t opacity) {
  engine::ColorLayer* shade = engine::ColorLayer::create(engine::Color4B(0, 0, 0, opacity));
  parent->addChild(shade, 0);
  return shade;
}

void scaleTo(engine::Node* node, float scale, float seconds) {
  if (node == nullptr) return;
  // Stopped first, or a quick release would leave two scalings pulling at the node.
  node->stopActionByTag(kPressActionTag);
  engine::Action* action = engine::ScaleTo::create(seconds, scale);
  action->setTag(kPressActionTag);
  node->runAction(action);
}

void pressEffect(engine::Node* node, engine::TouchEventType type, float pressed, float rest,
                 float seconds) {
  // Other touch events, such as moves, leave the scale alone.
  if (type == engine::TouchEventType::Began) {
    scaleTo(node, pressed, seconds);
  } else if (type == engine::TouchEventType::Ended ||
             type == engine::TouchEventType::Cancelled) {
    scaleTo(node, rest, seconds);
  }
}

void playEffect(const char* name) { SoundControl::sharedSoundControl()->playEffect(name); }

engine::Node* runningChild(int tag) {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  return scene ? scene->getChildByTag(tag) : nullptr;
}

GameBubbleLayer* runningHud() {
  engine::Node* match = runningChild(BubbleGameScene::kTag);
  // The cast also gives nullptr when the tagged child is of another type, so callers need only one
  // null check.
  return match ? dynamic_cast<GameBubbleLayer*>(match->getChildByTag(GameBubbleLayer::kTag))
               : nullptr;
}

}  // namespace dialogkit
