#include "DialogKit.h"

#include "BubbleGameScene.h"
#include "GameBubbleLayer.h"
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

engine::ColorLayer* addShade(engine::Node* parent, uint8_t opacity) {
  engine::ColorLayer* shade = engine::ColorLayer::create(engine::Color4B(0, 0, 0, opacity));
  parent->addChild(shade, 0);
  return shade;
}

void scaleTo(engine::Node* node, float scale, float seconds) {
  if (node == nullptr) return;
  node->stopActionByTag(kPressActionTag);
  engine::Action* action = engine::ScaleTo::create(seconds, scale);
  action->setTag(kPressActionTag);
  node->runAction(action);
}

void pressEffect(engine::Node* node, engine::TouchEventType type, float pressed, float rest,
                 float seconds) {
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
  return match ? dynamic_cast<GameBubbleLayer*>(match->getChildByTag(GameBubbleLayer::kTag))
               : nullptr;
}

}  // namespace dialogkit
