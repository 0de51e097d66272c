/*
 * Shows the continue offer and leads it to a video or to the result dialog. init() wires both
 * buttons to one callback and starts the bar's countdown. Choosing the video marks a pending
 * continue in GlobalData, which OpJni::coinsReward reads when the reward arrives. The close button
 * and the empty bar both end in closeToResult(), with `closing` keeping that to one run.
 */
#include "RebornGetBubbles.h"

#include "DialogKit.h"
#include "GameBubbleLayer.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "ResultGameLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/WidgetLayer.h"

namespace {
constexpr float kPressSeconds = 0.1f;
constexpr const char* kCountdownKey = "reborn_countdown";
}  // namespace

RebornGetBubbles* RebornGetBubbles::create() {
  RebornGetBubbles* layer = new RebornGetBubbles();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool RebornGetBubbles::init() {
  engine::Widget* root = engine::LayoutReader::instance().widgetFromFile(kLayoutFile);
  if (root == nullptr) return false;
  dialogkit::addShade(this);
  uiLayer = engine::WidgetLayer::create();
  uiLayer->addWidget(root);
  addChild(uiLayer, kLayoutZ);

  // A widget missing from the layout is skipped; the tag is what buttonCallback tells the buttons
  // apart by.
  auto listen = [this](engine::Widget* w, int tag) {
    if (w == nullptr) return;
    w->setTag(tag);
    w->addTouchEventListener(
        [this](engine::Widget* s, engine::TouchEventType t) { buttonCallback(s, t); });
  };
  videoButton = root->findWidget("btn_free");
  listen(videoButton, kVideoTag);
  if (videoButton) videoButton->setScale(kVideoRestScale);

  lastCountdown = 100.f;
  progress = root->findWidgetAs<engine::LoadingBar>("reborm_progress");
  if (progress) progress->setPercent(100);
  schedule([this](float) { countdownStep(); }, kStepSeconds, kCountdownKey);

  listen(root->findWidget("btn_close"), kCloseTag);
  shuaxin();
  return true;
}

// Asks the activity anew at each call; without a ready video the button stays visible but takes no
// press.
void RebornGetBubbles::shuaxin() {
  if (videoButton == nullptr) return;
  const bool ready = OpJni::callIsVideoReady();
  videoButton->setVisible(true);
  videoButton->setEnabled(ready);
}

// One percent per 0.1 s step: 100 falls to 1 in 99 steps and the 100th closes the offer. A missing
// bar reads as 0 and closes it at the first step.
void RebornGetBubbles::countdownStep() {
  const int p = progress ? progress->getPercent() : 0;
  lastCountdown = static_cast<float>(p);
  if (p - 1 > 0) {
    progress->setPercent(p - 1);
    return;
  }
  unschedule(kCountdownKey);
  if (!closing) {
    closing = true;
    closeToResult();
  }
}

void RebornGetBubbles::buttonCallback(engine::Widget* sender, engine::TouchEventType type) {
  if (closing) return;
  const bool video = sender->getTag() == kVideoTag;
  // The video button rests at 0.75, so it must return to that scale and not to 1 after a press.
  const float rest = video ? kVideoRestScale : 1.f;
  if (type == engine::TouchEventType::Began || type == engine::TouchEventType::Cancelled) {
    dialogkit::pressEffect(sender, type, video ? 0.55f : 0.8f, rest, kPressSeconds);
    return;
  }
  if (type != engine::TouchEventType::Ended) return;
  dialogkit::playEffect("btn");
  dialogkit::scaleTo(sender, rest, kPressSeconds);
  if (video) {
    // Too late to start a video: the offer is about to close by itself.
    if (lastCountdown <= 2.f) return;
    // Set before the video starts, because the reward is paid as coins when this flag is not set.
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    // The bar must not close the offer while the video plays. `closing` stays false, so the close
    // button still answers afterwards.
    unschedule(kCountdownKey);
    OpJni::callVideoPlay();
  } else {
    closing = true;
    closeToResult();
  }
}

void RebornGetBubbles::closeToResult() {
  engine::RefPtr<RebornGetBubbles> self(this);
  ResultGameLayer* result = ResultGameLayer::create();
  if (engine::Scene* scene = engine::Director::instance().getRunningScene()) {
    if (result) scene->addChild(result, ResultGameLayer::kZOrder, ResultGameLayer::kTag);
  }
  // Without a result dialog nothing would lead out of the match, so the HUD is told to leave
  // directly.
  if (!result) {
    if (GameBubbleLayer* hud = dialogkit::runningHud()) hud->leaveWithoutResult();
  }
  removeFromParent(true);
}

void RebornGetBubbles::onExit() {
  engine::NotificationCenter::instance().removeAllObservers(this);
  engine::Layer::onExit();
}
