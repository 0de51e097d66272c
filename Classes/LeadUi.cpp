/*
 * Shows a level's guide pages over the game and closes itself after the last page or at the first
 * shot. Building the layer already shows page one, before it has a parent; each tap on the skip
 * picture then moves the page index on and draws again. Both endings set `finished`, which blocks
 * further taps and shots, and both go through close(), which raises the store's flag and removes
 * the layer.
 */
#include "LeadUi.h"

#include "DialogKit.h"
#include "UiConfig.h"
#include "UserData.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/core/Director.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiActionPlayer.h"
#include "engine/ui/WidgetLayer.h"

namespace {
constexpr float kPressSeconds = 0.03f;
}  // namespace

LeadUi* LeadUi::create() {
  LeadUi* layer = new LeadUi();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LeadUi::init() {
  UserData::sharedUserData()->setIsYingdaoEnd(false);
  dialogkit::addShade(this);
  root = engine::LayoutReader::instance().widgetFromFile(kLayoutFile);
  if (root == nullptr) {
    // No guide after all: nothing may stay blocked by it.
    UserData::sharedUserData()->setIsYingdaoEnd(true);
    return false;
  }
  uiLayer = engine::WidgetLayer::create();
  uiLayer->addWidget(root);
  addChild(uiLayer);
  notice = root->findWidgetAs<engine::Text>("guid_notice");
  skip = root->findWidget("guid_skip_pic");
  if (skip) {
    skip->setTouchEnabled(true);
    skip->addTouchEventListener(
        [this](engine::Widget* s, engine::TouchEventType t) { skipCallback(s, t); });
    // The layout's own scale is kept because the press effect shrinks the picture relative to it
    // and returns to it.
    skipScale = skip->getScale();
  }
  level = UserData::sharedUserData()->getCurrentLevel();
  // Must come before showCurrentPage(): the first page may already be a finger page, which creates
  // an armature.
  engine::ArmatureRegistry::instance().addArmatureFile(kFingerFile);
  showCurrentPage();
  return true;
}

void LeadUi::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  engine::NotificationCenter::instance().addObserver(this, kShotMessage,
                                                     [this](engine::Ref*) { firstShot(); });
  if (closePending) {
    // The removal is left to a scheduled call, so the layer does not take itself off its parent
    // while still inside its own enter callback.
    scheduleOnce([this](float) { close(); }, 0.f, "lead_close");
    return;
  }
  if (!finished) engine::UiActionPlayer::instance().playAction(root, "Add");
}

void LeadUi::onExit() {
  // The observer captures `this`, so it must not outlast the layer's time on stage.
  engine::NotificationCenter::instance().removeAllObservers(this);
  engine::Layer::onExit();
}

void LeadUi::showCurrentPage() {
  const GUIDPARAM pages = UiConfig::getInstance()->getGuidPicArray(level);
  // With three pages the indexes are 0 to 2, and the third tap makes it 3 and ends the guide. A
  // level without pages ends here at once, during init().
  if (pageIndex >= static_cast<int>(pages.picarray.size())) {
    finished = true;
    // The callback closes the guide when the animation is over; if playAction() returns false, the
    // guide is closed directly.
    if (!engine::UiActionPlayer::instance().playAction(root, "Remove", [this] { close(); }))
      close();
    return;
  }
  const GUIDITEM& page = pages.picarray[static_cast<size_t>(pageIndex)];
  if (page.picname == kFingerPage) {
    showFingerPage(page.noticestr);
  } else {
    showTextPage(page.picname, page.noticestr, page.fontsize);
  }
}

void LeadUi::showFingerPage(const std::string& text) {
  for (const char* name : {"guid_main_pannel_pic", "guid_skip_pic", "guid_finger_flag"})
    if (engine::Widget* w = root->findWidget(name)) w->setVisible(false);
  // Nothing of the page before may stay over the field the player now acts on: its text and
  // its picture (whose bubbles would pass for the field's own) go with its panel.
  if (notice) {
    notice->setText(text);
    notice->setVisible(!text.empty());
  }
  showPagePicture("");
  // The player must reach the field through the guide.
  for (const char* name : {"guid_main_pannel", "guid_pannal_root"})
    if (engine::Widget* w = root->findWidget(name)) w->setTouchEnabled(false);
  if (auto* panel = dynamic_cast<engine::Panel*>(root->findWidget("guid_main_pannel")))
    panel->setBackgroundColor(engine::Color4B(0, 0, 0, 0));
  // One finger serves the whole guide, so a second finger page keeps the one already playing.
  if (finger != nullptr) return;
  finger = engine::Armature::create("tutorialFinger");
  if (finger == nullptr) return;
  const engine::Director& director = engine::Director::instance();
  const engine::Size visible = director.getVisibleSize();
  const engine::Vec2 origin = director.getVisibleOrigin();
  finger->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
  addChild(finger);
  finger->getAnimation()->play("add");
}

void LeadUi::showTextPage(const std::string& picture, const std::string& text, int fontSize) {
  if (notice) {
    notice->setText(text);
    notice->setFontSize(static_cast<float>(fontSize));
  }
  showPagePicture(picture);
}

void LeadUi::showPagePicture(const std::string& picture) {
  // Every page picture of every guide is hidden but this page's.
  for (const GUIDPARAM& guide : UiConfig::getInstance()->guid_param) {
    for (const GUIDITEM& page : guide.picarray) {
      // The finger page's name is a marker for showCurrentPage(), not a picture to hide.
      if (page.picname == kFingerPage || page.picname == picture) continue;
      if (engine::Widget* w = root->findOptionalWidget(page.picname)) w->setVisible(false);
    }
  }
  if (picture.empty()) return;
  if (engine::Widget* w = root->findWidget(picture)) w->setVisible(true);
}

void LeadUi::skipCallback(engine::Widget* sender, engine::TouchEventType type) {
  // While the "Remove" animation runs, a further tap would otherwise raise the index and start the
  // ending again.
  if (finished) return;
  dialogkit::pressEffect(sender, type, 0.8f * skipScale, skipScale, kPressSeconds);
  // Other touch events get only the press effect; the page turns on release. With a layout scale
  // of 1.5 the effect is given 1.2 as its pressed scale.
  if (type != engine::TouchEventType::Ended) return;
  dialogkit::playEffect("btn");
  ++pageIndex;
  showCurrentPage();
}

void LeadUi::firstShot() {
  engine::UiActionPlayer::instance().stopAction(kLayoutFile, "Add");
  // The guide is already ending, and the callback of "Remove" will close it.
  if (finished) return;
  finished = true;
  if (finger) {
    finger->getAnimation()->stop();
    finger->removeFromParent(true);
    finger = nullptr;
  }
  close();
}

void LeadUi::close() {
  // Set before the parent check, so the flag is raised even when the removal has to wait.
  UserData::sharedUserData()->setIsYingdaoEnd(true);
  if (getParent() == nullptr) {
    // Closed while being built (a level without pages): leave as soon as we are added.
    closePending = true;
    return;
  }
  // The parent may hold the last reference; this one keeps the object alive until close() returns.
  engine::RefPtr<LeadUi> self(this);
  removeFromParent(true);
}
