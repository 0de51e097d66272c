/*
 * Credits a coin reward and shows it on a short-lived screen, two jobs that do not depend on each
 * other. The static credit adds the gold and refreshes whichever display is running, either the
 * match HUD or the menu. The screen copies the amount when it is created, starts two timers on
 * entering, and uses them to build its panel and later to remove itself. Showing the screen never
 * adds coins, so credit has to be called separately.
 */
#include "getFreeCoinLayer.h"

#include <string>

#include "DialogKit.h"
#include "GameBubbleLayer.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "RebornGetBubbles.h"
#include "ScrollLevelLayer.h"
#include "videoFreeCoinsLayer.h"
#include "engine/actions/IntervalActions.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

getFreeCoinLayer* getFreeCoinLayer::create() {
  getFreeCoinLayer* layer = new getFreeCoinLayer();
  layer->init();
  layer->autorelease();
  return layer;
}

bool getFreeCoinLayer::init() {
  // The amount is copied now, so a later change of the shared value does not alter what this
  // screen shows.
  reward = OpJni::_coinsReward;
  registerTargetedTouches(kTouchPriority, true);
  // The coin animation file is registered here so that show can create the armature by name half a
  // second later.
  engine::ArmatureRegistry::instance().addArmatureFile(kArmatureFile);
  return true;
}

// Returning true claims the touch; together with the swallowing registration in init, it keeps
// touches from layers of lower priority.
bool getFreeCoinLayer::onTouchBegan(engine::Touch*) { return true; }

void getFreeCoinLayer::onEnter() {
  engine::Layer::onEnter();
  scheduleOnce([this](float) { show(reward); }, 0.5f, "coin_reward_show");
  // Both delays count from entering, so the panel built at 0.5 s stays up for about 4 s.
  scheduleOnce([this](float) { removeFromParent(true); }, 4.5f, "coin_reward_end");
}

// The coins are the player's whatever is on screen (a loading screen, a scene being replaced);
// only the refresh of what shows them depends on it.
void getFreeCoinLayer::credit(int amount) {
  GlobalData::sharedGlobalData()->AddUserGold(amount);
  // A running match takes precedence, and the menu is not looked at in that case.
  if (GameBubbleLayer* hud = dialogkit::runningHud()) {
    hud->refreshShow();
    if (auto* offer = dynamic_cast<RebornGetBubbles*>(hud->getChildByTag(GameBubbleLayer::kOfferDialogTag)))
      offer->shuaxin();
    return;
  }
  engine::Node* menu = dialogkit::runningChild(kMenuLayerTag);
  if (menu == nullptr) return;
  // The cast yields null both when the tag is not found and when it belongs to another type, so
  // either case just skips the refresh.
  if (auto* map = dynamic_cast<ScrollLevelLayer*>(menu->getChildByTag(ScrollLevelLayer::kTag)))
    map->shuaxinLayer(nullptr);
  if (auto* offer = dynamic_cast<videoFreeCoinsLayer*>(menu->getChildByTag(kFreeCoinsOfferTag)))
    offer->refreshShow();
}

void getFreeCoinLayer::show(int reward) {
  const engine::Director& director = engine::Director::instance();
  const engine::Size window = director.getWinSize();
  const engine::Size visible = director.getVisibleSize();
  const engine::Vec2 origin = director.getVisibleOrigin();
  dialogkit::addShade(this, 50);

  engine::Sprite* panel = engine::Sprite::create(kPanelPicture);
  // An empty sprite stands in for a missing picture, so the coins and the label still have a
  // parent to hang on.
  if (panel == nullptr) panel = engine::Sprite::create();
  panel->setPosition(window.width / 2.f, window.height / 2.f);
  addChild(panel, 1);
  const engine::Size p = panel->getContentSize();
  if (engine::Sprite* coins = engine::Sprite::create(kCoinsPicture)) {
    coins->setPosition(p.width / 2.f - 80.f, p.height / 2.f);
    panel->addChild(coins);
  }
  // The atlas starts at '0', and ':' directly follows '9' in ASCII, so the leading colon picks the
  // eleventh glyph. A reward of 50 is drawn from glyphs 10, 5 and 0.
  rewardLabel = engine::LabelAtlas::create(":" + std::to_string(reward), kDigitFont, 34, 38, '0');
  if (rewardLabel) {
    rewardLabel->setPosition(p.width / 2.f + 25.f, p.height / 2.f - 19.f);
    panel->addChild(rewardLabel);
  }
  // The panel starts invisible at scale 0, overshoots, is stretched one way and then the other,
  // and settles at 1.3 after 0.5 s in total.
  panel->setScale(0.f);
  panel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.3f),
                                            engine::ScaleTo::create(0.1f, 1.5f, 1.1f),
                                            engine::ScaleTo::create(0.1f, 1.1f, 1.5f),
                                            engine::ScaleTo::create(0.2f, 1.3f)));
  if (engine::Armature* coin = engine::Armature::create("coin")) {
    coin->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height);
    addChild(coin, 1000);
    coin->getAnimation()->play("coin_add");
  }
  // This delay starts when show runs, so the sound comes about 0.8 s after the screen enters.
  scheduleOnce([](float) { dialogkit::playEffect("buy"); }, 0.3f, "coin_reward_sound");
}
