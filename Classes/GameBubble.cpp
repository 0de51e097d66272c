#include "GameBubble.h"

#include <box2d/box2d.h>
#include <stdio.h>
#include <stdlib.h>

#include <memory>

#include "DataText.h"
#include "GameBubbleData.h"
#include "GameBubbleDown.h"
#include "GameBubbleLayer.h"
#include "ShiftLogic.h"
#include "SoundControl.h"
#include "UpData.h"
#include "atlasMapLayer.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/anim/Armature.h"
#include "engine/physics/Box2DAdapter.h"
#include "engine/physics/ShapeCache.h"
#include "engine/services/Log.h"
#include "planeData.h"

namespace {

constexpr float kMetresPerPoint = 0.03125f;
constexpr float kRemoveWaveStep = 0.07f;  // seconds between the pops of a removal wave
constexpr int kDisplayZ = 2;
constexpr int kCloudZ = 6000;
constexpr int kBoosterBubbleZ = 5001;
// A bubble whose armature is missing is drawn as a box of a field bubble's size: the rules find
// a bubble through its display node, so without one it would hang in the field untouchable.
const engine::Size kStandInSize(64.f, 64.f);

/// A uniform number in [0, 1): a 31-bit random integer times 2^-31.
double uniform01() { return static_cast<double>(lrand48()) * (1.0 / 2147483648.0); }

b2Vec2 toMetres(const engine::Vec2& p) { return b2Vec2(p.x * kMetresPerPoint, p.y * kMetresPerPoint); }

void playMovement(engine::Armature* armature, const std::string& movement) {
  if (armature) armature->getAnimation()->play(movement);
}

bool endsMovement(engine::MovementEventType type) {
  // A looping removal would otherwise hold its bubble (and a lightning body) for ever.
  return type == engine::MovementEventType::Complete ||
         type == engine::MovementEventType::LoopComplete;
}

/// Plays `first`, then `then` once `first` has ended, unless `skip()` says otherwise by then.
void playThen(engine::Armature* armature, const std::string& first, const std::string& then,
              std::function<bool()> skip = nullptr) {
  if (!armature) return;
  armature->getAnimation()->setMovementEventCallback(
      [first, then, skip](engine::Armature* a, engine::MovementEventType type,
                          const std::string& movement) {
        if (!endsMovement(type) || movement != first) return;
        if (skip && skip()) return;
        a->getAnimation()->play(then);
      });
  armature->getAnimation()->play(first);
}

// ---- calls into the match around the bubble ---------------------------------------------------
// The HUD layer (goal counting, scores, sounds, goal flyers) and the rules engine (rocks and
// clouds next to a removal, lightning rows, falls) are built on top of the entity. Every call the
// entity makes into them goes through these functions, so that wiring them up is a change in this
// one place.
namespace match {
GameBubbleLayer* hudOf(const GameBubble* b) {
  return b && b->mapLayer ? b->mapLayer->getGameBubbleLayer() : nullptr;
}
void sureRemoveBubble(GameBubble* b) {
  if (GameBubbleLayer* hud = hudOf(b)) hud->sureRemoveBubble(b);
}
void addScore(int points, const engine::Vec2& p, GameBubble* b) {
  if (GameBubbleLayer* hud = hudOf(b)) hud->addScore(points, p, b);
}
void showRemoveBubble(GameBubble* b) {
  if (GameBubbleLayer* hud = hudOf(b)) hud->showRemoveBubble(b);
}
void musicBubbleRemove(GameBubble* b) {
  if (GameBubbleLayer* hud = hudOf(b)) hud->musicBubbleRemove();
}
void musicLightBubbleSpark(GameBubble* b) {
  if (GameBubbleLayer* hud = hudOf(b)) hud->musicLightBubbleSpark();
}
void musicRockRemove(GameBubble* b) {
  if (GameBubbleLayer* hud = hudOf(b)) hud->musicRockRemove();
}
void BlackHoleBlastmusic(GameBubble* b) {
  if (GameBubbleLayer* hud = hudOf(b)) hud->BlackHoleBlastmusic();
}
void musicBombExplode(GameBubble* b) {
  if (GameBubbleLayer* hud = hudOf(b)) hud->musicBombExplode();
}
void musicFlameBubble(GameBubble* b) {
  if (GameBubbleLayer* hud = hudOf(b)) hud->musicFlameBubble();
}
void musicGemBreak(GameBubble* b) {
  if (GameBubbleLayer* hud = hudOf(b)) hud->musicGemBreak();
}
ShiftLogic* rulesOf(GameBubble* bubble) {
  return bubble->mapLayer ? bubble->mapLayer->getShiftLogic() : nullptr;
}
void RoundBallcheck(GameBubble* bubble) {
  if (ShiftLogic* rules = rulesOf(bubble)) rules->RoundBallcheck(bubble);
}
/// The lightning bubble clears its row; then whatever hung from it falls.
void lightningBlast(GameBubble* bubble) {
  ShiftLogic* rules = rulesOf(bubble);
  if (!rules) return;
  rules->LightningBallcheck(bubble);
  rules->BubbleFall(rules->checkFallBubble());
}
}  // namespace match

}  // namespace

// ---- construction -------------------------------------------------------------------------------

GameBubble* GameBubble::create(const LEVELDATA& entry, atlasMapLayer* layer) {
  auto* bubble = new GameBubble();
  bubble->autorelease();
  return bubble->init(entry, layer) ? bubble : nullptr;
}

GameBubble* GameBubble::create(const BUBBLE_DATA& row, atlasMapLayer* layer) {
  auto* bubble = new GameBubble();
  bubble->autorelease();
  return bubble->init(row, layer) ? bubble : nullptr;
}

GameBubble* GameBubble::createReadyBubble(atlasMapLayer* layer) {
  auto* bubble = new GameBubble();
  bubble->autorelease();
  return bubble->initReadyBubble(layer) ? bubble : nullptr;
}

bool GameBubble::init(const LEVELDATA& entry, atlasMapLayer* layer) {
  bubbleData = GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(entry.key);
  bubbleData.I = entry.I;
  bubbleData.C = entry.C;
  levelRecord = entry;
  setRowColIndex(-1, -1);
  mapLayer = layer;
  return true;
}

bool GameBubble::init(const BUBBLE_DATA& row, atlasMapLayer* layer) {
  bubbleData = row;
  setRowColIndex(-1, -1);
  mapLayer = layer;
  return true;
}

bool GameBubble::initReadyBubble(atlasMapLayer* layer) {
  mapLayer = layer;
  std::vector<ObjChance>& entries = planeData::getInstance()->ObjChance;
  for (ObjChance& entry : entries) entry.found = false;

  // Only kinds that still hang in the eight rows above the first empty row are offered.
  const int firstEmpty = getBoardRow();
  std::vector<const ObjChance*> candidates;
  for (ObjChance& entry : entries) {
    for (int row = firstEmpty - 1; row >= 0 && row >= firstEmpty - 8 && !entry.found; --row) {
      for (int col = 0; col < kGridCols - row % 2; ++col) {
        const GameBubble* b = mapLayer ? mapLayer->bubbleGrid[row][col] : nullptr;
        if (b && b->bubbleData.key == entry.Key) {
          entry.found = true;
          candidates.push_back(&entry);
          break;
        }
      }
    }
  }
  if (candidates.empty())
    for (const ObjChance& entry : entries) candidates.push_back(&entry);

  std::string key;
  if (candidates.empty()) {
    engine::log("GameBubble: the level lists no launcher bubbles; using the catalogue's default");
  } else {
    const int n = static_cast<int>(candidates.size());
    const float u = static_cast<float>(lrand48()) * (1.f / 2147483648.f);
    int i = static_cast<int>(u * static_cast<float>(n));
    if (i >= n) i = 0;
    key = candidates[i]->Key;
  }
  bubbleData = GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(key);
  setRowColIndex(-1, -1);
  return true;
}

void GameBubble::setRowColIndex(int row, int col) {
  setRowIndex(row);
  setColumnIndex(col);
}

int GameBubble::getBoardRow() const {
  if (!mapLayer) return 0;
  for (int row = 0; row < kGridRows; ++row) {
    bool empty = true;
    for (int col = 0; col < kGridCols - row % 2 && empty; ++col)
      empty = mapLayer->bubbleGrid[row][col] == nullptr;
    if (empty) return row;
  }
  return 0;
}

// ---- geometry -----------------------------------------------------------------------------------

bool GameBubble::onGrid() const { return !(getRowIndex() == -1 && getColumnIndex() == -1); }

float GameBubble::scrollOffset() const { return mapLayer ? mapLayer->scrollOffset : 0.f; }

engine::Vec2 GameBubble::bodyPoint() const {
  if (!mapLayer) return {};
  if (!onGrid()) return mapLayer->getReadyPos(readySlot);
  return mapLayer->getPosByRowAndCol(getRowIndex(), getColumnIndex());
}

engine::Vec2 GameBubble::displayPointFor(const engine::Vec2& point) const {
  // On-grid displays live in the field layer, which the scroll logic moves by scrollOffset.
  return onGrid() ? point - engine::Vec2(0.f, scrollOffset()) : point;
}

engine::Vec2 GameBubble::cellPosition() const {
  if (!mapLayer || !atlasMapLayer::IsValidPos(getRowIndex(), getColumnIndex()))
    return display ? display->getPosition() : engine::Vec2();
  return mapLayer->getPosByRowAndCol(getRowIndex(), getColumnIndex()) -
         engine::Vec2(0.f, scrollOffset());
}

// ---- display and body ---------------------------------------------------------------------------

bool GameBubble::hasBodyKind() const {
  return bubbleData.bodyKind == "0" || (bubbleData.bodyKind == "1" && bubbleData.I == 0);
}

std::string GameBubble::displayName() const {
  if (bubbleData.bodyKind == "1")
    return datatext::formatIntPlaceholders(bubbleData.artName, bubbleData.C);
  return bubbleData.artName;
}

void GameBubble::createDisplay() {
  if (!hasBodyKind()) return;
  display = engine::Armature::createOrStandIn(displayName(), kStandInSize);
  if (!display) return;
  display->setTag(kDisplayTag);
  addChild(display, kDisplayZ);
  playMovement(display, displayName() + "_Static");
}

void GameBubble::initBody(b2World* w, b2Body* anchor, RowCol cell, bool isFieldBody, int slot) {
  world = w;
  anchorBody = anchor;
  fieldBody = isFieldBody;
  readySlot = slot;
  setRowColIndex(cell.row, cell.col);
  // A gem's outer cells (body kind "1" with I set) get neither: they only hold their cell.
  createDisplay();
  createBody();
  // Every new display starts scroll-shifted, launcher bubbles too: the first one of a match
  // then visibly slides into the shooting position (its move is tagged, so the frame's
  // mirroring leaves it alone), and the others are put on their bodies by the next frame.
  if (display) display->setPosition(bodyPoint() - engine::Vec2(0.f, scrollOffset()));
  if (levelRecord.F != "N") addFunction();
}

void GameBubble::createBody() {
  if (body || !world || !hasBodyKind()) return;
  const engine::Vec2 point = bodyPoint();

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = toMetres(point);
  body = world->CreateBody(&def);
  engine::setBodyNode(body, display);

  if (bubbleData.bodyKind == "0") {
    if (!fieldBody) body->SetGravityScale(0.f);
    b2CircleShape circle;
    circle.m_radius = fieldBody ? 1.0f : 0.5625f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0.f;
    fixture.density = fieldBody ? 1.2f : 0.f;
    fixture.restitution = fieldBody ? 0.f : 1.0f;
    fixture.filter.categoryBits = kCategoryBubble;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    fixture.isSensor = false;
    body->CreateFixture(&fixture);
  } else {
    engine::ShapeCache::instance().addFixturesToBody(body, "gem");
    if (display) display->setAnchorPoint(engine::ShapeCache::instance().anchorPointForShape("gem"));
  }

  if (display) display->setPosition(displayPointFor(point));
  addJoint(point);
}

void GameBubble::addJoint(const engine::Vec2& point) {
  if (!body || !world || !anchorBody) return;
  jointed = true;
  const b2Vec2 p = toMetres(point);
  const b2Vec2 c = body->GetPosition();
  // Four crossed springs of about 0.14 m pull the bubble back to the point.
  const float a[4][2] = {{-0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}, {0.2f, -0.2f}};
  for (const auto& d : a) {
    const b2Vec2 onAnchor(p.x + d[0], p.y + d[1]);
    const b2Vec2 onBubble(c.x + d[0] * 0.5f, c.y + d[1] * 0.5f);
    engine::createDistanceJoint(world, anchorBody, body, onAnchor, onBubble, 2.8f, 0.f, true);
  }
}

void GameBubble::removeJoint() {
  if (!body || !world) return;
  while (b2JointEdge* edge = body->GetJointList()) world->DestroyJoint(edge->joint);
}

void GameBubble::removeBody() {
  if (!body) return;
  if (world) world->DestroyBody(body);
  body = nullptr;
}

void GameBubble::concealBody() {
  if (!body) return;
  removeJoint();
  removeBody();
  setIsShow(false);
  if (display) display->setVisible(false);
  if (cloud) cloud->setVisible(false);
}

void GameBubble::showBody() {
  if (body) return;
  setIsShow(true);
  if (display) display->setVisible(true);
  if (cloud) cloud->setVisible(true);
  fieldBody = true;
  createBody();
}

void GameBubble::showBody2() {
  if (body) return;
  setIsShow(true);
  fieldBody = true;
  createBody();
}

// ---- animations ---------------------------------------------------------------------------------

void GameBubble::playRound() {
  if (getIsHuoQiuMoving()) return;
  playMovement(display, bubbleData.artName + "_Round");
}

void GameBubble::playArmature(const std::string& name) {
  if (getIsHuoQiuMoving()) return;
  playThen(display, bubbleData.artName + "_" + name, bubbleData.artName + "_Static",
           [this] { return getIsHuoQiuMoving(); });
}

void GameBubble::playMoving() {
  setIsHuoQiuMoving(true);
  setIsMoving(true);
  playMovement(display, bubbleData.artName + "_Moving");
}

void GameBubble::replaceDisplay(const std::string& name) {
  engine::Vec2 position;
  engine::Vec2 scale(1.f, 1.f);
  engine::Vec2 anchor;
  if (display) {
    position = display->getPosition();
    scale = engine::Vec2(display->getScaleX(), display->getScaleY());
    anchor = display->getAnchorPoint();
  }
  // The cloud is a child of the display; keep it rather than lose it with the old display.
  const bool hadDisplay = display != nullptr;
  engine::RefPtr<engine::Armature> keptCloud(cloud);
  if (cloud) cloud->removeFromParent(false);
  if (display) display->removeFromParent();

  display = engine::Armature::createOrStandIn(name, kStandInSize);
  if (display) {
    display->setTag(kDisplayTag);
    if (hadDisplay) display->setAnchorPoint(anchor);  // a gem keeps its shape's anchor
    display->setPosition(position);
    display->setScaleX(scale.x);
    display->setScaleY(scale.y);
    addChild(display, kDisplayZ);
    if (keptCloud) display->addChild(keptCloud.get(), kCloudZ);
  }
  if (!display) cloud = nullptr;
  if (body) engine::setBodyNode(body, display);
}

void GameBubble::changeBaoshiColor(int color) {
  bubbleData.C = color;
  replaceDisplay(datatext::formatIntPlaceholders(bubbleData.artName, color));
}

bool GameBubble::reduceLife() {
  const int life = getLefe();
  if (life <= 1) return false;
  setLefe(life - 1);
  if (life == 3) playThen(display, "heidong_Hit", "heidong_Static01");
  if (life - 1 == 1) playThen(display, "heidong_Hit01", "heidong_Static02");
  return true;
}

void GameBubble::addFunction() {
  setIsFunction(true);
  const Up_Ddata row = UpData::SharedUpDate()->GetUpDateByKey(levelRecord.F);
  if (!display) return;
  cloud = engine::Armature::create(row.artName);
  if (!cloud) return;
  cloud->setTag(kCloudTag);
  display->addChild(cloud, kCloudZ);
}

void GameBubble::removeYunduo() {
  if (!getIsFunction()) return;
  setIsFunction(false);
  playMovement(cloud, "yunduo_Remove");
}

// ---- removal ------------------------------------------------------------------------------------

void GameBubble::removeBubble() {
  // Once the removal step has run the bubble is gone; removing it again would count it twice.
  if (getIsWaitRemove() || getIsRemoveBack()) return;
  match::sureRemoveBubble(this);
  if (display) display->setPosition(cellPosition());

  const int row = getRowIndex();
  const int col = getColumnIndex();
  if (mapLayer && planeData::getInstance()->Type == 0 && atlasMapLayer::IsValidPos(row, col))
    if (GameBubbleDown* tile = mapLayer->tileGrid[row][col]) tile->playHit();

  setIsWaitRemove(true);
  runAction(engine::Sequence::create(
      engine::DelayTime::create(static_cast<float>(getIRemoveIndex()) * kRemoveWaveStep),
      engine::CallFunc::create([this] { removeStep(); })));
}

void GameBubble::removeStep() {
  if (getIsRemoveBack()) return;
  if (display) display->setPosition(cellPosition());
  setIsRemoveBack(true);
  match::RoundBallcheck(this);

  const int kind = bubbleData.kind;
  if (display) {
    const engine::Vec2 p = display->getPosition() + engine::Vec2(0.f, scrollOffset());
    switch (kind) {
      case 0: match::addScore(5, p, this); match::musicBubbleRemove(this); break;
      case 1: match::addScore(20, p, this); match::musicBubbleRemove(this); break;
      case 2: match::musicLightBubbleSpark(this); break;
      case 3: match::musicRockRemove(this); break;
      case 4: match::addScore(300, p, this); match::BlackHoleBlastmusic(this); break;
      default: break;
    }
  }
  if (getIsZhaDan()) match::musicBombExplode(this);
  if (getIsHuoQiu()) match::musicFlameBubble(this);

  if (body && getRowIndex() != -1 && mapLayer)
    body->SetTransform(toMetres(mapLayer->getPosByRowAndCol(getRowIndex(), getColumnIndex())), 0.f);

  setIsWaitRemove(false);
  setIsRemoving(true);
  // A lightning bubble keeps its body while its removal plays (the field waits for it). Without
  // a display nothing plays, so nothing is worth waiting for.
  if (kind == 2 && display)
    setIsShanDianRemoving(true);
  else
    removeBody();
  if (!display) {
    removeFromParent();
    return;
  }

  if (kind == 2) match::lightningBlast(this);
  startRemovalAnimation();
  if (getIsFunction()) playMovement(cloud, "yunduo_Remove");
  if (bubbleData.artName == "cat") SoundControl::sharedSoundControl()->playEffect("catsave");
  if (kind == 6) match::musicGemBreak(this);

  display->getAnimation()->setFrameEventCallback(
      [this](engine::Armature*, const std::string&, int) { match::showRemoveBubble(this); });
  // The goal flyer waits for a frame event of the removal; a removal without one (a stand-in,
  // a damaged file) launches it now, or the goal would be met without ever being counted.
  if (display->getAnimation()->frameEventCount(displayName() + "_Remove") == 0)
    match::showRemoveBubble(this);
  detachWhenMovementEnds();
  setTag(kRemovingTag);
}

void GameBubble::startRemovalAnimation() {
  if (!hasBodyKind()) return;
  display->getAnimation()->play(displayName() + "_Remove");
  display->setPosition(cellPosition());
}

void GameBubble::detachWhenMovementEnds() {
  if (!display) {
    finishRemoval();
    return;
  }
  display->getAnimation()->setMovementEventCallback(
      [this](engine::Armature*, engine::MovementEventType type, const std::string&) {
        if (endsMovement(type)) finishRemoval();
      });
}

void GameBubble::finishRemoval() {
  if (body && bubbleData.kind == 2) removeBody();
  // Runs inside the display's own callback: keep both alive until the end of the frame.
  retain();
  autorelease();
  removeFromParent();
}

void GameBubble::removeBubble2() {
  setIsRemoving(true);
  if (bubbleData.kind == 2 && body) {
    setIsShanDianRemoving(true);
    keepLightningBodyUntilNextFrame();
  } else {
    removeBody();
  }
  removeFromParent();
}

void GameBubble::keepLightningBodyUntilNextFrame() {
  if (!mapLayer || !mapLayer->isRunning()) {
    removeBody();
    return;
  }
  // The timer holds a reference to the bubble, so the body's display (its child) outlives the
  // body; the playfield dropping its timers unholds it as well. The reference is given back
  // through the release pool: freeing a node while the scheduler drops a timer is not safe.
  struct Hold {
    explicit Hold(GameBubble* b) : bubble(b) { bubble->retain(); }
    ~Hold() { bubble->autorelease(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    GameBubble* bubble;
  };
  auto hold = std::make_shared<Hold>(this);
  char key[48];
  snprintf(key, sizeof key, "keptLightningBody%p", static_cast<void*>(this));
  mapLayer->scheduleOnce([hold](float) { hold->bubble->removeBody(); }, 0.f, key);
}

void GameBubble::playBoosterRemoval(const char* movement) {
  removeBody();
  match::showRemoveBubble(this);
  playMovement(display, movement);
  detachWhenMovementEnds();
}

void GameBubble::removeHuoQiu() {
  setIsRemoving(true);
  playBoosterRemoval("fireball_Remove");
  match::musicFlameBubble(this);
}

void GameBubble::removeZhaDan() {
  setIsRemoving(true);
  playBoosterRemoval("zhadan_Remove");
  match::musicBombExplode(this);
}

void GameBubble::removeCaiQiu() {
  setIsRemove(true);
  playBoosterRemoval("caiqiu_Remove");
}

// ---- boosters -----------------------------------------------------------------------------------

void GameBubble::changeToBooster(const char* name, bool sensor) {
  replaceDisplay(name);
  bubbleData.artName = name;
  if (body && body->GetFixtureList()) body->GetFixtureList()->SetSensor(sensor);
  setIsSkill(true);
  playMovement(display, bubbleData.artName + "_Round");
}

void GameBubble::changeToHuoQiu() {
  setIsHuoQiu(true);
  setIsZhaDan(false);
  setIsCaiQiu(false);
  changeToBooster("fireball", true);
  setZOrder(kBoosterBubbleZ);
}

void GameBubble::changeToZhaDan() {
  setIsHuoQiu(false);
  setIsZhaDan(true);
  setIsCaiQiu(false);
  changeToBooster("zhadan", false);
  setZOrder(kBoosterBubbleZ);
}

void GameBubble::changeToCaiQiu() {
  setIsHuoQiu(false);
  setIsZhaDan(false);
  setIsCaiQiu(true);
  changeToBooster("caiqiu", false);
}

// ---- falling ------------------------------------------------------------------------------------

void GameBubble::setFallingMaterial(float density, float restitution, float friction) {
  setIsfall(true);
  setIsRemoving(true);
  removeJoint();
  removeYunduo();
  if (!body) return;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    b2Filter filter;
    filter.categoryBits = kCategoryFalling;
    filter.maskBits = kMaskFalling;  // no longer meets hanging and launcher bubbles
    filter.groupIndex = 0;
    f->SetFilterData(filter);
    f->SetDensity(density);  // the mass stays as it was: it is not recomputed
    f->SetRestitution(restitution);
    f->SetFriction(friction);
  }
}

void GameBubble::fallBubble() {
  setFallingMaterial(100.f, 0.6f, 10.8f);
  if (!body) return;
  if (body->GetType() == b2_dynamicBody) {
    const b2Vec2 centre = body->GetWorldCenter();
    body->ApplyLinearImpulse(b2Vec2(static_cast<float>(-20.0 * uniform01()), 0.f), centre, true);
    body->ApplyLinearImpulse(b2Vec2(static_cast<float>(20.0 * uniform01()), 0.f), centre, true);
    body->ApplyLinearImpulse(b2Vec2(0.f, static_cast<float>(-30.0 - 20.0 * uniform01())), centre,
                             true);
  }
  if (body->GetType() != b2_staticBody)
    body->SetAngularVelocity(static_cast<float>(5.0 * uniform01()));
}

void GameBubble::fallBubble2() { setFallingMaterial(1000.f, 0.6f, 5.8f); }
