/*
 * Shows the win or lose panel for the outcome in GlobalData and reports the player's choice as a
 * notification. init() loads the matching layout, silences the music and fills in score and stars;
 * onEnter() does the analytics, and the animations start once the transition is over. A released
 * button stores its tag, plays the exit animation, and exitDone() then posts the message and
 * removes the dialog. The music hold is given back at the first button event, or in onExit() at
 * the latest.
 */
#include "ResultGameLayer.h"

#include <string>

#include "DialogKit.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "UserData.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/core/Director.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UiActionPlayer.h"
#include "engine/ui/WidgetLayer.h"

namespace {
constexpr float kPressSeconds = 0.03f;
constexpr float kDesignHeight = 1280.f;
const char* const kStarWidgets[3] = {"win_1star", "win_2star", "win_3star"};
const char* const kStarAnchors[3] = {"win_1star_2", "win_2star_2", "win_3star_2"};
const char* const kStarSounds[3] = {"star1", "star2", "star3"};
}  // namespace

ResultGameLayer* ResultGameLayer::create() {
  ResultGameLayer* layer = new ResultGameLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// Returns null when the layout lacks the widget, so the button fields may be null and are tested
// before use.
engine::Widget* ResultGameLayer::tagButton(const char* name, int tag) {
  engine::Widget* w = root->findWidget(name);
  if (w == nullptr) return nullptr;
  w->setTag(tag);
  w->addTouchEventListener(
      [this](engine::Widget* s, engine::TouchEventType t) { resultCallback(s, t); });
  return w;
}

bool ResultGameLayer::init() {
  // Read once: layout, buttons, sounds and analytics all follow this copy, even if the global
  // state changes while the dialog is up.
  won = GlobalData::sharedGlobalData()->getGameWin();
  // The layout is read first: a dialog that cannot be shown must leave the music alone.
  if (won) engine::ArmatureRegistry::instance().addArmatureFile(kStarArmatureFile);
  root = engine::LayoutReader::instance().widgetFromFile(won ? kWinLayoutFile : kLoseLayoutFile);
  if (root == nullptr) return false;
  // Without its menu button the dialog could never be closed: it is not shown at all.
  if (root->findWidget("btn_menu") == nullptr) return false;
  dialogkit::addShade(this);
  // Silenced, not switched off: a game closed or killed with the dialog up must start with the
  // music the player chose.
  SoundControl::sharedSoundControl()->holdBackgroundMusic();
  // Set after the early returns above, so a dialog that failed to load has no hold to give back.
  holdingMusic = true;
  dialogkit::playEffect("target");
  uiLayer = engine::WidgetLayer::create();
  uiLayer->addWidget(root);
  addChild(uiLayer);

  // The button has to be found before placeAdvert(), which measures by it and gives up when it is
  // null.
  if (won) {
    nextButton = tagButton("btn_next", kNextTag);
  } else {
    restartButton = tagButton("btn_restart", kRestartTag);
  }
  placeAdvert();
  if (won) {
    for (int i = 0; i < 3; ++i) {
      stars[i] = root->findWidget(kStarWidgets[i]);
      starAnchors[i] = root->findWidget(kStarAnchors[i]);
    }
  }
  menuButton = tagButton("btn_menu", kMenuTag);
  scoreLabel = root->findWidgetAs<engine::DigitLabel>("score");
  refresh();
  return true;
}

// Tells the platform where a native advert fits under the buttons, or centres the panel when
// there is none.
void ResultGameLayer::placeAdvert() {
  engine::Widget* panel = root->findWidget(won ? "win_panel" : "lose_panel");
  engine::Widget* buttonPanel = root->findWidget(won ? "Panel_btn_next" : "Panel_btn_restart");
  engine::Widget* button = won ? nextButton : restartButton;
  // When a part is missing panelOffset stays 0, and the star bursts are placed as for an unmoved
  // panel.
  if (panel == nullptr || buttonPanel == nullptr || button == nullptr) return;
  panelOffset = dialogkit::placeAdvert(uiLayer, panel, buttonPanel, button);
}

void ResultGameLayer::refresh() {
  int score = 0;
  // Fills both values in one call; starCount is kept because onEnterTransitionDidFinish()
  // schedules one burst per star.
  GlobalData::sharedGlobalData()->getCurrentGainScoreandStar(&score, &starCount);
  if (won) {
    // Star i counts from 0: with 2 stars, indexes 0 and 1 are shown and index 2 is hidden.
    for (int i = 0; i < 3; ++i)
      if (stars[i]) stars[i]->setVisible(starCount > i);
  }
  if (scoreLabel) scoreLabel->setString(std::to_string(score));
}

void ResultGameLayer::onEnter() {
  engine::Layer::onEnter();
  const int level = UserData::sharedUserData()->getCurrentLevel();
  if (won) {
    OpJni::umengFinishLevel(level);
    OpJni::onEvent("win_level", "level_id", level);
  } else {
    OpJni::umengFialLevel(level);
    OpJni::onEvent("fail_level", "level_id", level);
  }
  GlobalData* g = GlobalData::sharedGlobalData();
  g->setGameResut(g->getGameResut() + 1);
}

void ResultGameLayer::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  engine::UiActionPlayer& player = engine::UiActionPlayer::instance();
  if (!won) {
    player.playAction(root, "Add");
    dialogkit::playEffect("lose");
    return;
  }
  player.playAction(root, "Add");
  // The "on" animation is chained to the end of "star", so the two do not run together.
  player.playAction(root, "star", [this] { engine::UiActionPlayer::instance().playAction(root, "on"); });
  dialogkit::playEffect("win");
  // Bursts follow half a second apart, at 0.2, 0.7 and 1.2 s, each under its own key. The limit of
  // 3 keeps starBurst() inside its three-entry arrays.
  for (int i = 1; i <= starCount && i <= 3; ++i)
    scheduleOnce([this, i](float) { starBurst(i); }, i * 0.5f - 0.3f,
                 "star_burst_" + std::to_string(i));
}

// Here i counts from 1, hence the i - 1 in the tables. The sound plays even when a missing widget
// prevents the burst.
void ResultGameLayer::starBurst(int i) {
  dialogkit::playEffect(kStarSounds[i - 1]);
  engine::Widget* anchor = starAnchors[i - 1];
  engine::Widget* panel = root->findWidget("win_panel");
  engine::Widget* starPanel = root->findWidget("Panel_star");
  if (anchor == nullptr || panel == nullptr || starPanel == nullptr) return;
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  engine::Node* node = engine::Node::create();
  node->setName(kStarBurstName + std::to_string(i));
  // The burst is a child of the dialog, not of the panel, so the anchor's place is worked out by
  // hand. Horizontally the anchor's offset is scaled with the panel and counted from the middle of
  // the screen. Vertically half the height missing from 1280 is taken off, for example (1280 -
  // 1136) * 0.5 = 72, and then panelOffset, the shift placeAdvert() returned for the panel.
  node->setPosition(visible.width / 2.f + anchor->getPositionX() * panel->getScaleX(),
                    panel->getPositionY() - (kDesignHeight - visible.height) * 0.5f +
                        anchor->getPositionY() + starPanel->getPositionY() - panelOffset);
  if (engine::Armature* star = engine::Armature::create("win_star")) {
    star->getAnimation()->play("star_Light");
    node->addChild(star);
  }
  addChild(node, kStarBurstZ);
}

void ResultGameLayer::resultCallback(engine::Widget* sender, engine::TouchEventType type) {
  // `busy` is set by the first completed press and not cleared again, so one dialog posts one
  // message.
  if (busy) return;
  releaseMusic();
  if (type == engine::TouchEventType::Began || type == engine::TouchEventType::Cancelled) {
    dialogkit::pressEffect(sender, type, 0.8f, 1.f, kPressSeconds);
    return;
  }
  if (type != engine::TouchEventType::Ended) return;
  dialogkit::playEffect("btn");
  busy = true;
  // Kept in a field because exitDone() runs after the animation, when the sender is no longer at
  // hand.
  pressedTag = sender->getTag();
  // When the layout has no "Remove" animation to start, exitDone() is called directly; otherwise
  // the dialog would stay up with its buttons dead.
  if (!engine::UiActionPlayer::instance().playAction(root, "Remove", [this] { exitDone(); }))
    exitDone();
}

// Runs at every button event and again in onExit(); the flag makes sure that the hold is given
// back once.
void ResultGameLayer::releaseMusic() {
  if (!holdingMusic) return;
  holdingMusic = false;
  // At the game's close the sound control is gone before the scenes; nothing is left to release.
  if (SoundControl::hasInstance()) SoundControl::sharedSoundControl()->releaseBackgroundMusic();
}

void ResultGameLayer::onExit() {
  releaseMusic();
  engine::Layer::onExit();
}

void ResultGameLayer::exitDone() {
  // The advert belongs to the activity and does not go away with this layer, so it is hidden
  // explicitly.
  OpJni::hiddenNativeAd();
  // A tag other than next or restart counts as the menu.
  const char* name = pressedTag == kNextTag      ? "result_next_msg"
                     : pressedTag == kRestartTag ? "result_replay_msg"
                                                 : "result_menu_msg";
  engine::RefPtr<ResultGameLayer> self(this);  // the observers may replace the scene
  engine::NotificationCenter::instance().postNotification(name);
  removeFromParent(true);
}
