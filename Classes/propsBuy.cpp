/*
 * Runs the dialog that sells one booster in three packs for coins. init builds the layout with its
 * buttons untouchable; entering the scene refreshes the contents and plays "Add", whose end opens
 * the buttons. A tap on close or an affordable pack sets busy and plays "Remove", and both paths
 * end in exitDone, which posts the outcome and removes the layer. refresh fixes skillType, so the
 * pack bought belongs to the booster on display.
 */
#include "propsBuy.h"

#include <cstdlib>
#include <string>

#include "DialogKit.h"
#include "GlobalData.h"
#include "UserData.h"
#include "UiConfig.h"
#include "engine/services/Log.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiActionPlayer.h"
#include "engine/ui/WidgetLayer.h"

namespace {
constexpr float kPressSeconds = 0.03f;
const char* const kButtonNames[4] = {"item_btn_close", "btn_buy_1", "btn_buy_3", "btn_buy_9"};
const char* const kPictureNames[3] = {"item_a", "item_b", "item_c"};
const char* const kPriceNames[3] = {"AtlasLabel_1", "AtlasLabel_3", "AtlasLabel_9"};

// The purchase target's entry, or nullptr when the configuration has none at that position.
const SKILLITEMS* skillItems(int booster) {
  const std::vector<SKILLITEMS>& items = UiConfig::getInstance()->skillitems;
  if (booster < 0 || booster >= static_cast<int>(items.size())) return nullptr;
  return &items[static_cast<size_t>(booster)];
}

// The price text read as a decimal number, as shown to the player.
long priceShown(const SKILLIT& pack) { return std::strtol(pack.goldstr.c_str(), nullptr, 10); }
}  // namespace

propsBuy* propsBuy::create() {
  propsBuy* layer = new propsBuy();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool propsBuy::init() {
  root = engine::LayoutReader::instance().widgetFromFile(kLayoutFile);
  // Checked before anything else is built, so a failed load adds no shade and plays no sound.
  if (root == nullptr) return false;
  dialogkit::addShade(this);
  dialogkit::playEffect("target");
  uiLayer = engine::WidgetLayer::create();
  uiLayer->addWidget(root);
  addChild(uiLayer, kLayoutZ);
  for (int i = 0; i < 4; ++i) {
    buttons[i] = root->findWidget(kButtonNames[i]);
    if (buttons[i] == nullptr) continue;
    // buttonCallback tells the buttons apart by these tags: index 0 closes, indexes 1 to 3 stand
    // for packs 0 to 2.
    buttons[i]->setTag(kCloseTag + i);
    buttons[i]->addTouchEventListener(
        [this](engine::Widget* s, engine::TouchEventType t) { buttonCallback(s, t); });
  }
  if (engine::Widget* coins = root->findWidget("btn_coins")) coins->setEnabled(false);
  if (engine::Widget* add = root->findWidget("btn_add")) add->setVisible(false);
  refresh();
  setButtonsTouchable(false);
  return true;
}

void propsBuy::setButtonsTouchable(bool touchable) {
  for (engine::Widget* b : buttons)
    if (b) b->setTouchEnabled(touchable);
}

void propsBuy::refresh() {
  skillType = GlobalData::sharedGlobalData()->getBuySkillType();
  const SKILLITEMS* item = skillItems(skillType);
  const int coins = GlobalData::sharedGlobalData()->GetUserGold();
  for (int k = 0; k < 3; ++k) {
    // Disabled first, so a booster without an entry, or a price above the coins held, leaves the
    // button off.
    if (buttons[k + 1]) buttons[k + 1]->setEnabled(false);
    if (item == nullptr) continue;
    const SKILLIT& pack = item->param[static_cast<size_t>(k)];
    if (auto* pic = dynamic_cast<engine::ImageView*>(root->findWidget(kPictureNames[k]))) {
      pic->loadTexture(pack.picpath);
      pic->setScale(pack.scal);
    }
    if (auto* price = root->findWidgetAs<engine::DigitLabel>(kPriceNames[k]))
      price->setString(pack.goldstr);
    // A price equal to the coins is enough: "300" with 300 coins enables the button. This goes by
    // the text shown; buy() makes its own check against goldnumber.
    if (buttons[k + 1] && priceShown(pack) <= coins) buttons[k + 1]->setEnabled(true);
  }
  if (item == nullptr) engine::log("propsBuy: no \"skillitems\" entry for booster %d", skillType);
  if (auto* label = dynamic_cast<engine::DigitLabel*>(root->findOptionalWidget("AtlasLabel_coins")))
    label->setString(std::to_string(coins));
  if (auto* text = dynamic_cast<engine::Text*>(root->findOptionalWidget("item_text"))) {
    for (const BUYNOTICE& notice : UiConfig::getInstance()->buy_notice) {
      // The loop does not stop at a match, so the last notice for the booster is the one shown.
      if (notice.skillth != skillType) continue;
      text->setText(notice.noticestr);
      text->setFontSize(static_cast<float>(notice.fontsize));
    }
  }
}

void propsBuy::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  root->setVisible(true);
  // init filled the contents before the layer was on stage; this second pass picks up the coins
  // and booster as they are now.
  refresh();
  engine::UiActionPlayer::instance().playAction(root, "Add", [this] { setButtonsTouchable(true); });
}

void propsBuy::buttonCallback(engine::Widget* sender, engine::TouchEventType type) {
  // Once an exit has begun, further touches must not start a second purchase or change pressedTag,
  // which exitDone still reads.
  if (busy) return;
  dialogkit::pressEffect(sender, type, 0.8f, 1.f, kPressSeconds);
  if (type != engine::TouchEventType::Ended) return;
  pressedTag = sender->getTag();
  if (pressedTag == kCloseTag) {
    busy = true;  // one exit animation, one notification
    dialogkit::playEffect("btn");
    // When no animation starts, exitDone is called directly so that the dialog still goes away.
    if (!engine::UiActionPlayer::instance().playAction(root, "Remove", [this] { exitDone(); }))
      exitDone();
    return;
  }
  buy(pressedTag - kBuyTag1);
}

void propsBuy::buy(int pack) {
  const SKILLITEMS* item = skillItems(skillType);
  if (item == nullptr || pack < 0 || pack > 2) return;
  const SKILLIT& p = item->param[static_cast<size_t>(pack)];
  GlobalData* g = GlobalData::sharedGlobalData();
  const int coins = g->GetUserGold();
  // Returns before busy is set, so the dialog stays open and its buttons keep working.
  if (coins < p.goldnumber) return;
  busy = true;
  dialogkit::playEffect("buy");
  {
    // The pack and its price in one transaction: a kill in between must not give one without
    // the other.
    UserData::Batch batch;
    g->SetXXSkillNum(skillType, p.beishunumber);
    // With 500 coins and a goldnumber of 300, 200 are left.
    g->SetUserGold(coins - p.goldnumber);
  }
  if (!engine::UiActionPlayer::instance().playAction(root, "Remove", [this] { exitDone(); }))
    exitDone();
}

void propsBuy::exitDone() {
  const bool bought = pressedTag != kCloseTag;
  // Keeps the layer alive until this function returns, even if an observer of the message or the
  // removal below drops the last other reference.
  engine::RefPtr<propsBuy> self(this);
  engine::NotificationCenter::instance().postNotification(bought ? "buy_xn_nnn_msg"
                                                                 : "buy_close_msg");
  removeFromParent(true);
}
