/*
 * Builds the pause dialog from its layout, turning its three buttons into notifications and its
 * two sliders into sound settings. init wires the widgets and leaves the buttons disabled; the end
 * of the "Add" action enables them. The first button release sets busy, which ends button handling
 * for this dialog. Resume then goes through the "Remove" action to resumeDone, while menu and
 * replay post their message and close at once. These exits and onExit run forgetHud, so the HUD
 * keeps no pointer to a removed dialog.
 */
#include "GamePauseLayer.h"

#include <string>

#include "DialogKit.h"
#include "GameBubbleLayer.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "UserData.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UiActionPlayer.h"
#include "engine/ui/WidgetLayer.h"

namespace {
constexpr float kPressSeconds = 0.03f;
}  // namespace

GamePauseLayer* GamePauseLayer::create() {
  GamePauseLayer* layer = new GamePauseLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool GamePauseLayer::init() {
  dialogkit::addShade(this);
  dialogkit::playEffect("target");
  root = engine::LayoutReader::instance().widgetFromFile(kLayoutFile);
  if (root == nullptr) return false;
  uiLayer = engine::WidgetLayer::create();
  uiLayer->addWidget(root);
  addChild(uiLayer, kLayoutZ);

  auto button = [this](const char* name, int tag) {
    engine::Widget* w = root->findWidget(name);
    if (w == nullptr) return w;
    w->setTag(tag);
    w->addTouchEventListener([this](engine::Widget* s, engine::TouchEventType t) {
      buttonCallback(s, t);
    });
    return w;
  };
  // Must be looked up before placeAdvert runs, which returns without placing anything while
  // menuButton is null.
  menuButton = button("btn_menu", kMenuTag);
  placeAdvert();
  OpJni::onEvent("into_pause", "into_pause", 1);
  restartButton = button("btn_restart", kRestartTag);
  resumeButton = button("btn_resume", kResumeTag);

  auto slider = [this](const char* name, int tag, bool on) {
    engine::Slider* s = root->findWidgetAs<engine::Slider>(name);
    if (s == nullptr) return s;
    s->setTag(tag);
    s->addEventListener([this](engine::Slider* sl, engine::SliderEventType t) {
      sliderCallback(sl, t);
    });
    // The two positions, 80 and 20, lie on opposite sides of the 50 that sliderCallback compares
    // with, so a resting knob reads back as the state it shows.
    s->setPercent(on ? kOnPercent : kOffPercent);
    return s;
  };
  SoundControl* sound = SoundControl::sharedSoundControl();
  // The switches' names are swapped: "sound" gates the music, "music" the effects.
  musicSlider = slider("Slider_music", kMusicSliderTag, sound->GetIsSoundOn());
  soundSlider = slider("Slider_sound", kSoundSliderTag, sound->GetIsMusicOn());

  if (auto* label = dynamic_cast<engine::DigitLabel*>(root->findOptionalWidget("AtlasLabel_27")))
    label->setString(std::to_string(UserData::sharedUserData()->getCurrentLevel()));
  setButtonsTouchable(false);
  return true;
}

// Tells the platform where a native advert fits under the buttons, or centres the panel when
// there is none.
void GamePauseLayer::placeAdvert() {
  engine::Widget* panel = root->findWidget("paused_panel");
  engine::Widget* buttonPanel = root->findWidget("Panel_btn_menu");
  if (panel == nullptr || buttonPanel == nullptr || menuButton == nullptr) return;
  dialogkit::placeAdvert(uiLayer, panel, buttonPanel, menuButton);
}

void GamePauseLayer::GameLayerset(GameBubbleLayer* layer) { hud = layer; }

void GamePauseLayer::setButtonsTouchable(bool touchable) {
  // A layout may lack a button, which leaves its pointer null.
  for (engine::Widget* b : {menuButton, restartButton, resumeButton})
    if (b) b->setTouchEnabled(touchable);
}

void GamePauseLayer::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  // The action runs on our own tree, so its end cannot come after this dialog is gone.
  engine::UiActionPlayer::instance().playAction(root, "Add",
                                                [this] { setButtonsTouchable(true); });
}

void GamePauseLayer::onExit() {
  forgetHud();
  engine::Layer::onExit();
}

void GamePauseLayer::forgetHud() {
  // The link is cleared only if it still points here, so another dialog the HUD has since taken on
  // is left alone. Setting hud to null makes a second call, such as the one from onExit after a
  // button exit, do nothing.
  if (hud != nullptr && hud->pauseDialog == this) hud->pauseDialog = nullptr;
  hud = nullptr;
}

void GamePauseLayer::buttonCallback(engine::Widget* sender, engine::TouchEventType type) {
  if (busy) return;
  if (type == engine::TouchEventType::Began || type == engine::TouchEventType::Cancelled) {
    dialogkit::pressEffect(sender, type, 0.8f, 1.f, kPressSeconds);
    return;
  }
  if (type != engine::TouchEventType::Ended) return;
  dialogkit::playEffect("btn");
  // Never reset, so a second tap while the "Remove" action runs cannot post another message.
  busy = true;
  dialogkit::scaleTo(sender, 1.f, kPressSeconds);
  const int tag = sender->getTag();
  OpJni::hiddenNativeAd();
  if (tag == kResumeTag) {
    pressedTag = tag;
    // If the action cannot start, no end callback would come and the dialog would stay up with
    // busy set, so the closing step runs directly.
    if (!engine::UiActionPlayer::instance().playAction(root, "Remove", [this] { resumeDone(); }))
      resumeDone();
    return;
  }
  OpJni::umengFialLevel(UserData::sharedUserData()->getCurrentLevel());
  // Unlinked before posting, so the handlers of the menu and replay messages already see a HUD
  // without this dialog. resumeDone does it the other way round: its message goes out while the
  // link is still set.
  forgetHud();
  engine::NotificationCenter::instance().postNotification(
      tag == kMenuTag ? "pause_menu_msg" : "pause_replay_msg");
  removeFromParent(true);
}

void GamePauseLayer::resumeDone() {
  engine::NotificationCenter::instance().postNotification("pause_continue_msg");
  forgetHud();
  removeFromParent(true);
}

void GamePauseLayer::sliderCallback(engine::Slider* slider, engine::SliderEventType type) {
  if (type != engine::SliderEventType::PercentChanged) return;
  const bool on = slider->getPercent() > 50;
  // Snaps the knob to its end position: 63 counts as on and moves to 80, while exactly 50 counts
  // as off and moves to 20.
  slider->setPercent(on ? kOnPercent : kOffPercent);
  SoundControl* sound = SoundControl::sharedSoundControl();
  if (slider->getTag() == kMusicSliderTag) {
    // A drag that stays on the same side, say from 80 to 70, only snaps back: nothing is stored
    // and no click is played.
    if (sound->GetIsSoundOn() == on) return;
    sound->SetIsSoundOn(on);
  } else {
    if (sound->GetIsMusicOn() == on) return;
    sound->SetIsMusicOn(on);
  }
  dialogkit::playEffect("btn");
}
