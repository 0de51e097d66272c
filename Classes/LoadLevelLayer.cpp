#include "LoadLevelLayer.h"

#include "BubbleGameScene.h"
#include "GlobalData.h"
#include "LoadingBackdrop.h"
#include "OpJni.h"
#include "ScrollLevelLayer.h"
#include "UserData.h"
#include "majorScene.h"
#include "planeData.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/services/Log.h"

namespace {
const char* const kTickKey = "LoadLevelLayer.callVideo";
const char* const kReadKey = "LoadLevelLayer.readPictures";
// The lists of pictures the match shows when it is built and in play (the field's bubbles):
// its steps wait for them.
constexpr std::size_t kListsOfMatch = 2;
}

LoadLevelLayer* LoadLevelLayer::create() {
  LoadLevelLayer* layer = new LoadLevelLayer();
  layer->autorelease();
  layer->init();
  return layer;
}

LoadLevelLayer::~LoadLevelLayer() {
  if (menu) menu->release();
}

engine::Scene* LoadLevelLayer::scene() {
  engine::Scene* s = engine::Scene::create();
  s->addChild(create());
  return s;
}

bool LoadLevelLayer::init() {
  menu = engine::Menu::create();
  menu->retain();  // added to the background when the screen enters
  menu->setPosition(0.f, 0.f);
  setKeypadEnabled(true);
  // A layer stands by its bottom-left corner: at the visible origin it covers the visible area.
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  setPosition(engine::Director::instance().getVisibleOrigin());
  registerTargetedTouches(kTouchPriority, true);
  return true;
}

bool LoadLevelLayer::onTouchBegan(engine::Touch*) { return true; }

void LoadLevelLayer::keyBackClicked() { engine::log("LoadLevelLayer: back key ignored"); }

void LoadLevelLayer::onEnter() {
  engine::Layer::onEnter();
  engine::trace("showNativeAdByUp");
  OpJni::showNativeAdByUp();
  if (menu) {
    addChild(LoadingBackdrop::create(engine::Director::instance().getVisibleSize(), menu));
    menu->release();
    menu = nullptr;
  }
  loadNum = 0;
  pictures = std::make_unique<matchpreload::PictureReader>();
  nextList = 0;
  toMatch = !GlobalData::sharedGlobalData()->getGiftOrGame();
  matchPictures = 0;
  playable = -1;
  if (toMatch) {
    // The match's own first frame first, then play (the field's bubbles), then the dialogs.
    const int level = UserData::sharedUserData()->getCurrentLevel();
    matchLevel = level;
    lists = {matchpreload::picturesOfMatchBuild, matchpreload::picturesOfPlay,
             [level] { return matchpreload::picturesOfDialogs(level); }};
    texts = std::make_unique<matchpreload::DialogTextPreparer>(level);
  } else {
    lists = {ScrollLevelLayer::pictures};
  }
  schedule([this](float) { readPictures(); }, 0.f, kReadKey);
  schedule([this](float dt) { callVideo(dt); }, kTickInterval, kTickKey);
}

void LoadLevelLayer::callVideo(float) {
  engine::trace("callVideo:%d", loadNum);
  ++loadNum;
  if (loadNum == kTicks) leave();
}

void LoadLevelLayer::gatherLists() {
  while (nextList < lists.size()) pictures->add(lists[nextList++]());
}

void LoadLevelLayer::readPictures() {
  // One piece of work a frame besides taking what the decoder has finished: a list gathered,
  // a step of the match once its pictures are in, or (after every picture, since building a
  // layout reads its pictures) a dialog's texts.
  if (nextList < lists.size()) {
    pictures->add(lists[nextList++]());
    if (toMatch && nextList == kListsOfMatch) matchPictures = pictures->size();
    pictures->readAhead();
    return;
  }
  if (!pictures->done()) pictures->readAhead();
  if (toMatch && pictures->taken() >= matchPictures && buildMatchStep()) return;
  if (!pictures->done()) return;
  if (texts && !texts->done()) {
    texts->prepareNext();
    return;
  }
  unschedule(kReadKey);
}

bool LoadLevelLayer::buildMatchStep() {
  if (playable < 0) {
    playable = planeData::getInstance()->checkPlayable(matchLevel) ? 1 : 0;
    return true;
  }
  if (playable == 0) return false;
  if (!matchQueued) {
    matchQueued = true;
    match = BubbleGameScene::scene(matchSteps, matchLayer);
    return true;
  }
  return matchSteps.runNext();
}

engine::Scene* LoadLevelLayer::startMatch() {
  const int level = UserData::sharedUserData()->getCurrentLevel();
  if (level != matchLevel || playable < 0) {
    // Nothing asked ahead (or for another level): as if nothing was built.
    playable = -1;
    matchQueued = false;
    match.reset();
    matchSteps = engine::StepList();
    matchLevel = level;
    playable = planeData::getInstance()->checkPlayable(level) ? 1 : 0;
  }
  if (playable == 0) return nullptr;
  if (!matchQueued) return BubbleGameScene::scene();
  matchSteps.runAll();
  if (matchLayer) matchLayer->start();
  return match.get();
}

void LoadLevelLayer::leave() {
  unschedule(kTickKey);
  unschedule(kReadKey);
  // Frames that came faster than the decoder could follow (never at 60 frames a second): what
  // it has not given yet is read here, before the match is built.
  if (pictures) {
    gatherLists();
    pictures->finish();
  }
  engine::TouchDispatcher::instance().removeDelegate(this);
  removeFromParent();
  GlobalData* g = GlobalData::sharedGlobalData();
  // Replay and next level come here without the map's check: a level that cannot be played
  // leads back to the map instead of into a match that never ends.
  engine::Scene* next = g->getGiftOrGame() ? nullptr : startMatch();
  if (!next) next = majorScene::scene(majorScene::kModeLevelMap);
  engine::Director::instance().replaceScene(next);
  match.reset();
  g->setGiftOrGame(false);
  OpJni::hiddenNativeAd();
}
