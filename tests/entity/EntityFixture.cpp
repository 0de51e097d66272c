/*
 * Builds the small running game that each entity test works in and takes it apart again. SetUp
 * brings up the session, loads the catalogues, the gem shape and the armatures, then creates the
 * world with two anchor bodies and a scene holding the bare playfield. The bubble helpers hang
 * their bubbles on those anchors and put them into the playfield, and frame() moves physics,
 * actions and releases forward together. Teardown runs in the reverse direction: the director lets
 * go of the scene before the world is destroyed, and the session ends last.
 */
#include "EntityFixture.h"

#include <stdlib.h>

#include "Classes/GameBubbleData.h"
#include "Classes/UpData.h"
#include "Classes/planeData.h"
#include "Classes/underDataLayer.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/physics/ShapeCache.h"
#include "engine/services/Log.h"
#include "session/Session.h"

BarePlayfield* BarePlayfield::create() {
  auto* layer = new BarePlayfield();
  // The release pool drops this reference at its next drain, so the layer must be added to the
  // scene before a frame runs.
  layer->autorelease();
  layer->fieldLayer = engine::Layer::create();
  layer->addChild(layer->fieldLayer, kFieldLayerZ);
  layer->launcherSprite = engine::Sprite::create();
  layer->launcherSprite->setPosition(360.f, 400.f);
  layer->addChild(layer->launcherSprite);
  return layer;
}

namespace {

// A kinematic body is moved by neither gravity nor springs, so bubbles can hang from it. It stands
// at the centre of the visible area: half the size divided by 32 is the size divided by 64, so a
// width of 720 gives 11.25 m.
b2Body* anchorBody(b2World* world) {
  engine::Size visible = engine::Director::instance().getVisibleSize();
  b2BodyDef def;
  def.type = b2_kinematicBody;
  def.position.Set(visible.width / 64.f, visible.height / 64.f);
  def.allowSleep = false;
  return world->CreateBody(&def);
}

}  // namespace

void EntityTest::SetUp() {
  session::Setup setup;
  setup.contentDirs = searchPaths();
  setup.storePath = dir.file("store/settings.db");
  ASSERT_TRUE(session::bringUp(setup));
  srand48(7);

  // The catalogues follow bringUp(), which receives the content directories.
  GameBubbleData::SharedBubbleDate()->initData();
  UpData::SharedUpDate()->initData();
  underDataLayer::SharedDownDate()->initData();
  ASSERT_TRUE(engine::ShapeCache::instance().addShapesWithFile("box2d/gem.plist"));
  registerArmatures();

  world = std::make_unique<b2World>(b2Vec2(0.f, -15.f));
  ground = anchorBody(world.get());
  launcherAnchor = anchorBody(world.get());

  scene = engine::Scene::create();
  engine::Director::instance().runWithScene(scene);
  field = BarePlayfield::create();
  // initBody() is given the anchors separately; the playfield gets them too, for code that goes
  // through the field.
  field->groundBody = ground;
  field->launcherAnchor = launcherAnchor;
  scene->addChild(field);
}

std::vector<std::string> EntityTest::searchPaths() const {
  // The fixture first; the generated content behind it supplies the sound files.
  return {testsupport::sourceDir() + "/tests/fixtures/entity/content", testsupport::contentDir()};
}

void EntityTest::registerArmatures() {
  ASSERT_TRUE(engine::ArmatureRegistry::instance().addArmatureFile("Bubble/entity.ExportJson"));
}

void EntityTest::TearDown() {
  // Turns each failed content look-up into a test failure, unless the test has allowed them. This
  // has to happen before the session is torn down.
  if (!allowContentMisses) {
    for (const engine::ContentMiss& miss : engine::contentMisses())
      ADD_FAILURE() << "missing " << miss.kind << " \"" << miss.name << "\"";
  }
  // The scene goes first: the playfield's timers may hold bubbles whose bodies live in the world.
  engine::Director::instance().reset();
  world.reset();
  session::tearDown();
}

GameBubble* EntityTest::fieldBubble(const std::string& key, RowCol cell) {
  LEVELDATA entry;
  entry.key = key;
  // In a level entry x is the row and y the column, so RowCol{1, 3} becomes x = 1, y = 3.
  entry.x = cell.row;
  entry.y = cell.col;
  return fieldBubble(entry);
}

GameBubble* EntityTest::fieldBubble(const LEVELDATA& entry) {
  GameBubble* b = GameBubble::create(entry, field);
  // The body is built before the bubble enters the tree and the grid. The cell must lie inside the
  // grid, as the indices are used unchecked below.
  b->initBody(world.get(), ground, RowCol{entry.x, entry.y}, true, 2);
  field->fieldLayer->addChild(b, atlasMapLayer::kFieldBubbleZ);
  field->bubbleGrid[entry.x][entry.y] = b;
  return b;
}

GameBubble* EntityTest::launcherBubble(const std::string& key, int slot) {
  // Starts from the catalogue row instead of a level entry. The cell -1, -1 marks a bubble outside
  // the grid, and it is added to the playfield itself, not to the scrolled field layer.
  GameBubble* b = GameBubble::create(GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(key),
                                     field);
  b->initBody(world.get(), launcherAnchor, RowCol{-1, -1}, false, slot);
  field->addChild(b, atlasMapLayer::kLauncherBubbleZ);
  return b;
}

void EntityTest::frame() {
  // Runs 12 velocity iterations and 1 position iteration. The step comes before the tick, so
  // actions see the new positions and can destroy bodies while the world is not locked by a step.
  world->Step(1.f / 60.f, 12, 1);
  engine::Director::instance().tick(1.f / 60.f);
  engine::ReleasePool::instance().drain();
}

void EntityTest::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

std::string EntityTest::movementOf(const GameBubble* bubble) {
  return bubble->display ? bubble->display->getAnimation()->getCurrentMovementId() : "";
}
