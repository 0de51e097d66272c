/*
 * Runs a dialog whose buttons stay disabled until its entry animation is over. A lifted finger
 * goes through buttonCallback(), a short release animation and then act(), which either asks for
 * the video or plays the exit that ends in exitDone(). The flag entered gates the video button,
 * and closing shuts out further touches once the close button has been pressed.
 */
#include "videoFreeCoinsLayer.h"

#include "DialogKit.h"
#include "OpJni.h"
#include "UiDelegate.h"
#include "UserData.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UiActionPlayer.h"
#include "engine/ui/WidgetLayer.h"

namespace {
constexpr float kPressSeconds = 0.1f;
constexpr int kReleaseActionTag = 7302;
}  // namespace

videoFreeCoinsLayer* videoFreeCoinsLayer::create() {
  videoFreeCoinsLayer* layer = new videoFreeCoinsLayer();
  if (!layer->init()) {
    // Plain delete is right here because the layer is not yet in the autorelease pool.
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool videoFreeCoinsLayer::init() {
  root = engine::LayoutReader::instance().widgetFromFile(kLayoutFile);
  if (root == nullptr) return false;
  setTag(kTag);
  dialogkit::addShade(this);
  dialogkit::playEffect("target");
  uiLayer = engine::WidgetLayer::create();
  uiLayer->addWidget(root);
  addChild(uiLayer, kZOrder);
  auto listen = [this](const char* name, int tag) {
    engine::Widget* w = root->findWidget(name);
    // A layout without this button gives a null pointer, which is why later uses of both buttons
    // test for it.
    if (w == nullptr) return w;
    w->setTag(tag);
    w->setEnabled(false);
    w->addTouchEventListener(
        [this](engine::Widget* s, engine::TouchEventType t) { buttonCallback(s, t); });
    return w;
  };
  closeButton = listen("btn_close", kCloseTag);
  videoButton = listen("btn_free", kVideoTag);
  // entered is still false here, so the video button stays disabled even when a video is ready.
  refreshShow();
  if (UserData::sharedUserData()->getIsAdFree()) OpJni::hiddenBanner();
  return true;
}

void videoFreeCoinsLayer::refreshShow() {
  const bool ready = OpJni::callIsVideoReady();
  if (videoButton) videoButton->setEnabled(entered && ready);
}

void videoFreeCoinsLayer::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  engine::NotificationCenter::instance().addObserver(this, kCloseMessage, [this](engine::Ref*) {
    engine::RefPtr<videoFreeCoinsLayer> self(this);
    removeFromParent(true);
  });
  auto wake = [this] {
    entered = true;
    if (closeButton) closeButton->setEnabled(true);
    refreshShow();
  };
  // When playAction() returns false, wake() is called directly; otherwise the buttons would never
  // be enabled.
  if (!engine::UiActionPlayer::instance().playAction(root, "Add", wake)) wake();
}

void videoFreeCoinsLayer::onExit() {
  // The observer captures this, so it must not outlive the layer's time on stage.
  engine::NotificationCenter::instance().removeAllObservers(this);
  engine::Layer::onExit();
}

void videoFreeCoinsLayer::buttonCallback(engine::Widget* sender, engine::TouchEventType type) {
  if (closing) return;
  if (type == engine::TouchEventType::Began || type == engine::TouchEventType::Cancelled) {
    dialogkit::pressEffect(sender, type, 0.8f, 1.f, kPressSeconds);
    return;
  }
  if (type != engine::TouchEventType::Ended) return;
  dialogkit::playEffect("btn");
  const int tag = sender->getTag();
  // The first close press counts; later ones, even before the release animation ends, do not.
  if (tag == kCloseTag) closing = true;
  // A second press within the 0.1 s release drops the pending sequence and its act() call, so two
  // quick presses act once. The tag spares the button's other actions.
  sender->stopActionByTag(kReleaseActionTag);
  engine::Action* release = engine::Sequence::create(
      engine::ScaleTo::create(kPressSeconds, 1.f), engine::CallFunc::create([this, tag] { act(tag); }));
  release->setTag(kReleaseActionTag);
  sender->runAction(release);
}

void videoFreeCoinsLayer::act(int tag) {
  if (tag == kVideoTag) {
    OpJni::callVideoPlay();
    return;
  }
  if (!engine::UiActionPlayer::instance().playAction(root, "Remove", [this] { exitDone(); }))
    exitDone();
}

void videoFreeCoinsLayer::exitDone() {
  // The close message can take the layer off its parent through its own observer, so self keeps it
  // alive for the calls that follow.
  engine::RefPtr<videoFreeCoinsLayer> self(this);
  UiDelegate* owner = delegate;
  engine::NotificationCenter::instance().postNotification(kCloseMessage);
  if (owner) {
    owner->removeThisNode(kCloseTag, this);
  } else {
    removeFromParent(true);
  }
}
