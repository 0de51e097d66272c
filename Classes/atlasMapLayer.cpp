/*
 * Runs the play field: the physics world, the grid of hanging bubbles and tiles, the two launcher
 * bubbles and the touches that aim, shoot and swap. init queues the building as steps. Each update
 * then steps the world, copies bodies to nodes, and runs the scroll, the rules, the aim line and
 * the launcher. Launcher moves start as tagged actions in a touch and are finished by a later
 * update; launcherBusy, advancing, readyMoving and swapping keep the two sides in order and hold
 * off new shots meanwhile.
 */
#include "atlasMapLayer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "BubbleGameScene.h"
#include "ContactListener.h"
#include "GameBubble.h"
#include "ShiftLogic.h"
#include "GameBubbleDown.h"
#include "GameBubbleLayer.h"
#include "GlobalData.h"
#include "bottomLayer.h"
#include "planeData.h"
#include "shiftLayer.h"
#include "shootLineContainer.h"
#include "engine/anim/Armature.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/StepList.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/physics/Box2DAdapter.h"
#include "engine/physics/ShapeCache.h"
#include "engine/services/Log.h"

namespace {

// Marks scripted moves. On a display node it makes mirrorBodies leave the position to the action;
// on the bubble itself it makes ReadyBubbleexchange refuse a swap until the action ends.
constexpr int kMoveTag = GameBubble::kScriptedMoveTag;  // 999999
constexpr int kDisplayTag = GameBubble::kDisplayTag;    // 8888
constexpr float kRadToDeg = 57.29578f;
// How far below the bottom of the screen a falling bubble is given up as lost.
constexpr float kLostBelow = 300.f;

const char* const kShapeFiles[] = {
    "box2d/bubble.plist",          "box2d/gem.plist",
    "box2d/jar_gold.plist",        "box2d/jar_green.plist",
    "box2d/jar_purple.plist",      "box2d/jar_gold_collide.plist",
    "box2d/jar_green_collide.plist", "box2d/jar_purple_collide.plist",
};

b2Vec2 toMetres(const engine::Vec2& p) {
  return b2Vec2(p.x * atlasMapLayer::kMetresPerPoint, p.y * atlasMapLayer::kMetresPerPoint);
}

/// The node that shows a bubble (its child tagged 8888), or nullptr. The bubble keeps the
/// armature it made at hand, which spares the aim line's position tests a walk of every
/// bubble's children; a display given to it from outside is still found by its tag.
engine::Node* displayOf(GameBubble* bubble) {
  if (!bubble) return nullptr;
  if (bubble->display) return bubble->display;
  return bubble->getChildByTag(kDisplayTag);
}

/// a.distance(b) < r, with most far pairs turned away before the square root. The float
/// distance is never below the gap along either axis, so the answer is always the same.
bool nearer(const engine::Vec2& a, const engine::Vec2& b, float r) {
  if (std::fabs(a.x - b.x) >= r || std::fabs(a.y - b.y) >= r) return false;
  return a.distance(b) < r;
}

/// The bubble a body stands for: its user-data node tagged 8888 and that node's parent.
GameBubble* bubbleOfNode(engine::Node* node) {
  // A null node, another tag or a parent of another type gives nullptr, so a loop may pass in any
  // body's node, the ceiling's and walls' included.
  if (!node || node->getTag() != kDisplayTag) return nullptr;
  return dynamic_cast<GameBubble*>(node->getParent());
}

// Row and column -1 mark a bubble outside the grid table, such as one in the launcher or a shot in
// flight.
bool offGrid(const GameBubble* b) { return b->getRowIndex() == -1 && b->getColumnIndex() == -1; }

engine::Size visibleSize() { return engine::Director::instance().getVisibleSize(); }

}  // namespace

// ================================================================================================
// creation and destruction

atlasMapLayer* atlasMapLayer::create(int level, BubbleGameScene* scene, b2World* world,
                                     engine::StepList& steps) {
  atlasMapLayer* layer = new atlasMapLayer();
  // Autoreleased before init, so the failure path needs no delete.
  layer->autorelease();
  if (!layer->init(level, scene, world, steps)) return nullptr;
  return layer;
}

bool atlasMapLayer::init(int levelNumber, BubbleGameScene* gameScene, b2World* physics,
                         engine::StepList& steps) {
  // The layer owns the world from here on: its destructor deletes it.
  world = physics;
  scene = gameScene;
  level = levelNumber;
  targetCell = {-1.f, -1.f};

  fieldLayer = engine::Layer::create();
  addChild(fieldLayer, kFieldLayerZ);

  engine::ShapeCache::instance().removeAllShapes();
  // Must come before createScrollLayer, because initField copies its bubble and tile lists from
  // planeData.
  planeData::getInstance()->InitLveleData(level);
  for (const char* file : kShapeFiles) engine::ShapeCache::instance().addShapesWithFile(file);

  if (world) initBox2d();
  createLauncherSprite();

  // placeBubble and placeTile take a non-null cell for an occupied one, so both tables must be
  // cleared before the first building step runs.
  for (auto& row : bubbleGrid)
    for (auto& cell : row) cell = nullptr;
  for (auto& row : tileGrid)
    for (auto& cell : row) cell = nullptr;

  createScrollLayer(steps);
  // Added after the scroll layer has queued its own steps, so the rules and the aim line come once
  // the field is built.
  steps.add([this] {
    createRules();
    createAimLine();
    if (GlobalData::sharedGlobalData()->centerContent) setPosition(sideBarOffset(), 0.f);
  });
  return true;
}

atlasMapLayer::~atlasMapLayer() {
  destroyContactListener();
  if (world) {
    // Every bubble still in the world forgets its body, which goes with the world; the bubble
    // nodes themselves are released with their parents after this.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
      if (GameBubble* b = bubbleOfNode(engine::bodyNode(body))) b->body = nullptr;
    }
    // Box2D frees bodies, fixtures and joints along with their world, so groundBody,
    // launcherAnchor and ceilingBody must not be used after this.
    delete world;
    world = nullptr;
  }
  fieldBubbles.clear();
}

// Makes a body for joints to hold on to. It is kinematic, so forces do not move it, and its
// fixture is a sensor, so nothing bounces off it although it covers the screen.
b2Body* atlasMapLayer::createAnchorBody() {
  engine::Size vs = visibleSize();
  b2BodyDef def;
  def.type = b2_kinematicBody;
  def.position.Set(vs.width * 0.5f * kMetresPerPoint, vs.height * 0.5f * kMetresPerPoint);
  def.allowSleep = false;
  b2Body* body = world->CreateBody(&def);
  b2PolygonShape box;
  // SetAsBox takes half sizes: at 32 points per metre a width of 640 gives 10, a box 20 metres
  // wide.
  box.SetAsBox(vs.width / 64.f, vs.height / 64.f);
  b2FixtureDef fd;
  fd.shape = &box;
  fd.density = 0.1f;
  fd.friction = 0.9f;
  fd.restitution = 0.1f;
  fd.isSensor = true;
  fd.filter.categoryBits = 0x0002;
  fd.filter.maskBits = 0xFFFF;
  fd.filter.groupIndex = -1;
  body->CreateFixture(&fd);
  return body;
}

void atlasMapLayer::initBox2d() {
  createContactListener();
  groundBody = createAnchorBody();
  launcherAnchor = createAnchorBody();

  engine::Sprite* ceiling = engine::Sprite::create(kCeilingPicture);
  ceiling->setTag(kCeilingTag);
  addChild(ceiling);
  engine::Size win = engine::Director::instance().getWinSize();
  engine::Size vs = visibleSize();
  b2BodyDef def;
  def.type = b2_dynamicBody;
  // The centre lies 16 points above the window and the box is half a metre, 16 points, to each
  // side. For a height of 960 the centre is at 976 and the lower face at 960, level with the top
  // edge.
  def.position = toMetres(engine::Vec2(playWidth() * 0.5f,
                                       static_cast<float>(static_cast<int>(win.height)) + 16.f));
  ceilingBody = world->CreateBody(&def);
  engine::setBodyNode(ceilingBody, ceiling);
  b2PolygonShape box;
  box.SetAsBox((vs.width - 10.f) / 64.f, 0.5f);
  b2FixtureDef fd;
  fd.shape = &box;
  fd.density = 2000.f;
  fd.friction = 0.f;
  fd.restitution = 0.f;
  fd.filter.categoryBits = 0x0001;
  fd.filter.maskBits = 0xFFFF;
  fd.filter.groupIndex = 0;
  ceilingBody->CreateFixture(&fd);

  world->SetAllowSleeping(true);
  // The ceiling is a dynamic body, so only this weld to the ground anchor keeps it in place when
  // shots hit it.
  engine::createWeldJoint(world, ceilingBody, groundBody, ceilingBody->GetWorldCenter(), 0.f, 0.f,
                          false);
}

void atlasMapLayer::createLauncherSprite() {
  launcherSprite = engine::Sprite::create(kLauncherPicture);
  bool ads = scene ? scene->showAds : true;
  // Without a scene the ad layout is assumed. getReadyPos measures from this sprite, so moving it
  // moves the launcher slots too.
  launcherSprite->setPosition(playWidth() * 0.5f, ads ? 400.f : 300.f);
  addChild(launcherSprite, 0);
}

void atlasMapLayer::initField(engine::StepList& steps) {
  // The level as read now: the steps build it even if the level file is read again meanwhile.
  const planeData* data = planeData::getInstance();
  // The steps share these copies through their captures, and the last step to go frees them.
  auto bubbles = std::make_shared<const std::vector<LEVELDATA>>(data->bubble);
  auto tiles = std::make_shared<const std::vector<DOWNDATA>>(data->tile);
  for (std::size_t first = 0; first < bubbles->size(); first += kBubblesPerStep) {
    steps.add([this, bubbles, first] {
      // The last batch may be short: with a batch size of 50, say, 120 entries give 0-49, 50-99
      // and 100-119.
      const std::size_t end = std::min(bubbles->size(), first + kBubblesPerStep);
      for (std::size_t i = first; i < end; ++i) placeBubble((*bubbles)[i]);
    });
  }
  steps.add([this, tiles] {
    for (const DOWNDATA& entry : *tiles) placeTile(entry);
  });
}

void atlasMapLayer::placeBubble(const LEVELDATA& entry) {
  // The range test comes first, so the table is never indexed with a bad cell.
  if (!IsValidPos(entry.x, entry.y) || bubbleGrid[entry.x][entry.y]) {
    // The level loader drops such entries; a cell outside the table would corrupt memory.
    engine::log("atlasMapLayer: level %d bubble cell (%d, %d) skipped", level, entry.x, entry.y);
    return;
  }
  GameBubble* bubble = GameBubble::create(entry, this);
  if (!bubble) return;
  bubble->initBody(world, groundBody, RowCol{entry.x, entry.y}, true, 2);
  fieldLayer->addChild(bubble, kFieldBubbleZ);
  // A hanging bubble is recorded in both bubbleGrid and fieldBubbles. Code that takes one out must
  // clear both, as dropFireballAtTop does.
  bubbleGrid[entry.x][entry.y] = bubble;
  bubble->setRowColIndex(entry.x, entry.y);
  fieldBubbles.push_back(bubble);
}

void atlasMapLayer::placeTile(const DOWNDATA& entry) {
  if (!IsValidPos(entry.x, entry.y) || tileGrid[entry.x][entry.y]) {
    engine::log("atlasMapLayer: level %d tile cell (%d, %d) skipped", level, entry.x, entry.y);
    return;
  }
  GameBubbleDown* tile = GameBubbleDown::create(entry, this);
  if (!tile) return;
  tile->setPosition(getPosByRowAndCol(entry.x, entry.y));
  // Tiles hang on this layer and not on fieldLayer, and have a table of their own, so a tile and a
  // bubble may share a cell.
  addChild(tile, kTileZ);
  tileGrid[entry.x][entry.y] = tile;
  tile->setRowColIndex(entry.x, entry.y);
}

void atlasMapLayer::setBroundBox() {
  engine::Size win = engine::Director::instance().getWinSize();
  float winW = static_cast<float>(static_cast<int>(win.width));
  // The walls reach ten window heights up: a height of 960 gives 300 metres, or 9600 points, so
  // bubbles far above the screen are still held between them.
  float top = static_cast<float>(static_cast<int>(win.height)) * 10.f / 32.f;
  float right = playWidth() / 32.f;

  b2BodyDef def;
  def.position.Set(0.f, 0.f);
  b2Body* frame = world->CreateBody(&def);
  b2FixtureDef fd;
  fd.density = 0.f;

  b2EdgeShape floor = engine::makeEdge(b2Vec2(0.f, 0.f), b2Vec2(winW / 32.f, 0.f));
  fd.shape = &floor;
  // CreateFixture copies the shape, so the local edge may go out of scope. The floor gets no
  // marker node, unlike the two walls.
  frame->CreateFixture(&fd);

  engine::Sprite* leftMarker = engine::Sprite::create();
  leftMarker->setTag(kWallTag);
  addChild(leftMarker);
  b2EdgeShape left = engine::makeEdge(b2Vec2(0.f, top), b2Vec2(0.f, 0.f));
  fd.shape = &left;
  engine::setFixtureNode(frame->CreateFixture(&fd), leftMarker);

  engine::Sprite* rightMarker = engine::Sprite::create();
  rightMarker->setTag(kWallTag);
  addChild(rightMarker);
  // The right wall stands at the play width, not the window width, so in a centred layout shots
  // bounce at the edge of the design area.
  b2EdgeShape rightEdge = engine::makeEdge(b2Vec2(right, top), b2Vec2(right, 0.f));
  fd.shape = &rightEdge;
  engine::setFixtureNode(frame->CreateFixture(&fd), rightMarker);
}

float atlasMapLayer::sideBarOffset() const {
  GlobalData* g = GlobalData::sharedGlobalData();
  if (!g->centerContent) return 0.f;
  // Half the spare width: a visible width of 1024 and a design width of 640 give 192. touchPoint
  // subtracts the same amount.
  return visibleSize().width * 0.5f - g->designWidth * 0.5f;
}

float atlasMapLayer::playWidth() const {
  GlobalData* g = GlobalData::sharedGlobalData();
  return g->centerContent ? g->designWidth : visibleSize().width;
}

// ================================================================================================
// grid

bool atlasMapLayer::IsValidPos(int row, int col) {
  if (row < 0 || row >= kRows) return false;
  // Odd rows are set half a cell to the right and hold one column fewer: with 11 columns, even
  // rows run 0-10 and odd rows 0-9.
  return col >= 0 && col < kCols - (row % 2);
}

int atlasMapLayer::GetAround(int row, int col, RowCol (&out)[6]) {
  if (!IsValidPos(row, col)) return 0;
  // The diagonal neighbours depend on the row's shift. Cell (2,3) also touches column 2 in rows 1
  // and 3; cell (1,0) also touches column 1 in rows 0 and 2, and loses its left neighbour, so five
  // cells come back.
  int c2 = (row % 2 == 0) ? col - 1 : col + 1;
  const RowCol candidates[] = {{row, col - 1}, {row, col + 1}, {row - 1, col},
                               {row + 1, col}, {row - 1, c2},  {row + 1, c2}};
  int n = 0;
  for (const RowCol& c : candidates) {
    if (IsValidPos(c.row, c.col)) out[n++] = c;
  }
  return n;
}

void atlasMapLayer::GetAround(int row, int col, std::vector<RowCol>& out) {
  RowCol ring[6];
  int n = GetAround(row, col, ring);
  // Appends without clearing, so a caller can gather several rings in one list.
  out.insert(out.end(), ring, ring + n);
}

namespace {

// A cell centre, computed in double and stored as float; every caller goes through these two,
// so a search that takes the window height once finds exactly the centres one cell at a time
// would.
float cellCentreX(int row, int col) {
  return static_cast<float>(atlasMapLayer::kCellPitch * col + atlasMapLayer::kCellRadius +
                            atlasMapLayer::kCellRadius * (row % 2) + atlasMapLayer::kLeftMargin);
}
float cellCentreY(double windowHeight, int row, float scrollOffset) {
  // Rows count downwards from the top of the window while y grows upwards. The scroll offset is
  // already included, so callers must not add it again.
  return static_cast<float>(
      windowHeight -
      (atlasMapLayer::kCellPitch * row * atlasMapLayer::kRowFactor + atlasMapLayer::kCellRadius) +
      scrollOffset);
}

}  // namespace

engine::Vec2 atlasMapLayer::getPosByRowAndCol(int row, int col) const {
  const double h = engine::Director::instance().getWinSize().height;
  return engine::Vec2(cellCentreX(row, col), cellCentreY(h, row, scrollOffset));
}

std::pair<float, float> atlasMapLayer::GetByPosRowCol(float x, float y) const {
  // Runs inside the world step at every shot's first contact, over all 2,200 cells.
  const double h = engine::Director::instance().getWinSize().height;
  float best = FLT_MAX;
  int bestRow = 0, bestCol = 0;
  engine::Vec2 p(x, y);
  for (int row = 0; row < kRows; ++row) {
    float cy = 0.f;
    bool measured = false;
    for (int col = 0; col < kCols - (row % 2); ++col) {
      // Only empty cells compete, as the result is where a shot may settle. If none were empty,
      // the answer would be cell (0,0).
      if (bubbleGrid[row][col]) continue;
      if (!measured) {
        measured = true;
        cy = cellCentreY(h, row, scrollOffset);
        // Every cell of a row is at least the row's vertical gap away (less a rounding, hence
        // the margin): a row whose gap already exceeds the best distance cannot hold it.
        if (std::fabs(cy - y) * 0.9999f > best) break;
      }
      float d = engine::Vec2(cellCentreX(row, col), cy).distance(p);
      // With "<=" a tie goes to the cell visited later, so the higher row or column wins. Turning
      // it into "<" would change where a shot midway between two cells lands.
      if (d <= best) {
        best = d;
        bestRow = row;
        bestCol = col;
      }
    }
  }
  return {static_cast<float>(bestRow), static_cast<float>(bestCol)};
}

std::pair<float, float> atlasMapLayer::GetByPosRowCol(float x, float y,
                                                      const engine::Vec2& /*other*/) const {
  return GetByPosRowCol(x, y);
}

bool atlasMapLayer::GetRowColIsNullByPos(float x, float y) const {
  engine::Vec2 p(x, y);
  RowCol ring[6];
  for (GameBubble* b : fieldBubbles) {
    // Bubbles of kind 1 and those without a joint do not block. collectBlockingPoints must apply
    // the same tests, or the two would disagree.
    if (!b || b->bubbleData.kind == 1 || !b->jointed) continue;
    engine::Node* display = displayOf(b);
    engine::Vec2 at = display ? display->getPosition() : engine::Vec2();
    // Displays of grid bubbles are kept in field-layer points; adding the offset brings them back
    // to the screen points of the argument.
    at.y += scrollOffset;
    if (nearer(at, p, kFreeRadius)) return false;
    // These bubbles block the cells around them as well as their own position.
    if (b->bubbleData.armatureVariants > 0 || b->bubbleData.kind == 6) {
      int n = GetAround(b->getRowIndex(), b->getColumnIndex(), ring);
      for (int i = 0; i < n; ++i) {
        if (nearer(getPosByRowAndCol(ring[i].row, ring[i].col), p, kFreeRadius)) return false;
      }
    }
  }
  return true;
}

void atlasMapLayer::collectBlockingPoints(float maxY, std::vector<engine::Vec2>& out) const {
  // Gathers once what GetRowColIsNullByPos would work out for each position, so many points can be
  // tested through isFreeAmong. The caller must not test a point above maxY, because blockers
  // further up are left out.
  out.clear();
  // A point this far above maxY is at least kFreeRadius from any test point (the extra point
  // covers float rounding), so leaving it out changes no answer.
  const float limit = maxY + kFreeRadius + 1.f;
  RowCol ring[6];
  for (GameBubble* b : fieldBubbles) {
    if (!b || b->bubbleData.kind == 1 || !b->jointed) continue;
    engine::Node* display = displayOf(b);
    engine::Vec2 at = display ? display->getPosition() : engine::Vec2();
    at.y += scrollOffset;
    if (at.y <= limit) out.push_back(at);
    if (b->bubbleData.armatureVariants > 0 || b->bubbleData.kind == 6) {
      int n = GetAround(b->getRowIndex(), b->getColumnIndex(), ring);
      for (int i = 0; i < n; ++i) {
        engine::Vec2 c = getPosByRowAndCol(ring[i].row, ring[i].col);
        if (c.y <= limit) out.push_back(c);
      }
    }
  }
}

bool atlasMapLayer::isFreeAmong(const std::vector<engine::Vec2>& points, float x, float y) {
  // Which point blocks first does not matter, only whether one does.
  const engine::Vec2 p(x, y);
  for (const engine::Vec2& at : points)
    if (nearer(at, p, kFreeRadius)) return false;
  return true;
}

engine::Vec2 atlasMapLayer::getReadyPos(int slot) const {
  if (!launcherSprite) return engine::Vec2();
  engine::Vec2 l = launcherSprite->getPosition();
  float lw = launcherSprite->getContentSize().width;
  // Slot 1 holds the bubble to shoot and slot 2 the waiting one. With the launcher at (320, 400)
  // and 200 wide, slot 1 is (320, 444), slot 2 (369, 358) and slot 10 (263, 380). Another number
  // gives the origin.
  switch (slot) {
    case 1:
      return engine::Vec2(l.x, l.y + 44.f);
    case 2:
      return engine::Vec2(l.x + 0.25f * lw - 1.f, l.y - 42.f);
    case 10:
      return engine::Vec2(l.x - 0.25f * lw - 7.f, l.y - 20.f);
    default:
      return engine::Vec2();
  }
}

// Walks the world at the moment of the call, whereas the member "moving" holds the answer of the
// last mirrorBodies.
bool atlasMapLayer::IsMoving() const {
  if (!world) return false;
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    GameBubble* b = bubbleOfNode(engine::bodyNode(body));
    if (b && b->getIsMoving()) return true;
  }
  return false;
}

// ================================================================================================
// frame

void atlasMapLayer::update(float dt) {
  if (!world) return;
  // Twelve velocity iterations and one position iteration. The step comes first so that the nodes
  // copied below show this frame's positions.
  world->Step(dt, 12, 1);

  GameBubble* fireball = nullptr;
  GameBubble* freeMover = nullptr;
  GameBubble* lostFaller = nullptr;
  // The walk only notes what has to go, because destroying a body during it would break the list
  // being followed. It keeps one bubble of each sort; another one is found in a later frame.
  mirrorBodies(fireball, freeMover, lostFaller);
  // A falling bubble that missed every jar (a jar without its shape lets it through) would fall
  // for ever, and the field would never settle for the end of the match.
  if (lostFaller) lostFaller->removeBubble2();

  engine::Size vs = visibleSize();
  if (fireball) {
    engine::Node* display = displayOf(fireball);
    // The fireball is taken out 35 points below the top panel: a screen 1136 high with a panel of
    // 100 gives a limit of 1001.
    if (display && display->getPositionY() > vs.height - hudTopPanelHeight() - 35.f)
      dropFireballAtTop(fireball);
  }
  if (freeMover) {
    engine::Node* display = displayOf(freeMover);
    if (display && display->getPositionY() > vs.height + 50.f) freeMover->removeBubble2();
  }

  updateScrollLayer(dt);
  updateRules(dt);
  updateAimLine();
  upExchangeReadyBubble();
  upReadyBubble();
  hideBubblesAboveScreen();
}

void atlasMapLayer::hideBubblesAboveScreen() {
  if (!fieldLayer) return;
  // Only the bubble's own node is hidden: its display keeps the visibility the frame loop and
  // the rules give it, and a hidden bubble shows again as soon as it comes down the screen.
  const float top = visibleSize().height + kDrawMargin - fieldLayer->getPositionY();
  // A bubble node holds its display among one or two children: finding it by tag is cheaper
  // than asking each of the 2,100 children for its type.
  // A bubble whose display is hidden (its body taken away far above the screen, or fallen
  // from there) draws nothing either way; hiding its node spares the draw walk its subtree.
  for (engine::Node* child : fieldLayer->getChildren()) {
    const engine::Node* display = child->getChildByTag(kDisplayTag);
    if (!display) continue;
    // Both sides are in field-layer points. With the layer at y -500, a screen height of 1136 and
    // a margin of 100, say, the bound is 1736.
    child->setVisible(display->isVisible() &&
                      child->getPositionY() + display->getPositionY() < top);
  }
}

void atlasMapLayer::mirrorBodies(GameBubble*& fireball, GameBubble*& freeMover,
                                 GameBubble*& lostFaller) {
  bool anyMoving = false;
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    engine::Node* node = engine::bodyNode(body);
    if (!node) continue;
    body->SetSleepingAllowed(true);
    // A scripted move owns this node for now; copying the body's position would fight the action.
    if (node->getActionByTag(kMoveTag)) continue;

    const b2Vec2& at = body->GetPosition();
    float px = at.x * kPointsPerMetre, py = at.y * kPointsPerMetre;
    // The world is in screen points; py becomes the field layer's, which the scroll moves.
    const float screenY = py;
    GameBubble* b = bubbleOfNode(node);
    if (node->getTag() == kDisplayTag) {
      node->setVisible(true);
      // Grid bubbles sit in the field layer, so the scroll is taken off: a body at 700 with an
      // offset of -300 puts its display at 1000. Bubbles with row -1 keep screen points.
      if (b && b->getRowIndex() != -1) py -= scrollOffset;
    }
    node->setPosition(px, py);
    body->SetSleepingAllowed(true);
    if (!b) continue;

    if (b->getIsSleep()) body->SetAwake(false);
    if (b->getIsfall()) {
      // Box2D turns counter-clockwise in radians, and the node takes the opposite sign in degrees:
      // 0.5 becomes about -28.6.
      node->setRotation(-(body->GetAngle() * kRadToDeg));
      if (screenY < -kLostBelow) lostFaller = b;
    }
    if (b->getIsMoving()) anyMoving = true;
    if (b->getIsHuoQiu()) fireball = b;
    // A moving bubble without a row is one in free flight, not yet attached to the grid.
    if (b->getRowIndex() == -1 && b->getIsMoving()) {
      freeMover = b;
      if (b->getIsShootBubble() && body->GetType() != b2_staticBody) {
        b2Vec2 v = body->GetLinearVelocity();
        float len = v.Length();
        if (len > 0.f) {
          // Bounces can change the speed, so it is reset each frame with the direction kept: (3,
          // 4) has length 5, and a shot speed of 30 would make it (18, 24). The length test avoids
          // a division by zero.
          v *= kShotSpeed / len;
          body->SetLinearVelocity(v);
        }
      }
    }
    // Overrides the visibility set above: a bubble shows only when its ready flag allows it,
    // except that after the level is done all of them show.
    node->setVisible(levelDone ? true : b->getIsReadyShow());
  }
  moving = anyMoving;
}

void atlasMapLayer::dropFireballAtTop(GameBubble* fireball) {
  int row = fireball->getRowIndex(), col = fireball->getColumnIndex();
  // A fireball may still be off the grid at (-1, -1), so the cell is tested before it is cleared.
  // Table and list forget the bubble before it is removed, so neither keeps a stale pointer.
  if (IsValidPos(row, col)) bubbleGrid[row][col] = nullptr;
  for (auto it = fieldBubbles.begin(); it != fieldBubbles.end(); ++it) {
    if (*it == fireball) {
      fieldBubbles.erase(it);
      break;
    }
  }
  fireball->removeHuoQiu();
  clearFireballContacts();
}

// ================================================================================================
// launcher

GameBubble* atlasMapLayer::makeLauncherBubble(int slot) {
  GameBubble* bubble = GameBubble::createReadyBubble(this);
  if (!bubble) return nullptr;
  bubble->initBody(world, launcherAnchor, RowCol{-1, -1}, false, slot);
  // Added to this layer, not to the field layer, so the scroll does not carry launcher bubbles
  // along.
  addChild(bubble, kLauncherBubbleZ);
  return bubble;
}

void atlasMapLayer::ReadyBubbleinit() {
  GameBubble* first = makeLauncherBubble(1);
  readyBubble[0] = first;
  if (first) {
    first->playRound();
    shotBubble = first;
    aimLineRecolour(first);
  }
  GameBubble* second = makeLauncherBubble(2);
  readyBubble[1] = second;
  waitingBubble = second;
  if (second) {
    second->playArmature("Add");
    if (engine::Node* d = displayOf(second)) d->setScale(0.8f);
  }
  if (first) {
    if (engine::Node* d = displayOf(first))
      d->runAction(engine::MoveTo::create(0.2f, getReadyPos(1)));
    // This delay moves nothing. Its tag on the bubble holds off a swap for the first half second.
    engine::Action* guard = engine::DelayTime::create(0.5f);
    guard->setTag(kMoveTag);
    first->runAction(guard);
  }
}

void atlasMapLayer::createReadyBubble() {
  if (launcherBusy) return;
  GameBubble* next = readyBubble[1];
  // With no waiting bubble the slots are emptied. The touch handlers need shotBubble, so no
  // further shot can start.
  if (!next || advancing) {
    shotBubble = nullptr;
    readyBubble[0] = nullptr;
    return;
  }
  launcherBusy = true;
  advancing = true;
  shotBubble = next;
  readyBubble[0] = next;
  next->removeJoint();
  if (engine::Node* d = displayOf(next)) {
    // Runs for half a second in all: the move, the round animation, growing to full size, then
    // moveEndcallBack, which clears the ready-move flag that upReadyBubble waits for.
    engine::Action* move = engine::Sequence::create(
        engine::MoveTo::create(0.2f, getReadyPos(1)),
        engine::CallFunc::create([this, next]() { movecallBack(next); }),
        engine::ScaleTo::create(0.3f, 1.f),
        engine::CallFunc::create([this, next]() { moveEndcallBack(next); }));
    move->setTag(kMoveTag);
    d->runAction(move);
  }
  next->setIsReadyMove(true);
  aimLineRecolour(next);
  // Slot 2 stays empty until upReadyBubble sees the move finished and fills it.
  readyBubble[1] = nullptr;
  readyMoving = true;
}

void atlasMapLayer::movecallBack(GameBubble* bubble) {
  if (bubble) bubble->playRound();
}

void atlasMapLayer::moveEndcallBack(GameBubble* bubble) {
  if (!bubble) return;
  bubble->setIsReadyMove(false);
  // Keeps the move tag on the bubble for another 0.2 seconds, so a swap cannot begin right after
  // it arrives.
  engine::Action* settle = engine::DelayTime::create(0.2f);
  settle->setTag(kMoveTag);
  bubble->runAction(settle);
}

void atlasMapLayer::pinLauncherBubble(GameBubble* bubble, int slot) {
  b2Body* body = bubble->GetBody();
  if (!body) return;
  // The body is placed before the joint is made, so the joint holds it at the slot and not where
  // the move left it.
  body->SetTransform(toMetres(getReadyPos(slot)), 0.f);
  bubble->addJoint(getReadyPos(slot));
}

void atlasMapLayer::upReadyBubble() {
  if (!readyMoving || !shotBubble) return;
  GameBubble* bubble = shotBubble;
  // During the move the usual direction is reversed: the action drives the display and the body
  // follows it. Once the flag is cleared the rest of the method runs once, since readyMoving is
  // then reset.
  if (bubble->getIsReadyMove()) {
    engine::Node* d = displayOf(bubble);
    if (d && bubble->GetBody()) bubble->GetBody()->SetTransform(toMetres(d->getPosition()), 0.f);
    return;
  }
  advancing = false;
  readyMoving = false;
  pinLauncherBubble(bubble, 1);

  // The shot was already counted off in shoot, so 1 means that the bubble now loaded is the last.
  // With 2 left, one is loaded and another is made to wait.
  if (hudShotsLeft() == 1) {
    readyBubble[1] = nullptr;
    waitingBubble = nullptr;
  } else {
    GameBubble* next = GameBubble::createReadyBubble(this);
    if (next) {
      next->initBody(world, launcherAnchor, RowCol{-1, -1}, false, 2);
      if (engine::Node* d = displayOf(next)) d->setPosition(getReadyPos(2));
      addChild(next, kLauncherBubbleZ);
      next->playArmature("Add");
      if (engine::Node* d = displayOf(next)) d->setScale(0.8f);
    }
    readyBubble[1] = next;
    waitingBubble = next;
  }
  launcherBusy = false;
}

void atlasMapLayer::ReadyBubbleexchange() {
  GameBubble* first = readyBubble[0];
  GameBubble* second = readyBubble[1];
  // Refused while a bubble is moving up or either slot is empty, since both bubbles have to be at
  // rest in their slots.
  if (launcherBusy || !second || advancing || !first) return;
  if (shotBubble && shotBubble->getActionByTag(kMoveTag)) return;
  if (second->getRowIndex() != -1 || second->getColumnIndex() != -1) return;

  auto startMove = [this](GameBubble* b, int slot) {
    if (engine::Node* d = displayOf(b)) {
      engine::Action* move =
          engine::Sequence::create(engine::MoveTo::create(0.2f, getReadyPos(slot)),
                                   engine::CallFunc::create([this, b]() { moveEndcallBack(b); }));
      move->setTag(kMoveTag);
      d->runAction(move);
    }
    b->setIsReadyMove(true);
    b->removeJoint();
  };
  startMove(first, 2);
  startMove(second, 1);
  hudSwapSound();

  // The roles change only when the moves are over: until then shotBubble names the bubble leaving
  // slot 1, and upExchangeReadyBubble relies on that.
  shotBubble = first;
  aimLineRecolour(first);
  waitingBubble = second;
  for (GameBubble* b : {first, second}) {
    b->setIsReadyShow(true);
    if (b2Body* body = b->GetBody()) {
      // As sensors the two bubbles can cross without pushing each other; upExchangeReadyBubble
      // makes them solid again.
      if (b2Fixture* f = body->GetFixtureList()) f->SetSensor(true);
    }
  }
  swapping = true;
  launcherBusy = true;
}

void atlasMapLayer::upExchangeReadyBubble() {
  if (swapping) {
    if (!readyBubble[1]) {
      swapping = false;
      return;
    }
    launcherBusy = true;
    GameBubble* oldShot = shotBubble;
    GameBubble* oldWaiting = waitingBubble;
    if (!oldShot || !oldWaiting || !offGrid(oldShot) || !offGrid(oldWaiting)) return;
    // While either bubble is still under way both bodies follow their displays, and the exchange
    // is completed in a later frame.
    if (oldShot->getIsReadyMove() || oldWaiting->getIsReadyMove()) {
      for (GameBubble* b : {oldShot, oldWaiting}) {
        engine::Node* d = displayOf(b);
        if (!d) continue;
        if (b->GetBody()) b->GetBody()->SetTransform(toMetres(d->getPosition()), 0.f);
        d->setVisible(true);
      }
      return;
    }
    swapping = false;
    engine::Node* shotDisplay = displayOf(oldShot);
    engine::Node* waitDisplay = displayOf(oldWaiting);
    if (shotDisplay) {
      // Stops any action left over, which also drops the move tag, so mirrorBodies takes charge of
      // the display again.
      shotDisplay->stopAllActions();
      shotDisplay->setPosition(getReadyPos(2));
    }
    if (waitDisplay) {
      waitDisplay->stopAllActions();
      waitDisplay->setPosition(getReadyPos(1));
    }
    oldShot->addJoint(getReadyPos(2));
    oldWaiting->addJoint(getReadyPos(1));
    // Only here do the slots, shotBubble and waitingBubble change places, together, so that they
    // always agree about which bubble is next.
    readyBubble[0] = oldWaiting;
    readyBubble[1] = oldShot;
    shotBubble = oldWaiting;
    aimLineRecolour(oldWaiting);
    waitingBubble = oldShot;
    for (GameBubble* b : {oldShot, oldWaiting}) {
      b->setIsCollision(false);
      if (b2Body* body = b->GetBody()) {
        if (b2Fixture* f = body->GetFixtureList()) f->SetSensor(false);
      }
      b->setIsReadyShow(true);
    }
    launcherBusy = false;
    oldWaiting->playRound();
    if (waitDisplay) waitDisplay->setScale(1.f);
    oldShot->playArmature("Static");
    if (shotDisplay) shotDisplay->setScale(0.8f);
    return;
  }
  // While a bubble moves up, waitingBubble still names that same bubble; without this return the
  // last line would pull it back to slot 2. At rest, both displays are set to their exact slots
  // each frame.
  if (rulesLevelDone() || readyMoving) return;
  if (engine::Node* d = displayOf(shotBubble)) d->setPosition(getReadyPos(1));
  if (engine::Node* d = displayOf(waitingBubble)) d->setPosition(getReadyPos(2));
}

// ================================================================================================
// touches

engine::Vec2 atlasMapLayer::touchPoint(engine::Touch* touch) const {
  engine::Vec2 p = touch->getLocation();
  p.x -= sideBarOffset();
  return p;
}

void atlasMapLayer::aimAt(const engine::Vec2& p) {
  aimLineTarget(p, true);
  b2Body* body = shotBubble ? shotBubble->GetBody() : nullptr;
  if (!body) return;
  float bx = body->GetPosition().x * kPointsPerMetre;
  float by = body->GetPosition().y * kPointsPerMetre;
  float dx = bx - p.x, dy = by - p.y;
  float dist = std::sqrt(dx * dx + dy * dy);
  // The line is hidden again when the aim is too flat or the touch lies below the bubble. From
  // (320, 444) to (620, 484) the horizontal share is about 0.99, which is what gets compared with
  // kMaxAimCos.
  if ((dist > 0.f && std::fabs(dx) / dist > kMaxAimCos) || dy > 0.f) aimLineTarget(p, false);
}

bool atlasMapLayer::onTouchBegan(engine::Touch* touch) {
  // Only the touch with id 0 plays; further fingers are refused.
  if (touch->getId() > 0) return false;
  // Touching during the opening scroll makes it 5.5 times faster, from 0.1 to 0.55; releasing sets
  // it back to 0.1.
  if (openingRunning()) speedUpOpeningScroll();
  if (!fieldReady || launcherBusy || !shotBubble || !shootEnabled) return true;
  if (scrollRunning() && moving) return true;
  aimAt(touchPoint(touch));
  return true;
}

void atlasMapLayer::onTouchMoved(engine::Touch* touch) {
  if (!fieldReady || launcherBusy || !shotBubble || !shootEnabled) return;
  engine::Vec2 p = touchPoint(touch);
  // Too close to the launcher the aim is left as it was, so dragging down to it does not swing the
  // line about.
  if (p.y < getReadyPos(1).y + 30.f) return;
  aimAt(p);
}

void atlasMapLayer::onTouchEnded(engine::Touch* touch) {
  resetScrollSpeed();
  // Hides the line ahead of the early returns, so it cannot stay on screen after a release.
  aimLineTarget(touchPoint(touch), false);
  if (!shotBubble || !fieldReady || launcherBusy || !shootEnabled) return;
  if (scrollRunning()) return;

  engine::Vec2 p = touchPoint(touch);
  b2Body* body = shotBubble->GetBody();
  float bx = body ? body->GetPosition().x * kPointsPerMetre : getReadyPos(1).x;
  float by = body ? body->GetPosition().y * kPointsPerMetre : getReadyPos(1).y;
  float dx = bx - p.x, dy = by - p.y;
  float dist = std::sqrt(dx * dx + dy * dy);
  // The angle points from the touch back to the bubble, and shoot negates both parts. A touch
  // straight above gives -90 degrees and so a velocity straight up.
  float angle = std::atan2(dy, dx);
  bool aimed = dist > 0.f && std::fabs(dx) / dist < kMaxAimCos && dy < 0.f;
  if (aimed && !shotBubble->getIsMoving() && p.y > getReadyPos(1).y + kShootMinRise &&
      fieldReady && !levelDone && !hudLevelWon()) {
    shoot(angle);
  }

  // Read again because shoot may have replaced it. A release that fired cannot also swap: either
  // shotBubble is now null, or launcherBusy makes ReadyBubbleexchange return.
  GameBubble* s = shotBubble;
  if (releaseOnLauncher(p) && s && !s->getIsCaiQiu() && !s->getIsHuoQiu() &&
      !s->getIsZhaDan() && fieldReady && !levelDone && hudSwapAllowed() && offGrid(s)) {
    ReadyBubbleexchange();
  }
}

void atlasMapLayer::shoot(float angle) {
  // Kept in a local, because createReadyBubble at the end points shotBubble at the next bubble.
  GameBubble* bubble = shotBubble;
  bubble->playArmature("Static");
  // The joint has to go before the velocity is set, or the launcher anchor would hold the shot
  // back.
  bubble->removeJoint();
  bubble->playMoving();
  bubble->setIsMoving(true);
  if (b2Body* body = bubble->GetBody()) {
    if (body->GetType() != b2_staticBody) {
      body->SetAwake(true);
      body->SetLinearVelocity(
          b2Vec2(-std::cos(angle) * kShotSpeed, -std::sin(angle) * kShotSpeed));
    }
  }
  bubble->setIsShootBubble(true);
  // Counted before the test below and before the next bubble is loaded, as both rely on the number
  // left after this shot.
  hudSpendShot();
  if (hudShotsLeft() == 0) askRulesCheckGameOver();
  createReadyBubble();
}

bool atlasMapLayer::releaseOnLauncher(const engine::Vec2& p) const {
  if (!launcherSprite) return false;
  engine::Vec2 c = launcherSprite->getPosition();
  engine::Size s = launcherSprite->getContentSize();
  return p.x > c.x - s.width * 0.5f && p.x < c.x + s.width * 0.5f &&
         p.y > c.y - s.height * 0.5f && p.y < c.y + s.height * 0.5f;
}

void atlasMapLayer::initDownLayer() { createBottomCatchers(); }

// ================================================================================================
// Calls into the scroll logic, the rules engine, the contact listener, the aim line, the bottom
// catchers and the HUD. Each collaborator is reached only from here. The catchers are not
// built yet: their calls below do nothing until they are, and say so.

GameBubbleLayer* atlasMapLayer::getGameBubbleLayer() const {
  // Without a scene there is no HUD, and the helpers below fall back to zero shots, no win and no
  // swap.
  return scene ? scene->hudLayer : nullptr;
}

void atlasMapLayer::createScrollLayer(engine::StepList& steps) {
  // The scroll layer builds the field; it is this layer's child once the field is built.
  engine::RefPtr<shiftLayer> built(shiftLayer::create(this, steps));
  // The captured reference keeps the scroll layer alive until this step adds it as a child. Until
  // then "scroll" is null and the queries below report that nothing is running.
  steps.add([this, built] {
    scroll = built.get();
    if (scroll) addChild(scroll, kScrollLayerZ);
  });
}

bool atlasMapLayer::scrollRunning() const { return scroll && scroll->scrolling; }
bool atlasMapLayer::openingRunning() const { return scroll && !scroll->introDone; }

void atlasMapLayer::speedUpOpeningScroll() {
  if (scroll) scroll->scrollSpeed *= 5.5f;
}

void atlasMapLayer::resetScrollSpeed() {
  // Sets a fixed value instead of dividing, so repeated speed-ups cannot leave a remainder behind.
  if (scroll) scroll->scrollSpeed = 0.1f;
}

void atlasMapLayer::updateScrollLayer(float dt) {
  if (scroll) scroll->update(dt);
}

void atlasMapLayer::createRules() {
  rules = ShiftLogic::create(this);
  if (rules) addChild(rules);
}

void atlasMapLayer::updateRules(float dt) {
  if (rules) rules->update(dt);
}

bool atlasMapLayer::rulesLevelDone() const { return rules && rules->isLevelComplete(); }

void atlasMapLayer::askRulesCheckGameOver() {
  if (rules) rules->checkGameOver();
}

void atlasMapLayer::createContactListener() {
  contactListener = new ContactListener();
  contactListener->SetGameScene(scene);
  contactListener->SetMapLayer(this);
  // Box2D only stores this pointer and does not own the listener, hence the delete in
  // destroyContactListener.
  world->SetContactListener(contactListener);
}

void atlasMapLayer::destroyContactListener() {
  // Before the world: the listener lets go of the world as it goes.
  delete contactListener;
  contactListener = nullptr;
}

void atlasMapLayer::clearFireballContacts() {
  if (contactListener) contactListener->fireballContacts.clear();
}

void atlasMapLayer::createBottomCatchers() {
  if (catchers) return;  // built once per match
  catchers = bottomLayer::create(this);
  if (catchers) addChild(catchers);
}

void atlasMapLayer::createAimLine() {
  shootLine = shootLineContainer::create();
  shootLine->SetMapLayer(this);
  addChild(shootLine);
}

void atlasMapLayer::updateAimLine() {
  if (shootLine) shootLine->upLine();
}

void atlasMapLayer::aimLineRecolour(GameBubble* bubble) {
  if (shootLine) shootLine->gaibianColor(bubble);
}

void atlasMapLayer::aimLineTarget(const engine::Vec2& p, bool drawing) {
  if (!shootLine) return;
  // The point is passed on even when the line is being switched off, so the aim line always has
  // the latest touch.
  shootLine->setCuePoint(p);
  shootLine->setDrawing(drawing);
}

float atlasMapLayer::hudTopPanelHeight() const {
  GameBubbleLayer* hud = getGameBubbleLayer();
  return hud ? hud->getUpPannelSize().height : 0.f;
}

int atlasMapLayer::hudShotsLeft() const {
  GameBubbleLayer* hud = getGameBubbleLayer();
  return hud ? hud->getLaveBubbleNum() : 0;
}

void atlasMapLayer::hudSpendShot() {
  if (GameBubbleLayer* hud = getGameBubbleLayer()) hud->reduceBubble(1);
}

bool atlasMapLayer::hudLevelWon() const {
  GameBubbleLayer* hud = getGameBubbleLayer();
  return hud && hud->isGameWin();
}

bool atlasMapLayer::hudSwapAllowed() const {
  GameBubbleLayer* hud = getGameBubbleLayer();
  // A swap needs shots left and an unmet goal: 7 of 10 collected allows it, 10 of 10 does not.
  return hud && hud->ball_number > 0 && hud->gain_goalnum < hud->goalNumber;
}

void atlasMapLayer::hudSwapSound() {
  if (GameBubbleLayer* hud = getGameBubbleLayer()) hud->SwitchBubblemusic();
}
