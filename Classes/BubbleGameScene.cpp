/*
 * Builds a match scene in queued steps, then starts it. The scene's step list first receives
 * whatever the HUD's creation queues, then the step that attaches the HUD to this layer, and last
 * the one that attaches the layer to the scene. Only after they have run does start() open the
 * frame, key and touch callbacks, each of which goes to the HUD through `hudLayer`. That pointer
 * stays null until its step has run, so every use of it here is guarded.
 */
#include "BubbleGameScene.h"

#include <box2d/box2d.h>

#include "GameBubbleLayer.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "UserData.h"
#include "engine/core/Director.h"
#include "engine/base/StepList.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchDispatcher.h"

BubbleGameScene::BubbleGameScene() = default;

// The world itself belongs to the playfield, which destroys it with itself.
BubbleGameScene::~BubbleGameScene() = default;

engine::Scene* BubbleGameScene::scene() {
  engine::StepList steps;
  BubbleGameScene* layer = nullptr;
  // The list is run to its end right here, so start() finds the HUD already attached.
  engine::Scene* s = scene(steps, layer);
  steps.runAll();
  if (layer) layer->start();
  return s;
}

engine::Scene* BubbleGameScene::scene(engine::StepList& steps, BubbleGameScene*& layer) {
  engine::Scene* s = engine::Scene::create();
  layer = BubbleGameScene::create(steps);
  // Added once built, as the last of its construction; kept alive until then by the step.
  engine::RefPtr<BubbleGameScene> built(layer);
  // The step holds its own reference to the scene, since it may run frames later, when an
  // autoreleased object without another owner would be gone.
  engine::RefPtr<engine::Scene> into(s);
  if (built) steps.add([into, built] { into->addChild(built.get()); });
  return s;
}

BubbleGameScene* BubbleGameScene::create(engine::StepList& steps) {
  BubbleGameScene* layer = new BubbleGameScene();
  layer->autorelease();
  if (!layer->init(steps)) return nullptr;
  return layer;
}

bool BubbleGameScene::init(engine::StepList& steps) {
  int level = UserData::sharedUserData()->getCurrentLevel();
  showAds = !UserData::sharedUserData()->getIsAdFree();

  world = new b2World(b2Vec2(0.f, kGravityY));
  world->SetAllowSleeping(true);
  world->SetContinuousPhysics(true);

  addBackground();
  addSideBars();

  effectNode = engine::Sprite::create();
  effectNode->setScale(1.f);
  effectNode->setPosition(0.f, 0.f);
  addChild(effectNode, 0);

  // The HUD builds the playfield, whose field takes many steps; it is this layer's once built.
  engine::RefPtr<GameBubbleLayer> hud(GameBubbleLayer::create(level, this, world, steps));
  // Queued after the HUD's own steps, so `hud` is fully built when it is attached; the captured
  // reference keeps it alive until then.
  steps.add([this, hud] {
    hudLayer = hud.get();
    if (hudLayer) addChild(hudLayer, 0);
    setTag(kTag);
  });
  return true;
}

void BubbleGameScene::start() {
  const int level = UserData::sharedUserData()->getCurrentLevel();
  UserData::sharedUserData()->setIsYingdaoEnd(false);
  OpJni::onEvent("into_level", "level_id", level);
  OpJni::umengStartLevel(level);
  if (hudLayer) hudLayer->start();
  scheduleUpdate();
  setKeypadEnabled(true);
  registerTargetedTouches(0, true);
}

void BubbleGameScene::addBackground() {
  engine::Size vs = engine::Director::instance().getVisibleSize();
  engine::Vec2 origin = engine::Director::instance().getVisibleOrigin();
  engine::Sprite* bg = engine::Sprite::create(kBackground);
  bg->setPosition(origin.x + vs.width * 0.5f, origin.y + vs.height * 0.5f);
  engine::Size tex = bg->getContentSize();
  // A background without a size keeps its scale, which avoids a division by zero.
  if (tex.width > 0.f && tex.height > 0.f) {
    bg->setScaleX(vs.width / tex.width);
    bg->setScaleY(vs.height / tex.height);
  }
  addChild(bg, 0);
}

void BubbleGameScene::addSideBars() {
  GlobalData* g = GlobalData::sharedGlobalData();
  if (!g->centerContent) return;
  engine::Size vs = engine::Director::instance().getVisibleSize();
  // Half the width left over beside the play area. With a visible width of 960 and a design width
  // of 720 it is 480 - 360 = 120: the left bar covers 0 to 120, the right one 840 to 960.
  float offset = vs.width * 0.5f - g->designWidth * 0.5f;
  const engine::Color4B shade(0, 0, 0, 50);
  engine::ColorLayer* left = engine::ColorLayer::create(shade, offset, vs.height);
  left->setPosition(0.f, 0.f);
  addChild(left, 1);
  engine::ColorLayer* right = engine::ColorLayer::create(shade, offset, vs.height);
  right->setPosition(vs.width - offset, 0.f);
  addChild(right, 1);
}

bool BubbleGameScene::onTouchBegan(engine::Touch* touch) {
  return hudLayer ? hudLayer->onTouchBegan(touch) : false;
}

void BubbleGameScene::onTouchMoved(engine::Touch* touch) {
  if (hudLayer) hudLayer->onTouchMoved(touch);
}

void BubbleGameScene::onTouchEnded(engine::Touch* touch) {
  if (hudLayer) hudLayer->onTouchEnded(touch);
}

void BubbleGameScene::keyBackClicked() {
  SoundControl::sharedSoundControl()->playEffect("btn");
  if (hudLayer) hudLayer->keyBackClicked();
}

void BubbleGameScene::update(float dt) {
  // The HUD goes first, so a removal sound queued during its frame plays in the same frame.
  if (hudLayer) hudLayer->update(dt);
  SoundControl::sharedSoundControl()->upPlayEffect();
}
