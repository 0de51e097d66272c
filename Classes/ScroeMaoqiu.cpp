/*
 * Puts a scoring pet on the playfield: a fixed round body that bubbles bounce off, tied to a
 * holder sprite that carries the animated armature. Each level has its own armature and points,
 * and a level change swaps the armature while holder and body stay. addScore() turns a bounce into
 * points from the level, the current combo and the bubble's own bounce count. Movements fall back
 * to "Static" when they end, until removeMaoQiu() takes the body away and lets "Remove" finish the
 * pet.
 */
#include "ScroeMaoqiu.h"

#include <box2d/box2d.h>

#include <string>

#include "BubbleGameScene.h"
#include "GameBubble.h"
#include "GameBubbleLayer.h"
#include "ShiftLogic.h"
#include "atlasMapLayer.h"
#include "engine/anim/Armature.h"
#include "engine/core/Sprite.h"
#include "engine/physics/Box2DAdapter.h"

namespace {

// Positions are in points but Box2D works in metres: x = 100 becomes 3.125.
constexpr float kPointsPerMetre = 32.f;

struct PetLevel {
  const char* armature;
  int points;       // combo count up to 4
  int comboPoints;  // combo count above 4
};
constexpr PetLevel kLevels[ScroeMaoqiu::kMaxLevel] = {
    {"maoqiu_lan", 10, 25},
    {"maoqiu_huang", 25, 50},
    {"maoqiu_hong", 50, 100},
};

constexpr engine::Vec2 kSlotPlaces[] = {{100.f, 300.f}, {210.f, 250.f}, {250.f, 340.f},
                                        {470.f, 250.f}, {540.f, 350.f}, {620.f, 260.f}};
constexpr int kSlotCount = static_cast<int>(sizeof(kSlotPlaces) / sizeof(kSlotPlaces[0]));

// Levels count from 1 and are clamped, so 0 gives the first row and 5 the third.
const PetLevel& levelEntry(int level) {
  if (level < 1) level = 1;
  if (level > ScroeMaoqiu::kMaxLevel) level = ScroeMaoqiu::kMaxLevel;
  return kLevels[level - 1];
}

}  // namespace

// ---- tables -----------------------------------------------------------------------------------

int ScroeMaoqiu::basePoints(int level, bool bigCombo) {
  const PetLevel& entry = levelEntry(level);
  return bigCombo ? entry.comboPoints : entry.points;
}

// n is which bounce this is for the bubble. At level 2 with a big combo the third bounce gives 50
// * 3 = 150, and twice that once n has reached kDoubleFromHit.
int ScroeMaoqiu::bouncePoints(int level, int combo, int n) {
  const int points = basePoints(level, combo > kBigCombo) * n;
  return n >= kDoubleFromHit ? points * 2 : points;
}

const char* ScroeMaoqiu::armatureName(int level) { return levelEntry(level).armature; }

engine::Vec2 ScroeMaoqiu::slotPlace(int slot, bool showAds) {
  // An unknown slot falls back to the first place instead of reading past the table.
  if (slot < 0 || slot >= kSlotCount) slot = 0;
  engine::Vec2 at = kSlotPlaces[slot];
  if (showAds) at.y += kAdsRaise;
  return at;
}

// ---- building ---------------------------------------------------------------------------------

ScroeMaoqiu* ScroeMaoqiu::create(int slot, atlasMapLayer* layer) {
  auto* pet = new ScroeMaoqiu();
  // Handed to the autorelease pool before init(), so a pet whose init() fails is freed without a
  // delete here.
  pet->autorelease();
  return pet->init(slot, layer) ? pet : nullptr;
}

bool ScroeMaoqiu::init(int slot, atlasMapLayer* layer) {
  if (!layer || !layer->getWorld()) return false;
  world = layer->getWorld();
  mapLayer = layer;

  // The holder comes first: replaceArmature() adds to it and createBody() links the body to it.
  holder = engine::Sprite::create();
  addChild(holder);
  replaceArmature(armatureName(level));
  holder->setTag(kHolderTag);

  BubbleGameScene* scene = layer->getGameScene();
  const engine::Vec2 centre = slotPlace(slot, scene && scene->showAds);
  holder->setPosition(centre);
  createBody(centre);
  playArmature("Add");
  return true;
}

void ScroeMaoqiu::createBody(const engine::Vec2& centre) {
  b2BodyDef def;
  // A static body is not moved by bounces or gravity, so the pet stays at its slot.
  def.type = b2_staticBody;
  def.position.Set(centre.x / kPointsPerMetre, centre.y / kPointsPerMetre);
  def.awake = true;
  def.allowSleep = true;
  def.gravityScale = 1.f;
  body = world->CreateBody(&def);
  engine::setBodyNode(body, holder);

  b2CircleShape circle;
  circle.m_radius = kRadiusMetres;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = 1.2f;
  // With Box2D's default mixing, zero friction here makes the whole contact frictionless, and the
  // larger restitution wins, so a bounce keeps at least 0.8.
  fixture.friction = 0.f;
  fixture.restitution = 0.8f;
  fixture.isSensor = false;
  fixture.filter.categoryBits = GameBubble::kCategoryFalling;
  fixture.filter.maskBits = GameBubble::kMaskFalling;
  fixture.filter.groupIndex = 0;
  body->CreateFixture(&fixture);
}

void ScroeMaoqiu::replaceArmature(const char* name) {
  if (armature) armature->removeFromParent();
  armature = engine::Armature::create(name);
  // The pet goes on without a picture if the armature cannot be made; the movement methods test
  // for null.
  if (!armature) return;
  armature->setTag(kArmatureTag);
  holder->addChild(armature, kArmatureZ);
  armature->getAnimation()->setMovementEventCallback(
      [this](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
        if (type == engine::MovementEventType::Complete) onMovementEnd(movement);
      });
}

// ---- movements --------------------------------------------------------------------------------

void ScroeMaoqiu::playArmature(const char* suffix) {
  if (!armature) return;
  armature->getAnimation()->play(armature->getArmatureName() + "_" + suffix);
}

void ScroeMaoqiu::playHitAction() { playArmature("Hit"); }

// Movement names are the armature's name plus a suffix: when "maoqiu_lan_Hit" ends,
// "maoqiu_lan_Static" starts. The end of "Static" itself starts nothing, and a leaving pet waits
// for "Remove".
void ScroeMaoqiu::onMovementEnd(const std::string& movement) {
  const std::string name = armature ? armature->getArmatureName() : std::string();
  if (leaving) {
    if (movement == name + "_Remove") removeFromParent();
    return;
  }
  if (movement != name + "_Static") playArmature("Static");
}

void ScroeMaoqiu::LevelUp() {
  // A red pet keeps its looks and its level: there is no table row above it.
  if (level < kMaxLevel) {
    // level goes up after the swap, hence the + 1; playArmature() below then uses the new
    // armature's name.
    replaceArmature(armatureName(level + 1));
    ++level;
  }
  playArmature("Add");
}

void ScroeMaoqiu::changeColor() {
  // Must be read before level is overwritten; it selects the "Add02" entrance.
  const bool fromBlue = level == 1;
  level = kMaxLevel;
  replaceArmature(armatureName(kMaxLevel));
  playArmature(fromBlue ? "Add02" : "Add");
}

// Joints are destroyed before their body. Box2D does not allow either during a world step, so call
// this outside contact callbacks. A repeated call finds a null body and returns.
void ScroeMaoqiu::Bodyremove() {
  if (!body) return;
  while (b2JointEdge* edge = body->GetJointList()) world->DestroyJoint(edge->joint);
  world->DestroyBody(body);
  body = nullptr;
}

void ScroeMaoqiu::removeMaoQiu() {
  // The body goes first, so bubbles no longer bounce off a pet that is still playing its exit.
  Bodyremove();
  leaving = true;
  if (!armature) {
    removeFromParent();
    return;
  }
  playArmature("Remove");
}

// ---- scoring ----------------------------------------------------------------------------------

int ScroeMaoqiu::comboCount() const {
  ShiftLogic* rules = mapLayer ? mapLayer->getShiftLogic() : nullptr;
  // Without the rules object the combo counts as 0, which selects the lower points.
  return rules ? rules->getComboCount() : 0;
}

void ScroeMaoqiu::addScore(GameBubble* bubble) {
  if (!bubble) return;
  // The count is stored in the bubble, so it carries on from one pet to the next; it rises even
  // when there is no HUD to show the points.
  const int n = bubble->getNum() + 1;
  bubble->setNum(n);
  const int points = bouncePoints(level, comboCount(), n);
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) {
    hud->addBigScore(points, holder->getPosition());
    hud->musicCollideMao(this);
  }
  playHitAction();
}
