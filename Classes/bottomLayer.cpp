/*
 * Builds a row of jars in the playfield and manages pets held in slots. Init has to run first: it
 * stores the map layer and its world, works out the baseline, then builds mouths and rims, both
 * placed by jarCentre. Sprites and tubes become children of the map layer and bodies belong to its
 * Box2D world, while this node keeps plain pointers indexed by jar. After that, playTubeBall turns
 * a mouth tag back into a jar, and tianjiaMaoQiu and shanchuMaoQiu fill, upgrade or clear the pet
 * slots. Sounds and scores go through the HUD and are skipped when there is none.
 */
#include "bottomLayer.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "ContactListener.h"
#include "GameBubbleLayer.h"
#include "GlobalData.h"
#include "ScroeMaoqiu.h"
#include "atlasMapLayer.h"
#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/physics/Box2DAdapter.h"
#include "engine/physics/ShapeCache.h"

namespace {

// Box2D works in metres and the sprites in points, so positions and box sizes are divided by this
// before they reach a body: 640 points become 20 metres.
constexpr float kPointsPerMetre = 32.f;
constexpr float kBaseLift = 120.f;  // the baseline stands this far above half a gold jar
// The jars stand side by side by the widths of their pictures; a missing picture takes the
// size of a jar, so that the others keep their places and no gap opens between them.
constexpr float kJarWidthWithoutPicture = 150.f;
// Indices into kJars.
constexpr int kFarLeft = 0, kLeft = 1, kCentre = 2, kRight = 3, kFarRight = 4;
// The jars are built from the centre outwards.
constexpr int kBuildOrder[bottomLayer::kJarCount] = {kCentre, kLeft, kFarLeft, kRight, kFarRight};

std::string picturePath(const char* name) { return std::string("box2d/") + name + ".png"; }

// lrand48 returns 0 to 2^31 - 1, so dividing by 2^31 gives a value from 0 up to but not including
// 1.
double uniform01() { return static_cast<double>(lrand48()) * (1.0 / 2147483648.0); }

}  // namespace

// The order here is the jar index used by all the arrays. Tags do not follow it: 50001 is the gold
// jar at index 2, so a tag has to be looked up, not computed by subtraction.
const bottomLayer::Jar bottomLayer::kJars[kJarCount] = {
    {50002, 50011, "jar_green", "jar_green_collide", 200},
    {50003, 50012, "jar_purple", "jar_purple_collide", 500},
    {50001, 50013, "jar_gold", "jar_gold_collide", 1000},
    {50004, 50014, "jar_purple", "jar_purple_collide", 500},
    {50005, 50015, "jar_green", "jar_green_collide", 200},
};

int bottomLayer::jarOfMouthTag(int tag) {
  for (int j = 0; j < kJarCount; ++j)
    if (kJars[j].mouthTag == tag) return j;
  return -1;
}

std::vector<std::string> bottomLayer::pictures() {
  std::vector<std::string> out;
  for (const Jar& jar : kJars) {
    out.push_back(picturePath(jar.mouthName));
    out.push_back(picturePath(jar.rimName));
  }
  return out;
}

bottomLayer* bottomLayer::create(atlasMapLayer* layer) {
  auto* catchers = new bottomLayer();
  catchers->autorelease();
  // The object is already autoreleased at this point, so a failed Init needs no delete; the caller
  // just gets nullptr.
  return catchers->Init(layer) ? catchers : nullptr;
}

bool bottomLayer::Init(atlasMapLayer* layer) {
  if (!layer || !layer->getWorld()) return false;
  mapLayer = layer;
  world = layer->getWorld();
  engine::Sprite* gold = engine::Sprite::create(picturePath("jar_gold"));
  const float goldHeight = gold->getContentSize().height;
  // The baseline depends on the gold picture: a height of 200 gives 100 + 120 = 220, and a missing
  // picture gives 75 + 120 = 195. It has to be set before the two build calls below, which read it
  // through jarCentre.
  baseY = (goldHeight > 0.f ? goldHeight : kJarWidthWithoutPicture) / 2.f + kBaseLift;
  GatherBodyinit();
  CollideBodyinit();
  for (ScroeMaoqiu*& pet : pets) pet = nullptr;
  return true;
}

// ---- jars -------------------------------------------------------------------------------------

float bottomLayer::pictureWidth(const char* name) {
  const float width = engine::Sprite::create(picturePath(name))->getContentSize().width;
  return width > 0.f ? width : kJarWidthWithoutPicture;
}

float bottomLayer::centreX() {
  // The playfield's x = 0 is the play strip's left edge when side bars are shown.
  float cx = engine::Director::instance().getVisibleSize().width / 2.f;
  GlobalData* global = GlobalData::sharedGlobalData();
  // This reduces to half the design width. With a visible width of 800 and a design width of 640,
  // cx starts at 400, loses 400 - 320 = 80 and ends at 320.
  if (global->centerContent) cx -= cx - global->designWidth / 2.f;
  return cx;
}

engine::Vec2 bottomLayer::jarCentre(int jar, bool rim) const {
  if (jar < 0 || jar >= kJarCount) return {};
  auto name = [rim](int j) { return rim ? kJars[j].rimName : kJars[j].mouthName; };
  // Widths are measured on the centre and the two left jars and reused on the right, which relies
  // on the table being symmetrical in its picture names.
  const float gold = pictureWidth(name(kCentre));
  const float purple = pictureWidth(name(kLeft));
  const float green = pictureWidth(name(kFarLeft));
  const float cx = centreX();
  switch (jar) {
    // Each jar is placed by adding up half and whole widths from the centre; the small constants
    // shift neighbours closer together. With cx 320, gold 200, purple 160 and green 140, the
    // mouths stand at x = 5, 145, 320, 497 and 635.
    case kFarLeft: return {cx - gold / 2 - purple - green / 2 + 15, baseY};
    case kLeft: return {cx - gold / 2 - purple / 2 + 5, baseY - 10};
    case kCentre: return {cx, baseY - 10};
    case kRight: return {cx + gold / 2 + purple / 2 - 3, baseY - 10};
    default: return {cx + gold / 2 + purple + green / 2 - 15, baseY - 10};
  }
}

b2Body* bottomLayer::createStaticBody(const engine::Vec2& centre, engine::Sprite* userData) {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(centre.x / kPointsPerMetre, centre.y / kPointsPerMetre);
  def.awake = true;
  def.allowSleep = true;
  def.gravityScale = 1.f;
  b2Body* body = world->CreateBody(&def);
  // Ties the sprite to the body, so code that holds only the body can reach the sprite and the tag
  // set on it.
  engine::setBodyNode(body, userData);
  return body;
}

void bottomLayer::GatherBodyinit() {
  engine::ShapeCache& shapes = engine::ShapeCache::instance();
  for (int jar : kBuildOrder) {
    const Jar& spec = kJars[jar];
    const engine::Vec2 centre = jarCentre(jar, false);

    engine::Sprite* mouth = engine::Sprite::create(picturePath(spec.mouthName));
    mouth->setTag(spec.mouthTag);
    mouth->setPosition(centre);
    mapLayer->addChild(mouth);
    mouths[jar] = mouth;

    engine::Armature* tube = engine::Armature::create(kTubeArmature);
    // A tube that cannot be created leaves a null entry, and the jar still gets its mouth and
    // body. Readers of tubes must therefore check for null.
    if (tube) {
      tube->setPosition(centre);
      mapLayer->addChild(tube, kTubeZ);
    }
    tubes[jar] = tube;

    b2Body* body = createStaticBody(centre, mouth);
    // Shapes are looked up by the same name as the picture, so renaming an entry in kJars affects
    // both.
    if (shapes.hasShape(spec.mouthName)) {
      shapes.addFixturesToBody(body, spec.mouthName);
    } else {
      addStandInMouth(body, mouth->getContentSize());
    }
    mouth->setAnchorPoint(shapes.anchorPointForShape(spec.mouthName));
  }
}

// A jar whose shape is missing still catches: without a mouth the bubbles it should take pile
// up under the jars, never settle into one, and the match waits for them for ever. The stand-in
// is a sensor box of the mouth picture's size (of a jar's, when the picture is missing too).
void bottomLayer::addStandInMouth(b2Body* body, engine::Size size) {
  if (size.width <= 0.f || size.height <= 0.f) size = engine::Size(128.f, 110.f);
  b2PolygonShape box;
  // SetAsBox takes half extents: the fallback of 128 by 110 points becomes 2 by about 1.72 metres,
  // a box 4 metres wide.
  box.SetAsBox(size.width * 0.5f / kPointsPerMetre, size.height * 0.5f / kPointsPerMetre);
  b2FixtureDef fixture;
  fixture.shape = &box;
  // A sensor reports overlaps without pushing anything away, so a bubble can pass into the mouth.
  fixture.isSensor = true;
  // Category 1 with a full mask: the mouth accepts every category, provided the other fixture's
  // own mask includes bit 1.
  fixture.filter.categoryBits = 0x0001;
  fixture.filter.maskBits = 0xFFFF;
  body->CreateFixture(&fixture);
}

void bottomLayer::CollideBodyinit() {
  engine::ShapeCache& shapes = engine::ShapeCache::instance();
  for (int jar : kBuildOrder) {
    const Jar& spec = kJars[jar];
    const engine::Vec2 centre = jarCentre(jar, true);

    engine::Sprite* rim = engine::Sprite::create(picturePath(spec.rimName));
    rim->setTag(spec.rimTag);
    rim->setPosition(centre);
    // The high z puts the rim in front of the mouth and the tube, which makes a bubble drawn
    // between them look as if it drops inside.
    mapLayer->addChild(rim, kRimZ);
    rims[jar] = rim;

    b2Body* body = createStaticBody(centre, rim);
    shapes.addFixturesToBody(body, spec.rimName);
  }
}

void bottomLayer::playTubeBall(int tag) {
  hudDropSound();
  const int jar = jarOfMouthTag(tag);
  // An unknown tag stops here, after the sound but before jar is used as an array index.
  if (jar < 0) return;
  engine::Armature* tube = tubes[jar];
  // A tube already spraying is not restarted; the catch scores all the same.
  if (tube && !tube->getAnimation()->isPlaying()) tube->getAnimation()->play(kTubeMovement);
  // The tube was placed at the mouth's centre, so both branches give the same kind of position and
  // a jar without a tube still shows its score.
  const engine::Vec2 at = tube ? tube->getPosition() : jarCentre(jar, false);
  hudBigScore(kJars[jar].score, at - engine::Vec2(0.f, kScoreDrop));
}

engine::Armature* bottomLayer::getTube(int jar) const {
  return jar >= 0 && jar < kJarCount ? tubes[jar] : nullptr;
}
engine::Sprite* bottomLayer::getMouth(int jar) const {
  return jar >= 0 && jar < kJarCount ? mouths[jar] : nullptr;
}
engine::Sprite* bottomLayer::getRim(int jar) const {
  return jar >= 0 && jar < kJarCount ? rims[jar] : nullptr;
}

// ---- pets -------------------------------------------------------------------------------------

int bottomLayer::pick(int count) {
  int p = static_cast<int>(std::floor(uniform01() * count));
  // Keeps the result below count. It also returns 0 for a count of 0, which is no valid index into
  // an empty list, so callers check for emptiness first.
  return p >= count ? 0 : p;
}

int bottomLayer::roll() { return static_cast<int>(std::floor(uniform01() * 100.0)); }

ScroeMaoqiu* bottomLayer::getMaoQiu(int slot) const {
  return slot >= 0 && slot < kPetSlots ? pets[slot] : nullptr;
}

int bottomLayer::petCount() const {
  int n = 0;
  for (ScroeMaoqiu* pet : pets) n += pet ? 1 : 0;
  return n;
}

// Works in strict order: an empty slot is filled first, level 1 pets are considered only when all
// slots are taken, and level 2 pets only when no level 1 pet is left. At most one pet changes per
// call.
void bottomLayer::tianjiaMaoQiu() {
  std::vector<int> empty;
  for (int slot = 0; slot < kPetSlots; ++slot)
    if (!pets[slot]) empty.push_back(slot);
  if (!empty.empty()) {
    const int p = pick(static_cast<int>(empty.size()));
    // p is a position in the list of empty slots, not a slot number: with slots 1, 4 and 5 empty,
    // p = 1 picks slot 4.
    const int slot = empty[p];
    ScroeMaoqiu* pet = ScroeMaoqiu::create(slot, mapLayer);
    if (!pet) return;
    addChild(pet);
    pet->setIndex(p);
    pets[slot] = pet;
    return;
  }

  auto petsAt = [this](int level) {
    std::vector<ScroeMaoqiu*> found;
    for (ScroeMaoqiu* pet : pets)
      if (pet && pet->getlevel() == level) found.push_back(pet);
    return found;
  };
  std::vector<ScroeMaoqiu*> blue = petsAt(1);
  if (!blue.empty()) {
    ScroeMaoqiu* pet = blue[pick(static_cast<int>(blue.size()))];
    // Rolls run from 0 to 99 and the comparison includes 10, so 11 of 100 values take the lucky
    // branch.
    if (roll() <= kLuckyRoll)
      pet->changeColor();
    else
      pet->LevelUp();
    return;
  }
  std::vector<ScroeMaoqiu*> yellow = petsAt(2);
  if (!yellow.empty()) {
    ScroeMaoqiu* pet = yellow[pick(static_cast<int>(yellow.size()))];
    // Unlike a level 1 pet, a level 2 pet moves up only on a lucky roll; otherwise the call
    // changes nothing.
    if (roll() <= kLuckyRoll) pet->LevelUp();
  }
}

void bottomLayer::shanchuMaoQiu() {
  std::vector<int> candidates;
  // Walks down from the top level and stops at the first one that has pets, so candidates never
  // mixes levels. With two top-level pets and one of level 1, only the first two can be drawn.
  for (int level = ScroeMaoqiu::kMaxLevel; level >= 1 && candidates.empty(); --level) {
    for (int slot = 0; slot < kPetSlots; ++slot)
      if (pets[slot] && pets[slot]->getlevel() == level) candidates.push_back(slot);
    if (!candidates.empty() && level == ScroeMaoqiu::kMaxLevel) hudPetRemoveHook();
  }
  if (candidates.empty()) return;
  const int slot = candidates[pick(static_cast<int>(candidates.size()))];
  ScroeMaoqiu* pet = pets[slot];
  // The contact queue is emptied while the pet is still in place, so no queued contact refers to
  // it once it is removed. Clearing the slot afterwards lets tianjiaMaoQiu fill it again.
  removeMaoQiuCheck(pet);
  pet->removeMaoQiu();
  pets[slot] = nullptr;
}

void bottomLayer::removeMaoQiuCheck(ScroeMaoqiu* /*pet*/) {
  ContactListener* listener = mapLayer ? mapLayer->getContactListener() : nullptr;
  // Clears the queued contacts of every pet, not just the one leaving.
  if (listener) listener->petContacts.clear();
}

// ---- calls into the HUD -----------------------------------------------------------------------

void bottomLayer::hudDropSound() {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->musicBubbleDownToBucket();
}

void bottomLayer::hudBigScore(int points, const engine::Vec2& position) {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->addBigScore(points, position);
}

void bottomLayer::hudPetRemoveHook() {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->musicMaoRemove();
}
