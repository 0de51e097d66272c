/*
 * Builds the rating prompt and turns its buttons into one of two exits. After a win there is no
 * countdown; otherwise a bar loses one percent every 0.1 s. Rating opens the store page and closes
 * with the reward a second later, while declining or an empty bar goes through decline(). Both
 * exits hand over to the running HUD, if there is one, and then remove the prompt.
 */
#include "RateLayer.h"

#include "DialogKit.h"
#include "GameBubbleLayer.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "UserData.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/WidgetLayer.h"
#include "engine/services/SettingsStore.h"

namespace {
constexpr float kPressSeconds = 0.1f;
constexpr float kStepSeconds = 0.1f;
constexpr const char* kCountdownKey = "rate_countdown";

int rateLevel() {
  return engine::SettingsStore::instance().getIntegerForKey(UserData::kHaveRateLevel,
                                                            RateLayer::kDefaultRateLevel);
}
void setRateLevel(int level) {
  // Flushed at once because the game may be left for the store page right after this.
  engine::SettingsStore& store = engine::SettingsStore::instance();
  store.setIntegerForKey(UserData::kHaveRateLevel, level);
  store.flush();
}
}  // namespace

RateLayer* RateLayer::create() {
  RateLayer* layer = new RateLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool RateLayer::init() {
  engine::Widget* root = engine::LayoutReader::instance().widgetFromFile(kLayoutFile);
  if (root == nullptr) return false;
  dialogkit::addShade(this);
  uiLayer = engine::WidgetLayer::create();
  uiLayer->setTouchPriority(kTouchPriority);
  uiLayer->addWidget(root);
  addChild(uiLayer);
  for (auto [name, tag] : {std::pair<const char*, int>{"btn_rate", kRateTag}, {"btn_close", kCloseTag}}) {
    engine::Widget* w = root->findWidget(name);
    if (w == nullptr) continue;
    w->setTag(tag);
    w->addTouchEventListener(
        [this](engine::Widget* s, engine::TouchEventType t) { buttonCallback(s, t); });
  }
  // No bar runs after a win, so lastCountdown stays at 100 and passes the "> 2" test in
  // buttonCallback.
  if (GlobalData::sharedGlobalData()->getGameWin()) {
    if (engine::Widget* reborn = root->findWidget("reborn")) reborn->setVisible(false);
    return true;
  }
  progress = root->findWidgetAs<engine::LoadingBar>("reborm_progress");
  if (progress) progress->setPercent(100);
  if (engine::Widget* rate = root->findWidget("rate")) rate->setVisible(false);
  schedule([this](float) { countdownStep(); }, kStepSeconds, kCountdownKey);
  return true;
}

// The bar goes 100, 99, ... 1 in 99 steps and the 100th step declines, about 10 s in all. Without
// a bar p is 0, so the first step declines; past the test p is at least 2 and progress cannot be
// null.
void RateLayer::countdownStep() {
  const int p = progress ? progress->getPercent() : 0;
  lastCountdown = static_cast<float>(p);
  if (p - 1 > 0) {
    progress->setPercent(p - 1);
    return;
  }
  unschedule(kCountdownKey);
  decline();
}

void RateLayer::buttonCallback(engine::Widget* sender, engine::TouchEventType type) {
  if (busy || closing) return;
  if (type == engine::TouchEventType::Began || type == engine::TouchEventType::Cancelled) {
    dialogkit::pressEffect(sender, type, 0.8f, 1.f, kPressSeconds);
    return;
  }
  if (type != engine::TouchEventType::Ended) return;
  busy = true;
  dialogkit::scaleTo(sender, 1.f, kPressSeconds);
  if (sender->getTag() == kRateTag) {
    // At 2 or below the prompt is about to decline by itself, so the press is ignored and the
    // countdown goes on.
    if (lastCountdown > 2.f) {
      unschedule(kCountdownKey);
      closing = true;  // the store page is open; the reward follows
      OpJni::callToMarket();
      engine::SettingsStore::instance().setBoolForKey(UserData::kHaveRate, true);
      // Rating doubles the stored level, 6 to 12 for the default; declining adds 5, 6 to 11.
      setRateLevel(rateLevel() * 2);
      scheduleOnce([this](float) { closeWithReward(); }, 1.f, "rate_reward");
    }
  } else {
    setRateLevel(rateLevel() + 5);
    unschedule(kCountdownKey);
    decline();
    return;
  }
  // After a rating `closing` still blocks the buttons when `busy` is cleared here.
  scheduleOnce([this](float) { busy = false; }, 0.5f, "rate_busy");
}

void RateLayer::closeWithReward() {
  engine::RefPtr<RateLayer> self(this);  // the continuation removes this prompt
  if (GameBubbleLayer* hud = dialogkit::runningHud()) {
    if (GlobalData::sharedGlobalData()->getGameWin()) {
      hud->gotoWinlayer();
    } else {
      hud->GameResurrection(nullptr);
    }
  }
  removeFromParent(true);
}

void RateLayer::decline() {
  closing = true;
  engine::RefPtr<RateLayer> self(this);
  if (GameBubbleLayer* hud = dialogkit::runningHud()) hud->gotoWinlayer();
  removeFromParent(true);
}
