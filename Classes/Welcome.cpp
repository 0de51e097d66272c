/*
 * Builds the welcome screen from its layout over a stretched background and sends its widgets'
 * touches through one guarded path. welcomeBtCallback drops touches while busy, scaleAction
 * animates the press and sets busy on release, and normalCallback acts by tag once the button has
 * sprung back, then clears busy. Play is the exception: it ends the screen and leaves busy set.
 * init leaves the three main buttons disabled until onEnter enables them.
 */
#include "Welcome.h"

#include "OpJni.h"
#include "SoundControl.h"
#include "UiDelegate.h"
#include "UserData.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UiActionPlayer.h"
#include "engine/ui/WidgetLayer.h"

Welcome* Welcome::create() {
  Welcome* w = new Welcome();
  if (!w->init()) {
    delete w;
    return nullptr;
  }
  w->autorelease();
  return w;
}

Welcome::~Welcome() {
  // Still set only when onExit never ran, as onExit releases the call and clears the pointer; this
  // avoids a second release.
  if (enterOkCall) enterOkCall->release();
}

std::vector<std::string> Welcome::pictures() {
  std::vector<std::string> out = engine::LayoutReader::instance().picturesOf(kLayoutFile);
  // The background is added by hand, since init loads it as a sprite of its own beside the layout.
  out.push_back(kBackground);
  return out;
}

bool Welcome::init() {
  // Two separate stored flags hide the banner: this one, and the ad-free switch of UserData at the
  // end of init.
  if (engine::SettingsStore::instance().getBoolForKey(UserData::kIsAdFreeWelcome, false)) {
    OpJni::hiddenBanner();
  }
  engine::Widget* root = engine::LayoutReader::instance().widgetFromFile(kLayoutFile);
  if (!root) return false;

  engine::Director& d = engine::Director::instance();
  engine::Size vs = d.getVisibleSize();
  engine::Vec2 origin = d.getVisibleOrigin();
  engine::Sprite* bg = engine::Sprite::create(kBackground);
  engine::Size tex = bg->getContentSize();
  // Guards the divisions against an empty picture. Each axis is scaled by itself to fill the
  // screen: a 640 x 1136 picture on 720 x 1280 gets about 1.125 and 1.127.
  if (tex.width > 0.f && tex.height > 0.f) {
    bg->setScaleX(vs.width / tex.width);
    bg->setScaleY(vs.height / tex.height);
  }
  bg->setPosition(origin.x + vs.width * 0.5f, origin.y + vs.height * 0.5f);
  addChild(bg);

  touchGroup = engine::WidgetLayer::create();
  touchGroup->addWidget(root);
  uiRoot = root;
  addChild(touchGroup);
  btn_play = root->findWidgetAs<engine::Button>("btn_play");
  btn_like = root->findWidgetAs<engine::Button>("btn_like");
  btn_share = root->findWidgetAs<engine::Button>("btn_share");
  welcome_icon1 = root->findWidgetAs<engine::Button>("welcome_icon1");
  CheckBox_music = root->findWidgetAs<engine::CheckBox>("CheckBox_music");
  CheckBox_sound = root->findWidgetAs<engine::CheckBox>("CheckBox_sound");
  const std::pair<engine::Widget*, int> widgets[] = {
      {btn_play, kPlayTag},       {btn_like, kLikeTag},       {btn_share, kShareTag},
      {CheckBox_sound, kSoundTag}, {CheckBox_music, kMusicTag}, {welcome_icon1, kIconTag}};
  for (const auto& [widget, tag] : widgets) {
    // A widget missing from the layout is skipped, so later uses of these pointers must test for
    // null too.
    if (!widget) continue;
    widget->setTag(tag);
    widget->setTouchEnabled(true);
    widget->addTouchEventListener(
        [this](engine::Widget* w, engine::TouchEventType t) { welcomeBtCallback(w, t); });
  }
  showSwitches();
  // Must follow the loop above, which switches touches on for the icon as well.
  if (welcome_icon1 && !OpJni::hasDevAdSwitch()) {
    welcome_icon1->setVisible(false);
    welcome_icon1->setTouchEnabled(false);
  }

  enterOkCall = engine::CallFunc::create([this] { enterOkCallBack(); });
  // Keeps the call alive beyond this frame, until onExit or the destructor releases it.
  enterOkCall->retain();
  setAllWidgetTouchEable(false);
  if (UserData::sharedUserData()->getIsAdFree()) OpJni::hiddenBanner();
  return true;
}

void Welcome::showSwitches() {
  UserData* user = UserData::sharedUserData();
  // The names cross over: the sound box follows IsMusicOn and the music box IsSoundOn.
  // normalCallback uses the same pairing, and the two must stay in step.
  if (CheckBox_sound) CheckBox_sound->setSelected(!user->GetIsMusicOn());
  if (CheckBox_music) CheckBox_music->setSelected(!user->GetIsSoundOn());
}

void Welcome::setAllWidgetTouchEable(bool enable) {
  for (engine::Button* b : {btn_play, btn_like, btn_share}) {
    if (b) b->setTouchEnabled(enable);
  }
}

void Welcome::enterOkCallBack() { setAllWidgetTouchEable(true); }

void Welcome::onEnter() {
  engine::Layer::onEnter();
  engine::NotificationCenter::instance().addObserver(
      this, kCloseFreeCoinsMsg, [this](engine::Ref* obj) { cleanActFlag(obj); });
  // Enables the buttons without waiting for the "Run" action, which plays only when the switch is
  // on. After an exit and a second entry enterOkCall is null, so this call alone does the job.
  enterOkCallBack();
  if (OpJni::hasDevAdSwitch() && uiRoot) {
    engine::RefPtr<engine::CallFunc> call(enterOkCall);
    engine::UiActionPlayer::instance().playAction(uiRoot, kActionFile, "Run", [call] {
      if (call) call->execute();
    });
  }
}

void Welcome::onExit() {
  engine::NotificationCenter::instance().removeObserver(this, kCloseFreeCoinsMsg);
  if (enterOkCall) enterOkCall->release();
  enterOkCall = nullptr;
  engine::Layer::onExit();
}

void Welcome::welcomeBtCallback(engine::Widget* sender, engine::TouchEventType type) {
  if (busy) {
    // A check box flips its picture by itself: keep it showing the switch.
    showSwitches();
    return;
  }
  scaleAction(sender, type);
}

void Welcome::scaleAction(engine::Widget* sender, engine::TouchEventType type) {
  switch (type) {
    case engine::TouchEventType::Began:
      sender->runAction(engine::ScaleTo::create(kPressTime, 0.8f));
      break;
    case engine::TouchEventType::Ended:
      SoundControl::sharedSoundControl()->playEffect("btn");
      // Raised before the animation starts, so a second tap within its 0.1 seconds cannot queue
      // another act.
      busy = true;
      sender->runAction(engine::Sequence::create(
          engine::ScaleTo::create(kPressTime, 1.f),
          engine::CallFunc::create([this, sender] { normalCallback(sender); })));
      break;
    case engine::TouchEventType::Cancelled:
      sender->runAction(engine::ScaleTo::create(kPressTime, 1.f));
      break;
    case engine::TouchEventType::Moved:
      break;
  }
}

void Welcome::normalCallback(engine::Widget* sender) {
  SoundControl* sound = SoundControl::sharedSoundControl();
  switch (sender->getTag()) {
    case kPlayTag:
      // The screen goes away: it stays busy.
      if (delegate) {
        delegate->removeThisNode(kPlayTag, this);
      } else {
        removeFromParent();
      }
      // Returns without touching a member, because the delegate or the removal may already have
      // destroyed this screen.
      return;
    case kLikeTag:
      OpJni::callToMarket();
      break;
    case kShareTag:
      OpJni::callShare();
      break;
    case kSoundTag:
      sound->SetIsMusicOn(!sound->GetIsMusicOn());
      break;
    case kMusicTag:
      sound->SetIsSoundOn(!sound->GetIsSoundOn());
      break;
    case kIconTag:
      OpJni::iconClick();
      break;
    default:
      break;
  }
  // Read again after any toggle, so the boxes show the stored switches and not just their own
  // flipped picture.
  showSwitches();
  cleanActFlag();
}

void Welcome::cleanActFlag(engine::Ref*) { busy = false; }
