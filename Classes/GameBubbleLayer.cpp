#include "GameBubbleLayer.h"

#include "BubbleGameScene.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "UserData.h"
#include "atlasMapLayer.h"
#include "planeData.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

GameBubbleLayer::GameBubbleLayer() {
  // A new match starts without the free continuation of the last one.
  GlobalData::sharedGlobalData()->setfreeFuhuo(false);
}

GameBubbleLayer::~GameBubbleLayer() = default;

GameBubbleLayer* GameBubbleLayer::create(int level, BubbleGameScene* scene, b2World* world) {
  GameBubbleLayer* layer = new GameBubbleLayer();
  layer->autorelease();
  if (!layer->init(level, scene, world)) return nullptr;
  return layer;
}

bool GameBubbleLayer::init(int levelNumber, BubbleGameScene* gameScene, b2World* physics) {
  scene = gameScene;
  world = physics;
  level = levelNumber;
  playfield = atlasMapLayer::create(level, scene, world);
  if (playfield) addChild(playfield, 0);
  setTag(kTag);
  UserData::sharedUserData()->SetValueByKey(UserData::kGameResurrection, "0");
  initUi();
  refreshShow();
  return true;
}

void GameBubbleLayer::initUi() {
  uiLayer = engine::WidgetLayer::create();
  engine::Widget* root = engine::LayoutReader::instance().widgetFromFile(kLayoutFile);
  if (root) uiLayer->addWidget(root);
  addChild(uiLayer, 11);
  topPanel = root ? root->findWidget("main_goal") : nullptr;
  getUiParam();
}

void GameBubbleLayer::getUiParam() {
  planeData* data = planeData::getInstance();
  goalType = data->Type;
  goalNumber = data->Number;
  star1Score = data->star1;
  star2Score = data->star2;
  star3Score = data->star3;
  ball_number = data->BallNumber + GlobalData::sharedGlobalData()->getGiftBubbleNum();
}

void GameBubbleLayer::update(float dt) {
  if (playfield) playfield->update(dt);
  if (!all_inited && playfield && playfield->fieldReady) {
    allInited();
    all_inited = true;
  }
  refreshShow();
}

void GameBubbleLayer::refreshShow() {
  // The score, star, goal, booster and shots widgets are refreshed by the rest of the HUD.
}

void GameBubbleLayer::allInited() {
  // The tutorial guide of tutorial levels is added here by the rest of the HUD.
}

bool GameBubbleLayer::onTouchBegan(engine::Touch* touch) {
  return playfield ? playfield->onTouchBegan(touch) : false;
}

void GameBubbleLayer::onTouchMoved(engine::Touch* touch) {
  if (playfield) playfield->onTouchMoved(touch);
}

void GameBubbleLayer::onTouchEnded(engine::Touch* touch) {
  if (playfield) playfield->onTouchEnded(touch);
}

void GameBubbleLayer::keyBackClicked() {
  // Opens the pause dialog once it exists (with the rest of the HUD).
}

engine::Size GameBubbleLayer::getUpPannelSize() const {
  return topPanel ? topPanel->getContentSize() : engine::Size();
}

void GameBubbleLayer::reduceBubble(int n) {
  engine::NotificationCenter::instance().postNotification("shoot_the_first_bubble");
  SoundControl::sharedSoundControl()->playEffect("shoot");
  ball_number -= n;
}

void GameBubbleLayer::SwitchBubblemusic() {
  SoundControl::sharedSoundControl()->playEffect("switch");
}

void GameBubbleLayer::musicBubbleRemove() { SoundControl::sharedSoundControl()->playEffect("eliminate"); }

void GameBubbleLayer::musicLightBubbleSpark() {
  SoundControl::sharedSoundControl()->playEffect("lightning");
}

void GameBubbleLayer::musicRockRemove() { SoundControl::sharedSoundControl()->playEffect("rock"); }

void GameBubbleLayer::BlackHoleBlastmusic() {
  SoundControl::sharedSoundControl()->playEffect("blackhole");
}

void GameBubbleLayer::musicGemBreak() { SoundControl::sharedSoundControl()->playEffect("gembreak"); }

void GameBubbleLayer::musicBombExplode() {
  SoundControl::sharedSoundControl()->playEffect("bomb");
  OpJni::onEvent("prop_bomb", "prop_bomb", 1);
}

void GameBubbleLayer::musicFlameBubble() {
  SoundControl::sharedSoundControl()->playEffect("fire");
  OpJni::onEvent("prop_fire", "prop_fire", 1);
}
