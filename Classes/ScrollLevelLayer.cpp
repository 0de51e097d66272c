/*
 * Builds the level map and routes its taps. The init method works out the scale factor first, then
 * stacks the backdrop, the row table and the top bar, and fills in the coin label and the
 * free-coins button last, because these exist only after showTop has found them. A tapped row
 * passes through PlayGame, which stores the level, to jumptoScene, which shows the gift box or
 * replaces the scene. A set gift flag takes that second step by itself shortly after opening. Top
 * bar taps go through btCalback to the delegate, or close the map when there is none.
 */
#include "ScrollLevelLayer.h"

#include <algorithm>
#include <cstdio>

#include "GlobalData.h"
#include "LoadLevelLayer.h"
#include "LoadingBackdrop.h"
#include "MenuDialogs.h"
#include "OpJni.h"
#include "SeleclLevelSprite.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UiDelegate.h"
#include "UserData.h"
#include "planeData.h"
#include "planeMapData.h"
#include "engine/actions/IntervalActions.h"
#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/services/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/WidgetLayer.h"

namespace {
const char* const kGiftKey = "ScrollLevelLayer.ToGiftLayer";
constexpr float kGiftDelay = 0.3f;
constexpr float kPressTime = 0.03f;
constexpr int kCoinAnimZOrder = 1000;
}  // namespace

ScrollLevelLayer* ScrollLevelLayer::create() {
  ScrollLevelLayer* map = new ScrollLevelLayer();
  map->autorelease();
  map->init();
  return map;
}

// The factor compares the screen with a 720 by 1280 design, whose width to height ratio is 0.5625.
// A 720 by 1440 screen gives 0.5625 / 0.5 = 1.125, so rows grow on taller screens; with centred
// content it gives 1280 / 1440, about 0.89, instead. An empty size yields 1 and avoids a division
// by zero.
float ScrollLevelLayer::scaleFactor() {
  engine::Size vs = engine::Director::instance().getVisibleSize();
  if (vs.width <= 0.f || vs.height <= 0.f) return 1.f;
  if (GlobalData::sharedGlobalData()->centerContent) return 1280.f / vs.height;
  return 0.5625f / (vs.width / vs.height);
}

// Offset 0 shows the end of the list, and f * (840 - 140 * m) shows its start. In between, the
// unlocked row's lower edge lies on the middle of the list: u = 50 of m = 100 at factor 1 gives
// 140 * -50 + 420 = -6580. The middle formula meets both ends, at u = 3 and at u = m - 3, so
// beyond these it would scroll past the content.
engine::Vec2 ScrollLevelLayer::initialOffset(int u, int m, float f) {
  if (u < 4) return engine::Vec2(0.f, f * (kListHeight - kRowHeight * m));
  if (u < m - 2) return engine::Vec2(0.f, f * (kRowHeight * (u - m) + kListHeight * 0.5f));
  return engine::Vec2(0.f, 0.f);
}

bool ScrollLevelLayer::init() {
  // Both pointers are cleared here, so the owner has to set them after create has returned.
  delegate = nullptr;
  mainScene = nullptr;
  planeMapData::ShareLevelMapData()->initData();
  // The list height, the cell sizes and the row positions all read this member, so it is set
  // before addTable.
  f = scaleFactor();
  addBackground();
  addTable();
  showTop();
  shuaxinLayer();
  if (GlobalData::sharedGlobalData()->getGiftShow()) {
    // Delayed because the map is not yet in a scene while init runs, and jumptoScene looks for the
    // running scene to hold the gift box.
    scheduleOnce([this](float dt) { ToGiftLayer(dt); }, kGiftDelay, kGiftKey);
  }
  setTouchEnabled(true);
  setKeypadEnabled(true);
  setTag(kTag);
  return true;
}

std::vector<std::string> ScrollLevelLayer::pictures() {
  std::vector<std::string> out = {kBackground};
  for (const std::string& p : engine::LayoutReader::instance().picturesOf(kLayoutFile))
    out.push_back(p);
  for (const char* p : {SeleclLevelSprite::kLockPicture, SeleclLevelSprite::kUnlockPicture,
                        SeleclLevelSprite::kStarOn, SeleclLevelSprite::kStarOff,
                        SeleclLevelSprite::kLevelFont, SeleclLevelSprite::kScoreFont})
    out.push_back(p);
  return out;
}

void ScrollLevelLayer::addBackground() {
  engine::Director& d = engine::Director::instance();
  engine::Size win = d.getWinSize();
  engine::Sprite* bg = engine::Sprite::create(kBackground);
  engine::Size tex = bg->getContentSize();
  // Each axis gets its own scale, so the picture fills the window even if its proportions change.
  // A picture without a size keeps its scale, which avoids a division by zero.
  if (tex.width > 0.f && tex.height > 0.f) {
    bg->setScaleX(win.width / tex.width);
    bg->setScaleY(win.height / tex.height);
  }
  bg->setPosition(win.width * 0.5f, win.height * 0.5f);
  addChild(bg);
}

void ScrollLevelLayer::addTable() {
  engine::Size vs = engine::Director::instance().getVisibleSize();
  table = engine::TableView::create(this, engine::Size(vs.width, kListHeight * f));
  table->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // The y lies half the scaled list height below the middle of the screen: at height 1280 and
  // factor 1 it is 640 - 420 = 220.
  table->setPosition(0.f, vs.height * 0.5f - kListHeight * 0.5f * f);
  table->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
  table->setDataSource(this);
  table->setDelegate(this);
  addChild(table);
  table->reloadData();
  int unlocked = UserData::sharedUserData()->GetUnlockLevel();
  // Set after reloadData, because the offset refers to the content laid out for the current number
  // of rows.
  table->setContentOffset(initialOffset(unlocked, numberOfCellsInTableView(table), f), false);
}

int ScrollLevelLayer::numberOfCellsInTableView(engine::TableView*) {
  return std::max(0, UiConfig::getInstance()->getMaxConfigLevel());
}

engine::Size ScrollLevelLayer::tableCellSizeForIndex(engine::TableView*, int) {
  return engine::Size(720.f, kRowHeight * f);
}

// Makes a new cell for each request instead of reusing an old one, so a row shows the progress
// stored at that moment. Table indices start at 0 and levels at 1, hence idx + 1.
engine::TableViewCell* ScrollLevelLayer::tableCellAtIndex(engine::TableView*, int idx) {
  engine::Size vs = engine::Director::instance().getVisibleSize();
  engine::TableViewCell* cell = engine::TableViewCell::create();
  cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  cell->setContentSize(engine::Size(vs.width, kRowHeight * f));
  SeleclLevelSprite* row = SeleclLevelSprite::create(
      idx + 1, this, static_cast<MenuSelector>(&ScrollLevelLayer::PlayGame));
  // The row's button is centred on the row's origin: lift it to the middle of the cell.
  row->setPosition(0.f, kRowHeight * f * 0.5f);
  cell->addChild(row);
  return cell;
}

void ScrollLevelLayer::PlayGame(engine::Ref* obj) {
  // The cast also turns a null sender into null, so both a missing and a foreign sender end here.
  auto* item = dynamic_cast<engine::Node*>(obj);
  if (!item) return;
  // Undoes the tag given by the row: 6012 - 6000 is level 12.
  const int level = item->getTag() - SeleclLevelSprite::kItemTagBase;
  SoundControl::sharedSoundControl()->playEffect("btn");
  // A level that could never end is not started: the player stays on the map.
  if (!planeData::getInstance()->checkPlayable(level)) return;
  // Stored before the jump, because jumptoScene reads the current level to decide about the gift
  // box.
  UserData::sharedUserData()->setCurrentLevel(level);
  jumptoScene(obj);
}

void ScrollLevelLayer::jumptoScene(engine::Ref*) {
  engine::Director& d = engine::Director::instance();
  // The advert is asked for only from level 6 on, since the comparison comes first.
  if (UserData::sharedUserData()->getCurrentLevel() > kLastLevelWithoutGift &&
      OpJni::GiftAdAvailable()) {
    engine::Scene* running = d.getRunningScene();
    if (running && running->getChildByTag(MenuDialogs::kGiftBoxTag)) return;  // already open
    // If no box can be made, control falls through to the loading screen, so the level still
    // starts.
    if (engine::Node* gift = MenuDialogs::createGiftBox()) {
      if (running) running->addChild(gift, MenuDialogs::kGiftBoxZOrder, MenuDialogs::kGiftBoxTag);
      return;
    }
  }
  d.replaceScene(LoadLevelLayer::scene());
}

void ScrollLevelLayer::ToGiftLayer(float) {
  // Used up here: left set, it would start the level again the next time the map opens.
  GlobalData::sharedGlobalData()->setGiftShow(false);
  jumptoScene(nullptr);
}

void ScrollLevelLayer::showTop() {
  engine::Widget* root = engine::LayoutReader::instance().widgetFromFile(kLayoutFile);
  // Without the layout the button and label pointers stay null, which shuaxinLayer checks before
  // it uses them.
  if (!root) return;
  topBar = engine::WidgetLayer::create();
  topBar->addWidget(root);
  addChild(topBar, kTopBarZOrder);
  btn_coins = root->findWidgetAs<engine::Button>("btn_coins");
  btn_back = root->findWidgetAs<engine::Button>("btn_back");
  btn_FreeCoins = root->findWidgetAs<engine::Button>("btn_FreeCoins");
  AtlasLabel_coins = root->findWidgetAs<engine::DigitLabel>("AtlasLabel_coins");
  auto handler = [this](engine::Widget* w, engine::TouchEventType t) { btCalback(w, t); };
  const std::pair<engine::Button*, int> buttons[] = {
      {btn_coins, kCoinsTag}, {btn_back, kBackTag}, {btn_FreeCoins, kFreeCoinsTag}};
  for (const auto& [button, tag] : buttons) {
    if (!button) continue;
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->addTouchEventListener(handler);
  }
  if (btn_FreeCoins && !OpJni::callIsVideoReady()) {
    btn_FreeCoins->setVisible(false);
    btn_FreeCoins->setTouchEnabled(false);
  }
}

void ScrollLevelLayer::shuaxinLayer() {
  if (AtlasLabel_coins) {
    // A negative balance is shown as 0. The buffer holds the ten digits of the largest 32-bit
    // value and its end mark.
    int gold = std::max(0, GlobalData::sharedGlobalData()->GetUserGold());
    char text[16];
    std::snprintf(text, sizeof text, "%d", gold);
    AtlasLabel_coins->setString(text);
  }
  if (btn_FreeCoins) {
    bool ready = OpJni::callIsVideoReady();
    btn_FreeCoins->setVisible(ready);
    btn_FreeCoins->setTouchEnabled(ready);
  }
}

void ScrollLevelLayer::shuaxinLayer(engine::Ref*) {
  if (engine::Armature* coin = engine::Armature::create("coin")) {
    engine::Size vs = engine::Director::instance().getVisibleSize();
    engine::Vec2 origin = engine::Director::instance().getVisibleOrigin();
    coin->setPosition(origin.x + vs.width * 0.5f, origin.y + vs.height * 0.5f);
    addChild(coin, kCoinAnimZOrder);
    // The coin animation takes itself off the map when its movement completes. The callback
    // captures nothing, so it does not depend on the map.
    coin->getAnimation()->setMovementEventCallback(
        [](engine::Armature* a, engine::MovementEventType type, const std::string&) {
          if (type == engine::MovementEventType::Complete) a->removeFromParent();
        });
    coin->getAnimation()->play("coin_add");
  }
  // Runs even if the armature could not be made, so the new balance appears either way.
  shuaxinLayer();
}

void ScrollLevelLayer::btCalback(engine::Widget* sender, engine::TouchEventType type) {
  buttonScaleAction(sender, type);
  if (type != engine::TouchEventType::Ended) return;
  // Nothing may touch the map after this choice: removal from its parent can release it.
  if (delegate) {
    delegate->removeThisNode(sender->getTag(), this);
  } else {
    removeFromParent();
  }
}

void ScrollLevelLayer::buttonScaleAction(engine::Widget* sender, engine::TouchEventType type) {
  // The free-coins button rests at 0.8 instead of 1, so it needs its own pair of scales to return
  // to its normal size after a press.
  const bool freeCoins = sender->getTag() == kFreeCoinsTag;
  const float down = freeCoins ? 0.6f : 0.8f;
  const float rest = freeCoins ? 0.8f : 1.f;
  switch (type) {
    case engine::TouchEventType::Began:
      sender->runAction(engine::ScaleTo::create(kPressTime, down));
      break;
    case engine::TouchEventType::Ended:
      SoundControl::sharedSoundControl()->playEffect("btn");
      sender->runAction(engine::ScaleTo::create(kPressTime, rest));
      break;
    case engine::TouchEventType::Cancelled:
      sender->runAction(engine::ScaleTo::create(kPressTime, rest));
      break;
    case engine::TouchEventType::Moved:
      break;
  }
}

void ScrollLevelLayer::onExit() {
  engine::Layer::onExit();
  engine::LayoutReader::instance().purgeCache();
  // A level leads to the loading screen, built in the frame that takes the map off the stage.
  engine::TextureCache::instance().removeAllTexturesExcept(LoadingBackdrop::pictures());
}
