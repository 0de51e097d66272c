/*
 * Applies the rules of a match to the contacts collected by the contact listener. Each update
 * settles or consumes shots, clears groups of the same sort, and lets bubbles that no longer hang
 * from row 0 fall; catchers, pets and sounds are served after that. The grid, the field list and a
 * bubble's own row and column describe the same placement and must change together. Destroying a
 * body empties its contact records, so loops test records again as they go. The finale starts in
 * completiong and runs through scheduled ticks up to the HUD's game over.
 */
#include "ShiftLogic.h"

#include <box2d/box2d.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "ContactListener.h"
#include "GameBubble.h"
#include "GameBubbleLayer.h"
#include "MoveLayerUtility.h"
#include "ScroeMaoqiu.h"
#include "atlasMapLayer.h"
#include "bottomLayer.h"
#include "shiftLayer.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/anim/Armature.h"
#include "engine/physics/Box2DAdapter.h"
#include "engine/services/Log.h"

namespace {

constexpr const char* kGameOverKey = "checkUpdateGameOver";
constexpr const char* kFinaleKey = "checkUpdate";
constexpr const char* kThrowKey = "checkUpdateThrowBubble";

/// A uniform number in [0, 1): a 31-bit random integer times 2^-31.
float uniform01() { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); }

// Text that does not start with a number gives 0, as atoi does.
int colourNumber(const GameBubble* bubble) { return atoi(bubble->bubbleData.colorNo.c_str()); }

// A null on either side is no match, so callers may pass empty grid cells.
bool sameSort(const GameBubble* a, const GameBubble* b) {
  return a && b && a->bubbleData.key == b->bubbleData.key;
}

/// The neighbours of a cell in `GetAround`'s order, without allocating (the settle paths ask
/// for them many times per shot).
struct Around {
  // Callers index the grid with these cells unchecked, so GetAround must yield only cells inside
  // it, and at most six.
  Around(int row, int col) : count(atlasMapLayer::GetAround(row, col, cells)) {}
  const RowCol* begin() const { return cells; }
  const RowCol* end() const { return cells + count; }
  RowCol cells[6];
  int count;
};

/// The neighbours of each cell (`GetAround`), by row-major index over 11 columns.
struct Ring {
  int count = 0;
  int16_t cells[6] = {};
};
using NeighbourTable = std::array<Ring, atlasMapLayer::kRows * atlasMapLayer::kCols>;

// Built on the first call and shared from then on. A cell's index is row * 11 + column, so row 2,
// column 3 is 25, and the neighbours are stored as the same kind of index.
const NeighbourTable& neighbourTable() {
  static const NeighbourTable table = [] {
    NeighbourTable t;
    for (int row = 0; row < atlasMapLayer::kRows; ++row)
      for (int col = 0; col < atlasMapLayer::kCols; ++col) {
        RowCol around[6];
        Ring& ring = t[row * atlasMapLayer::kCols + col];
        ring.count = atlasMapLayer::GetAround(row, col, around);
        for (int k = 0; k < ring.count; ++k) {
          const int index = around[k].row * atlasMapLayer::kCols + around[k].col;
          ring.cells[k] = static_cast<int16_t>(index);
        }
      }
    return t;
  }();
  return table;
}

/// The first record still standing (records of bodies destroyed this frame are emptied).
const Contact* firstLive(const std::vector<Contact>& queue) {
  // The result points into the queue, so it is good only until the queue changes; callers read the
  // record before they remove anything.
  for (const Contact& c : queue)
    if (!c.isDead()) return &c;
  return nullptr;
}

// A looping movement counts as ended after its first pass, so an effect goes away whether or not
// its movement loops.
bool endsMovement(engine::MovementEventType type) {
  return type == engine::MovementEventType::Complete ||
         type == engine::MovementEventType::LoopComplete;
}

}  // namespace

// A null layer yields null; the unused object is then freed by the autorelease pool.
ShiftLogic* ShiftLogic::create(atlasMapLayer* layer) {
  auto* logic = new ShiftLogic();
  logic->autorelease();
  return logic->Init(layer) ? logic : nullptr;
}

bool ShiftLogic::Init(atlasMapLayer* layer) {
  comboCount = 0;
  mapLayer = layer;
  world = layer ? layer->getWorld() : nullptr;
  listener = layer ? layer->getContactListener() : nullptr;
  // Tabled now rather than in the frame of the first settle, which has enough to do.
  neighbourTable();
  return layer != nullptr;
}

// ---- the rules pass -----------------------------------------------------------------------------

void ShiftLogic::update(float dt) {
  // The layer may have had no listener when Init ran, so it is asked again on each update until it
  // has one.
  if (!listener) listener = mapLayer->getContactListener();
  if (!listener) return;
  if (!mapLayer->levelDone) {
    // The special bubbles come before ordinary settling, so a shot they use up has lost its
    // records by the time the shot queue is read.
    KongqiBalldispose();
    GemBalldispose();
    ShanDianBalldispose();
    // A swallowed shot must not settle too, so the shot queue is skipped for this pass. It is not
    // cleared either; the swallowed shot's own records were emptied when its body went.
    if (!HeiDongBalldispose()) ContactBalldispose();
    HuoQiuBalldispose();
    ZhaDanBalldispose();
    CaiQiuBalldispose();
  } else {
    // The field's rules have stopped; their records are not read, only let go.
    for (ContactQueue* q :
         {&listener->shotContacts, &listener->airContacts, &listener->blackHoleContacts,
          &listener->gemContacts, &listener->lightningContacts, &listener->fireballContacts,
          &listener->bombContacts, &listener->rainbowContacts})
      q->clear();
  }
  // These run after the level is done as well, because the bubbles dropped by the finale still
  // have to be caught. Catching comes before the search for stranded fallers, so a caught bubble
  // has no body left to be found there.
  GatherBalldispose();
  removeStrandedFallers(dt);
  MaoQiuBalldispose();
  Musicdispose();
}

GameBubble* ShiftLogic::getBubbleByFixture(b2Fixture* fixture) {
  GameBubble* bubble = nullptr;
  if (fixture && fixture->GetBody()) {
    // The body's node is the bubble's display, and the bubble is its parent. Walls, the ceiling
    // and other bodies carry different tags and give null, which is also stored in lastBubble.
    engine::Node* node = engine::bodyNode(fixture->GetBody());
    if (node && node->getTag() == GameBubble::kDisplayTag)
      bubble = dynamic_cast<GameBubble*>(node->getParent());
  }
  lastBubble = bubble;
  return bubble;
}

void ShiftLogic::fallCheck() { BubbleFall(checkFallBubble()); }

// Touches only the list, not the grid. A bubble that is not listed, such as a shot in flight, is
// ignored.
void ShiftLogic::takeOutOfField(GameBubble* bubble) {
  auto& list = mapLayer->fieldBubbles;
  auto it = std::find(list.begin(), list.end(), bubble);
  if (it != list.end()) list.erase(it);
}

// ---- the shot -----------------------------------------------------------------------------------

void ShiftLogic::ContactBalldispose() {
  ContactQueue& q = listener->shotContacts;
  // Walked by index: settling destroys the shot's body, which empties records in place.
  for (size_t i = 0; i < q.size(); ++i) {
    // Copied because settling can empty the record in the queue while it is still in use here.
    const Contact c = q[i];
    if (c.isDead()) continue;
    GameBubble* a = getBubbleByFixture(c.fixtureA);
    GameBubble* b = getBubbleByFixture(c.fixtureB);
    if (a && b) {
      GameBubble* shot = nullptr;
      // Row -1 marks a bubble that is not in the grid. A shot is recognised by having row -1 while
      // its partner has a row; two placed or two free bubbles give no shot.
      const bool removed = a->getIsRemove() || b->getIsRemove();
      if (a->getRowIndex() == -1 && b->getRowIndex() != -1 && !removed)
        shot = a;
      else if (b->getRowIndex() == -1 && a->getRowIndex() != -1 && !removed)
        shot = b;
      if (!shot || shot->getIsWaitRemove()) continue;
      settleShot(shot);
      // One shot settles per pass. The remaining records are dropped with the queue, so the same
      // shot cannot settle twice on two neighbours it touched together.
      break;
    }
    // The ceiling case: a shot that met the ceiling bar before any bubble.
    engine::Node* nodeA = c.fixtureA ? engine::bodyNode(c.fixtureA->GetBody()) : nullptr;
    engine::Node* nodeB = c.fixtureB ? engine::bodyNode(c.fixtureB->GetBody()) : nullptr;
    // Only a free bubble that is not being removed may settle at the ceiling; a placed bubble
    // touching the bar is left alone.
    auto freeShot = [](GameBubble* s) { return s && s->getRowIndex() == -1 && !s->getIsRemove(); };
    GameBubble* shot = nullptr;
    if (nodeA && nodeA->getTag() == atlasMapLayer::kCeilingTag && freeShot(b)) shot = b;
    if (nodeB && nodeB->getTag() == atlasMapLayer::kCeilingTag && freeShot(a)) shot = a;
    if (!shot) continue;
    settleAtCeiling(shot);
    break;
  }
  q.clear();
}

RowCol ShiftLogic::settleCell(const engine::Vec2& fallback) const {
  // The target cell is used only if it is on the grid and still empty. The searched cell is
  // returned as found, so fixationNewBubble tests it once more before writing.
  RowCol cell{static_cast<int>(mapLayer->targetCell.first),
              static_cast<int>(mapLayer->targetCell.second)};
  if (atlasMapLayer::IsValidPos(cell.row, cell.col) && !mapLayer->bubbleGrid[cell.row][cell.col])
    return cell;
  // No cell was recorded for this shot, or it has been taken since: search again from where
  // the shot is rather than write outside the grid or over a bubble.
  engine::log("ShiftLogic: target cell (%d, %d) unusable; searching from the shot", cell.row,
              cell.col);
  const auto found = mapLayer->GetByPosRowCol(fallback.x, fallback.y);
  return RowCol{static_cast<int>(found.first), static_cast<int>(found.second)};
}

void ShiftLogic::popStarIfTile(RowCol cell) {
  if (atlasMapLayer::IsValidPos(cell.row, cell.col) && mapLayer->tileGrid[cell.row][cell.col])
    hudPopStarNumber();
}

void ShiftLogic::afterSettle(GameBubble* placed) {
  // Each of the three steps returns at once on null, so a shot that found no cell neither scores a
  // match nor breaks the combo.
  YunDuocheckRound(placed);
  execClearBubble(placed);
  checkGroundGem(placed);
}

void ShiftLogic::settleShot(GameBubble* shot) {
  // The data and the position are copied first because the shot is removed before its cell is
  // chosen. What stands in the grid afterwards is a new bubble built from the same data.
  const BUBBLE_DATA row = shot->bubbleData;
  const engine::Vec2 where = shot->display ? shot->display->getPosition() : engine::Vec2();
  shot->removeBubble2();  // the shot may be gone from here on
  const RowCol cell = settleCell(where);
  popStarIfTile(cell);
  GameBubble* placed = fixationNewBubble(row, cell);
  afterSettle(placed);
  fallCheck();
}

void ShiftLogic::settleAtCeiling(GameBubble* shot) {
  const BUBBLE_DATA row = shot->bubbleData;
  const bool rainbow = shot->getIsCaiQiu();
  // The rainbow wins if both flags are set, so at most one of the two removals runs below.
  const bool bomb = !rainbow && shot->getIsZhaDan();
  const engine::Vec2 where = shot->display ? shot->display->getPosition() : engine::Vec2();
  shot->removeBubble2();
  const RowCol cell = settleCell(where);
  popStarIfTile(cell);

  GameBubble* booster = nullptr;
  if (rainbow || bomb) {
    // Shown in its cell only to play its removal there; it never joins the grid.
    booster = GameBubble::create(row, mapLayer);
    if (booster) {
      booster->initBody(world, mapLayer->groundBody, cell, true, 2);
      mapLayer->fieldLayer->addChild(booster, kFieldBubbleZ);
      if (booster->display)
        booster->display->setPosition(mapLayer->getPosByRowAndCol(cell.row, cell.col) -
                                      engine::Vec2(0.f, mapLayer->scrollOffset));
    }
  } else {
    afterSettle(fixationNewBubble(row, cell));
  }
  // The booster is not in the grid, so this check can neither hold bubbles up by it nor drop it.
  // Its own removal starts afterwards.
  fallCheck();
  if (booster && rainbow) booster->removeCaiQiu();
  if (booster && bomb) booster->removeZhaDan();
}

GameBubble* ShiftLogic::fixationNewBubble(const BUBBLE_DATA& row, RowCol cell) {
  // The last guard before the grid is written: a taken cell would otherwise lose its bubble while
  // that bubble stayed in the field list.
  if (!atlasMapLayer::IsValidPos(cell.row, cell.col) ||
      mapLayer->bubbleGrid[cell.row][cell.col]) {
    engine::log("ShiftLogic: no bubble placed in cell (%d, %d): off the grid or taken", cell.row,
                cell.col);
    return nullptr;
  }
  GameBubble* bubble = GameBubble::create(row, mapLayer);
  if (!bubble) return nullptr;
  bubble->initBody(world, mapLayer->groundBody, cell, true, 2);
  mapLayer->fieldLayer->addChild(bubble, kFieldBubbleZ);
  // The grid slot, the bubble's own index and the field list are set together. Removal relies on
  // all three: it finds the slot through the index and takes the bubble off the list.
  mapLayer->bubbleGrid[cell.row][cell.col] = bubble;
  bubble->setRowColIndex(cell.row, cell.col);
  mapLayer->fieldBubbles.push_back(bubble);

  // Grid positions do not include scrolling, so the scroll offset is taken off to get the place
  // inside the field layer.
  const engine::Vec2 position = mapLayer->getPosByRowAndCol(cell.row, cell.col) -
                                engine::Vec2(0.f, mapLayer->scrollOffset);
  if (bubble->display) bubble->display->setPosition(position);
  addEffect("lightball", "lightball", mapLayer->fieldLayer, position, kFlashZ, -1);
  if (b2Body* body = bubble->GetBody()) body->SetLinearVelocity(b2Vec2(0.f, 30.f));

  // Lightning next to the new bubble goes off at once; other kinds are left alone by the check.
  // Lightning in the same row can take the new bubble as well, so the returned bubble may already
  // be out of the grid.
  for (const RowCol& n : Around(cell.row, cell.col))
    if (GameBubble* neighbour = mapLayer->bubbleGrid[n.row][n.col]) LightningBallcheck(neighbour);
  return bubble;
}

void ShiftLogic::addEffect(const char* armature, const char* movement, engine::Node* parent,
                           const engine::Vec2& position, int z, int tag) {
  engine::Armature* effect = engine::Armature::create(armature);
  // An unknown armature or a missing parent simply means no effect. A tag of -1 leaves the effect
  // untagged.
  if (!effect || !parent) return;
  effect->setPosition(position);
  if (tag != -1) effect->setTag(tag);
  parent->addChild(effect, z);
  effect->getAnimation()->play(movement);
  effect->getAnimation()->setMovementEventCallback(
      [this](engine::Armature* a, engine::MovementEventType type, const std::string&) {
        if (endsMovement(type)) NewBubbleCallback(a);
      });
}

void ShiftLogic::NewBubbleCallback(engine::Armature* armature) {
  if (armature) armature->removeFromParent();
}

// ---- groups and removal -------------------------------------------------------------------------

std::vector<RowCol> ShiftLogic::findSameBubble(GameBubble* bubble) {
  // The list is also the work queue: each cell's neighbours are added at the end while an index
  // walks forward, so cells come out in order of distance from the start. A non-null bubble gives
  // at least its own cell. An index is used because growing the list would invalidate iterators.
  std::vector<RowCol> group;
  if (!bubble) return group;
  const RowCol start{bubble->getRowIndex(), bubble->getColumnIndex()};
  group.push_back(start);
  // Cells already listed, so that a group of 2,100 is not searched 2,100 times over. The
  // starting cell may lie off the grid (a bubble not yet placed); it is then only in the list.
  bool listed[atlasMapLayer::kRows][atlasMapLayer::kCols] = {};
  if (atlasMapLayer::IsValidPos(start.row, start.col)) listed[start.row][start.col] = true;
  for (size_t i = 0; i < group.size(); ++i) {
    for (const RowCol& n : Around(group[i].row, group[i].col)) {
      // Marking a cell as soon as it is listed keeps a cell with several matching neighbours from
      // being added twice.
      if (listed[n.row][n.col] || !sameSort(mapLayer->bubbleGrid[n.row][n.col], bubble)) continue;
      listed[n.row][n.col] = true;
      group.push_back(n);
    }
  }
  return group;
}

std::vector<RowCol> ShiftLogic::findClearBubble(GameBubble* bubble) {
  std::vector<RowCol> group = findSameBubble(bubble);
  // A group that is too small becomes an empty list, which execClearBubble reads as a miss.
  if (static_cast<int>(group.size()) < kMinGroup) group.clear();
  return group;
}

void ShiftLogic::execClearBubble(GameBubble* bubble) {
  if (!bubble) return;  // nothing was placed: neither a match nor a miss
  const std::vector<RowCol> group = findClearBubble(bubble);
  if (group.empty()) {
    // Three matching shots count 1, 2, 3, and a miss then puts the count back to 0. The HUD is
    // told in both cases, so it also learns that a combo has ended.
    comboCount = 0;
    hudMusicShotNotRemove();
    petsTakeOneAway();
  } else {
    ++comboCount;
    petsAddOrImprove();
  }
  hudGameComb(comboCount);
  clearBubble(group);
}

void ShiftLogic::clearBubble(const std::vector<RowCol>& cells) {
  // Numbers the bubbles actually removed, starting at 1 and skipping empty cells. For a group from
  // findClearBubble this follows the distance from the shot. The number is set before the removal
  // begins.
  int index = 1;
  for (const RowCol& cell : cells) {
    if (!atlasMapLayer::IsValidPos(cell.row, cell.col)) continue;
    GameBubble* bubble = mapLayer->bubbleGrid[cell.row][cell.col];
    if (!bubble) continue;
    bubble->setIRemoveIndex(index);
    bubble->removeBubble();
    mapLayer->bubbleGrid[cell.row][cell.col] = nullptr;
    ++index;
    takeOutOfField(bubble);
  }
}

void ShiftLogic::removeBubble(GameBubble* bubble) {
  if (!bubble) return;
  const int row = bubble->getRowIndex();
  const int col = bubble->getColumnIndex();
  // The slot is emptied only if it holds this very bubble. A shot with row -1, or a bubble whose
  // cell now belongs to another, leaves the grid as it is. Null is accepted, so callers can pass
  // grid cells without testing them.
  if (atlasMapLayer::IsValidPos(row, col) && mapLayer->bubbleGrid[row][col] == bubble)
    mapLayer->bubbleGrid[row][col] = nullptr;
  takeOutOfField(bubble);
  bubble->removeBubble();
}

void ShiftLogic::YunDuocheckRound(GameBubble* bubble) {
  if (!bubble) return;
  for (const RowCol& n : Around(bubble->getRowIndex(), bubble->getColumnIndex())) {
    GameBubble* neighbour = mapLayer->bubbleGrid[n.row][n.col];
    if (neighbour && neighbour->getIsFunction()) neighbour->removeYunduo();
  }
}

void ShiftLogic::RoundBallcheck(GameBubble* bubble) {
  if (!bubble || bubble->bubbleData.kind != 0) return;
  for (const RowCol& n : Around(bubble->getRowIndex(), bubble->getColumnIndex())) {
    // Read from the grid on every turn, because the fall check after an earlier removal may
    // already have taken this neighbour out.
    GameBubble* rock = mapLayer->bubbleGrid[n.row][n.col];
    if (!rock || rock->bubbleData.kind != 3) continue;
    removeBubble(rock);
    fallCheck();
  }
  YunDuocheckRound(bubble);
}

// ---- falling ------------------------------------------------------------------------------------

std::vector<RowCol> ShiftLogic::checkFallBubble() {
  // This method only reads the grid; BubbleFall acts on the result. A bubble waiting for removal
  // or being removed supports nothing, so those hanging from it come loose without waiting for its
  // animation to end.
  auto holding = [](const GameBubble* b) {
    return b && !b->getIsWaitRemove() && !b->getIsRemoving();
  };
  auto& grid = mapLayer->bubbleGrid;
  std::vector<RowCol> fall;
  bool rooted = false;
  // One holding bubble in row 0 is enough to need the fill below. With none, nothing in the field
  // has support and the holding bubbles are listed directly.
  for (int col = 0; col < atlasMapLayer::kCols && !rooted; ++col) rooted = holding(grid[0][col]);
  if (!rooted) {
    // Odd rows are one cell shorter: with 11 columns, row 0 uses columns 0 to 10 and row 1 uses 0
    // to 9.
    for (int row = 0; row < atlasMapLayer::kRows; ++row)
      for (int col = 0; col < atlasMapLayer::kCols - row % 2; ++col)
        if (holding(grid[row][col])) fall.push_back(RowCol{row, col});
    return fall;
  }

  // Which cells hang from row 0 does not depend on the order in which they are found, and the
  // fall list is read off the grid in scan order: a flood fill over flat cell indices, with the
  // neighbour rule tabled once, finds the same set without a growing list or a neighbour
  // search per cell (this runs after every settle, on up to 2,100 bubbles).
  constexpr int kCells = atlasMapLayer::kRows * atlasMapLayer::kCols;
  // An unasked cell has not been reached from row 0. Held means reached and supporting, while
  // loose means reached but empty or on its way out, so the fill stops there.
  enum : uint8_t { kUnasked = 0, kHeld, kLoose };
  const NeighbourTable& rings = neighbourTable();
  // Flat indexing relies on the grid being one continuous block of kRows by kCols pointers, in the
  // same row-major order as the neighbour table.
  GameBubble* const* cells = &grid[0][0];
  // Each cell is asked at most once whether its bubble holds (up to six neighbours would ask).
  static uint8_t state[kCells];
  // Every cell is pushed at most once, since reach ignores a cell already asked, so kCells entries
  // are enough. The buffers are shared between calls and hold nothing of value after the return,
  // but two calls must not overlap.
  static int16_t stack[kCells];
  std::fill(std::begin(state), std::end(state), kUnasked);
  int top = 0;
  auto reach = [&](int cell) {
    if (state[cell] != kUnasked) return;
    state[cell] = holding(cells[cell]) ? kHeld : kLoose;
    if (state[cell] == kHeld) stack[top++] = static_cast<int16_t>(cell);
  };
  // The fill starts from all of row 0, the only row that hangs by itself.
  for (int col = 0; col < atlasMapLayer::kCols; ++col) reach(col);
  while (top > 0) {
    const Ring& ring = rings[stack[--top]];
    for (int k = 0; k < ring.count; ++k) reach(ring.cells[k]);
  }
  for (int row = 0; row < atlasMapLayer::kRows; ++row)
    for (int col = 0; col < atlasMapLayer::kCols - row % 2; ++col)
      if (grid[row][col] && state[row * atlasMapLayer::kCols + col] != kHeld)
        fall.push_back(RowCol{row, col});
  return fall;
}

void ShiftLogic::BubbleFall(const std::vector<RowCol>& cells) {
  auto& grid = mapLayer->bubbleGrid;
  for (const RowCol& cell : cells) {
    if (!atlasMapLayer::IsValidPos(cell.row, cell.col)) continue;
    // A slot can be empty although it is listed: lightning handled earlier in this loop runs its
    // own fall check, which may already have dropped bubbles further down the list.
    GameBubble* bubble = grid[cell.row][cell.col];
    if (!bubble) continue;
    if (LightningBallcheck(bubble)) {
      // A lightning bubble without a body is left in its cell by its own blast; take it out, or
      // the next check would find it again and again.
      if (grid[cell.row][cell.col] == bubble) removeBubble(bubble);
      // The blast clears other bubbles of the row too, so what hung from them is looked for again
      // before the loop goes on with its older list.
      fallCheck();
      continue;
    }
    switch (bubble->bubbleData.kind) {
      case 1: case 3: case 4: case 5: case 6:
        // These never fall: they go where they hang, with their removal and score.
        grid[cell.row][cell.col] = nullptr;
        takeOutOfField(bubble);
        bubble->removeBubble();
        break;
      default:
        // Falling begins while the bubble is still in its slot; the list and the grid let go of it
        // afterwards, so no rule treats it as part of the field any more.
        bubble->fallBubble();
        takeOutOfField(bubble);
        grid[cell.row][cell.col] = nullptr;
        if (!bubble->GetBody()) settleUnseenFaller(bubble);
        break;
    }
  }
}

void ShiftLogic::settleUnseenFaller(GameBubble* bubble) {
  // Without a body (its row hung far above the screen, its display hidden, or it had none)
  // nothing can catch, move or show it any more, and no rule looks for it. Its hidden display
  // stops its idle movement, which would otherwise be played every frame until the match ends
  // (2,000 of them after the finale of a full field). It stays in the field layer: taking
  // 2,000 nodes out of the scene in one frame costs more than the frames it would save.
  if (bubble->display && !bubble->display->isVisible()) bubble->display->getAnimation()->stop();
}

std::vector<GameBubble*> ShiftLogic::bubblesWithBodies() const {
  // Gathers pointers first and leaves the bodies alone, so callers can remove bubbles while
  // walking the result. Removal during the walk itself would destroy bodies in the list being
  // followed.
  std::vector<GameBubble*> bubbles;
  if (!world) return bubbles;
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    engine::Node* node = engine::bodyNode(body);
    if (!node || node->getTag() != GameBubble::kDisplayTag) continue;
    if (auto* bubble = dynamic_cast<GameBubble*>(node->getParent())) bubbles.push_back(bubble);
  }
  return bubbles;
}

void ShiftLogic::completiong() {
  if (levelComplete) return;
  bool flying = false;
  // The finale waits until no shot is in motion. Moving bubbles are removed and the whole call is
  // repeated after a delay, so neither flag is set until a pass finds none.
  for (GameBubble* bubble : bubblesWithBodies()) {
    if (!bubble->getIsMoving()) continue;
    removeBubble(bubble);
    flying = true;
  }
  if (flying) {
    runAction(engine::Sequence::create(engine::DelayTime::create(kFinaleRetryDelay),
                                       engine::CallFunc::create([this] { completiong(); })));
    return;
  }
  hudMusicComplete();
  // From here on update lets the field's contact records go unread, so bubbles dropped by the
  // finale cannot settle or trigger special rules.
  mapLayer->levelDone = true;
  levelComplete = true;
  // Taking out row 0 removes all support, so the fall check further down finds the whole remaining
  // field loose. Empty cells are passed as null and ignored.
  for (int col = 0; col < atlasMapLayer::kCols; ++col) removeBubble(mapLayer->bubbleGrid[0][col]);
  addEffect("shandianEnd", "shandianEnd_Add", mapLayer, mapLayer->getPosByRowAndCol(0, 5),
            kFinaleFlashZ, -1);
  clerReadyBubble();
  hudMusicFireEndBubbleSpark();
  fallCheck();
  schedule([this](float dt) { checkUpdate(dt); }, kFinaleStartInterval, kFinaleKey);
}

// ---- special bubbles ----------------------------------------------------------------------------

template <typename Visit>
void ShiftLogic::drainSpecial(ContactQueue& queue, int kind, Visit visit) {
  // The visitor receives the shot, the special bubble and whether the shot was the second fixture;
  // returning true ends the walk. The visitors passed in here all return true, so one special
  // bubble per queue acts in a pass, and the rest of the queue is dropped.
  for (size_t i = 0; i < queue.size(); ++i) {
    const Contact c = queue[i];
    if (c.isDead()) continue;
    GameBubble* a = getBubbleByFixture(c.fixtureA);
    GameBubble* b = getBubbleByFixture(c.fixtureB);
    if (!a || !b) continue;
    GameBubble* shot = nullptr;
    GameBubble* special = nullptr;
    // The shot must be off the grid and the special bubble on it, in either fixture order. Any
    // other pairing leaves the shot null and is skipped.
    if (a->getRowIndex() == -1 && b->getRowIndex() != -1 && b->bubbleData.kind == kind) {
      shot = a;
      special = b;
    } else if (b->getRowIndex() == -1 && a->getRowIndex() != -1 && a->bubbleData.kind == kind) {
      shot = b;
      special = a;
    }
    if (!shot) continue;
    if (visit(shot, special, shot == b)) break;
  }
  queue.clear();
}

void ShiftLogic::KongqiBalldispose() {
  // The shot flies on: the solver let it pass through the air bubble.
  drainSpecial(listener->airContacts, ContactListener::kKindAir,
               [this](GameBubble*, GameBubble* air, bool) {
                 removeBubble(air);
                 return true;
               });
}

// The result says whether the bubble is lightning, not whether anything was removed: lightning off
// the grid also gives true. The blast takes each bubble of the row that has a body, normally
// itself included. Loosened bubbles are left to the caller's fall check.
bool ShiftLogic::LightningBallcheck(GameBubble* bubble) {
  if (!bubble || bubble->bubbleData.kind != ContactListener::kKindLightning) return false;
  const int row = bubble->getRowIndex();
  if (row < 0 || row >= atlasMapLayer::kRows) return true;
  for (int col = 0; col < atlasMapLayer::kCols - row % 2; ++col) {
    GameBubble* other = mapLayer->bubbleGrid[row][col];
    if (other && other->GetBody()) removeBubble(other);
  }
  return true;
}

void ShiftLogic::ShanDianBalldispose() {
  drainSpecial(listener->lightningContacts, ContactListener::kKindLightning,
               [this](GameBubble* shot, GameBubble* lightning, bool) {
                 LightningBallcheck(lightning);
                 // The shot has no row, so the blast could not reach it and it is removed
                 // separately. The fall check runs once, after both.
                 removeBubble(shot);
                 fallCheck();
                 return true;
               });
}

bool ShiftLogic::HeiDongBalldispose() {
  bool swallowed = false;
  drainSpecial(listener->blackHoleContacts, ContactListener::kKindBlackHole,
               [this, &swallowed](GameBubble* shot, GameBubble* hole, bool) {
                 shot->removeBubble2();  // swallowed: its body goes now, it never settles
                 // The hole stays as long as reduceLife returns true. Once it returns false the
                 // hole goes, and what hung from it is checked for falling.
                 if (!hole->reduceLife()) {
                   removeBubble(hole);
                   fallCheck();
                 }
                 hudDropInBlackHole();
                 swallowed = true;
                 return true;
               });
  return swallowed;
}

void ShiftLogic::GemBalldispose() {
  drainSpecial(listener->gemContacts, ContactListener::kKindGem,
               [this](GameBubble* shot, GameBubble* gem, bool shotIsSecond) {
                 const int colour = colourNumber(shot);
                 // A different colour recolours the gem and the shot settles as an ordinary
                 // bubble. The same colour removes the gem, its neighbours and the shot without
                 // settling.
                 if (colour != gem->bubbleData.C) {
                   gem->changeBaoshiColor(colour);
                   const BUBBLE_DATA row = shot->bubbleData;
                   const engine::Vec2 where =
                       shot->display ? shot->display->getPosition() : engine::Vec2();
                   const RowCol cell = settleCell(where);
                   if (shotIsSecond && shot->display)
                     engine::trace("   %d   %d  %f   %f", cell.row, cell.col,
                                   static_cast<double>(shot->display->getPositionX()),
                                   static_cast<double>(shot->display->getPositionY()));
                   else
                     engine::trace("   %d   %d", cell.row, cell.col);
                   // The old shot is still present here but has no grid slot, so it does not block
                   // the cell. Its data and position were copied above, so it can go right after.
                   GameBubble* placed = fixationNewBubble(row, cell);
                   shot->removeBubble2();
                   execClearBubble(placed);
                   fallCheck();
                 } else {
                   for (const RowCol& n : Around(gem->getRowIndex(), gem->getColumnIndex()))
                     removeBubble(mapLayer->bubbleGrid[n.row][n.col]);
                   removeBubble(shot);
                   removeBubble(gem);
                   fallCheck();
                 }
                 return true;
               });
}

void ShiftLogic::checkGroundGem(GameBubble* bubble) {
  if (!bubble) return;
  auto& grid = mapLayer->bubbleGrid;
  auto firstAround = [&grid](int row, int col, auto test) -> GameBubble* {
    for (const RowCol& n : Around(row, col))
      if (GameBubble* b = grid[n.row][n.col]; b && test(b)) return b;
    return nullptr;
  };
  auto isGem = [](const GameBubble* b) { return b->bubbleData.kind == ContactListener::kKindGem; };
  GameBubble* gem = firstAround(bubble->getRowIndex(), bubble->getColumnIndex(), isGem);
  if (!gem) return;
  GameBubble* plain = firstAround(gem->getRowIndex(), gem->getColumnIndex(),
                                  [&isGem](const GameBubble* b) { return isGem(b) && b->bubbleData.I == 0; });
  if (plain) GemBalldispose(plain, bubble);
}

void ShiftLogic::GemBalldispose(GameBubble* gem, GameBubble* bubble) {
  if (!gem || !bubble) return;
  // The same colour rule as for a gem hit in flight, but this bubble already stands in the grid.
  // It is therefore not placed again: it either goes with the gem and its neighbours, or is tested
  // for a group after recolouring the gem.
  if (colourNumber(bubble) == gem->bubbleData.C) {
    for (const RowCol& n : Around(gem->getRowIndex(), gem->getColumnIndex()))
      removeBubble(mapLayer->bubbleGrid[n.row][n.col]);
    removeBubble(bubble);
    removeBubble(gem);
  } else {
    gem->changeBaoshiColor(colourNumber(bubble));
    execClearBubble(bubble);
  }
  fallCheck();
}

bool ShiftLogic::boosterOf(const Contact& c, GameBubble*& booster, GameBubble*& other) {
  booster = nullptr;
  other = nullptr;
  if (c.isDead()) return false;
  GameBubble* a = getBubbleByFixture(c.fixtureA);
  GameBubble* b = getBubbleByFixture(c.fixtureB);
  auto offGrid = [](const GameBubble* x) {
    return x && x->getRowIndex() == -1 && x->getColumnIndex() == -1;
  };
  // A booster is recognised by having neither row nor column. The second fixture is tried first,
  // so it wins if both bubbles are off the grid. The other one may be null if the booster met
  // something that is not a bubble; callers that need it test for that.
  if (offGrid(b)) {
    booster = b;
    other = a;
  } else if (offGrid(a)) {
    booster = a;
    other = b;
  }
  return booster != nullptr;
}

void ShiftLogic::HuoQiuBalldispose() {
  ContactQueue& q = listener->fireballContacts;
  const bool any = !q.empty();
  // Goes through the whole queue, so a fireball can remove several bubbles in one pass. Each
  // record is tested again, since an earlier removal or fall may have emptied it.
  for (size_t i = 0; i < q.size(); ++i) {
    GameBubble* fireball = nullptr;
    GameBubble* struck = nullptr;
    if (!boosterOf(q[i], fireball, struck) || !struck) continue;
    if (struck->bubbleData.kind == ContactListener::kKindGem) {
      takeOutOfField(fireball);
      fireball->removeHuoQiu();  // a gem stops the fireball
      break;
    }
    removeBubble(struck);
    fallCheck();
  }
  if (any) fallCheck();
  q.clear();
}

void ShiftLogic::ZhaDanBalldispose() {
  ContactQueue& q = listener->bombContacts;
  GameBubble* bomb = nullptr;
  GameBubble* struck = nullptr;
  const Contact* front = firstLive(q);
  if (front && boosterOf(*front, bomb, struck)) {
    // The blast is centred on the recorded target cell and not on the bubble that was struck. It
    // reaches that cell's neighbours, at most six, and spares gems.
    const RowCol cell{static_cast<int>(mapLayer->targetCell.first),
                      static_cast<int>(mapLayer->targetCell.second)};
    for (const RowCol& n : Around(cell.row, cell.col)) {
      GameBubble* b = mapLayer->bubbleGrid[n.row][n.col];
      if (b && b->bubbleData.kind != ContactListener::kKindGem) removeBubble(b);
    }
    bomb->removeZhaDan();
    fallCheck();
  }
  q.clear();
}

void ShiftLogic::CaiQiuBalldispose() {
  ContactQueue& q = listener->rainbowContacts;
  GameBubble* rainbow = nullptr;
  GameBubble* struck = nullptr;
  const Contact* front = firstLive(q);
  if (front && boosterOf(*front, rainbow, struck) && struck) {
    // Copied because the struck bubble has the same key and can itself be removed during the loop.
    const std::string key = struck->bubbleData.key;
    const int reachTop = scrollLowestRow() - kRainbowReach;
    auto& grid = mapLayer->bubbleGrid;
    // The clearing starts kRainbowReach rows above the lowest row known to the scroll logic and
    // runs to the end of the grid. Near the top that start would be negative, so it is raised to
    // 0.
    for (int row = std::max(0, reachTop); row < atlasMapLayer::kRows; ++row)
      for (int col = 0; col < atlasMapLayer::kCols - row % 2; ++col) {
        GameBubble* b = grid[row][col];
        if (b && b->bubbleData.key == key && b->bubbleData.kind != ContactListener::kKindGem)
          removeBubble(b);
      }
    rainbow->removeCaiQiu();
    fallCheck();
  }
  q.clear();
}

// ---- catchers, pets, sounds ---------------------------------------------------------------------

void ShiftLogic::GatherBalldispose() {
  ContactQueue& q = listener->jarContacts;
  for (size_t i = 0; i < q.size(); ++i) {
    // A copy, because removing the bubble empties the queue's record. The catcher is expected as
    // fixture A and the bubble as fixture B; any other second body is skipped.
    const Contact c = q[i];
    if (c.isDead() || !c.fixtureA || !c.fixtureA->GetBody() || !c.fixtureB) continue;
    engine::Node* node = engine::bodyNode(c.fixtureB->GetBody());
    if (!node || node->getTag() != GameBubble::kDisplayTag) continue;
    auto* bubble = dynamic_cast<GameBubble*>(node->getParent());
    engine::Node* mouth = engine::bodyNode(c.fixtureA->GetBody());
    const int mouthTag = mouth ? mouth->getTag() : -1;
    if (bubble) {
      // A falling bubble left the field's list when it began to fall (a thrown bonus bubble
      // never joined it): no walk of up to 2,100 entries for each one caught.
      if (!bubble->getIsfall()) takeOutOfField(bubble);
      bubble->removeBubble2();  // its body goes, and with it any other record of it
    }
    // The catcher is told its mouth's tag for each accepted record. Since a caught bubble's other
    // records are emptied with its body, it is counted once.
    jarCaught(mouthTag);
  }
  q.clear();
}

void ShiftLogic::removeStrandedFallers(float dt) {
  constexpr float kStillSpeed = 0.05f;  // metres per second
  constexpr float kStillTime = 1.0f;    // seconds
  if (!world) return;
  // Times are rebuilt on every pass, so a faller that moves even once drops out and starts again
  // from zero. With steps of 0.25 s, a resting faller reaches 0.25, 0.5 and 0.75 and is removed on
  // the fourth pass at 1.0.
  restingNext.clear();
  stranded.clear();
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    if (body->GetType() != b2_dynamicBody) continue;
    if (body->GetLinearVelocity().Length() >= kStillSpeed) continue;
    engine::Node* node = engine::bodyNode(body);
    if (!node || node->getTag() != GameBubble::kDisplayTag) continue;
    auto* bubble = dynamic_cast<GameBubble*>(node->getParent());
    if (!bubble || !bubble->getIsfall()) continue;
    float still = dt;
    // Earlier entries are compared by address only and never followed, because a bubble noted in
    // the last pass may have been removed since.
    for (const auto& [b, t] : resting)
      if (b == bubble) still += t;
    if (still >= kStillTime)
      stranded.push_back(bubble);
    else
      restingNext.emplace_back(bubble, still);
  }
  resting.swap(restingNext);
  // Removed after the walk: removal destroys the body.
  for (GameBubble* bubble : stranded) bubble->removeBubble2();  // fallers: out of the list
  stranded.clear();
}

void ShiftLogic::MaoQiuBalldispose() {
  ContactQueue& q = listener->petContacts;
  // One bounce is scored per pass, from the first record still standing. The two tags decide which
  // side is the pet, so the order of the fixtures does not matter.
  if (const Contact* front = firstLive(q)) {
    const Contact c = *front;
    engine::Node* nodeA = engine::bodyNode(c.fixtureA->GetBody());
    engine::Node* nodeB = engine::bodyNode(c.fixtureB->GetBody());
    auto tagOf = [](engine::Node* n) { return n ? n->getTag() : 0; };
    if (tagOf(nodeB) == GameBubble::kDisplayTag && tagOf(nodeA) == ContactListener::kPetTag)
      petBounce(nodeA, dynamic_cast<GameBubble*>(nodeB->getParent()));
    else if (tagOf(nodeA) == GameBubble::kDisplayTag && tagOf(nodeB) == ContactListener::kPetTag)
      petBounce(nodeB, dynamic_cast<GameBubble*>(nodeA->getParent()));
  }
  q.clear();
}

void ShiftLogic::Musicdispose() {
  // Several contacts in one pass give a single sound, because only whether the queue is empty
  // matters.
  if (!listener->rimContacts.empty()) hudMusicCollodeBucket();
  listener->rimContacts.clear();
  if (!listener->wallContacts.empty()) hudBubbleHitWallmusic();
  listener->wallContacts.clear();
}

// ---- the end of the shots and the bonus phase ---------------------------------------------------

bool ShiftLogic::isBusy(const GameBubble* bubble) {
  // A removal that is scheduled but has not started counts too: it is about to start.
  return bubble->getIsMoving() || bubble->getIsRemoving() || bubble->getIsWaitRemove();
}

bool ShiftLogic::fieldBusy() const {
  // Two searches are needed: the first sees only bubbles with a body, while the second finds field
  // children tagged as being removed, which may have lost theirs.
  for (GameBubble* bubble : bubblesWithBodies())
    if (isBusy(bubble)) return true;
  for (engine::Node* child : mapLayer->fieldLayer->getChildren())
    if (child->getTag() == kRemovingTag) return true;
  return false;
}

void ShiftLogic::checkGameOver() {
  schedule([this](float dt) { checkUpdateGameOver(dt); }, kGameOverInterval, kGameOverKey);
}

void ShiftLogic::checkUpdateGameOver(float) {
  // Asked again on every tick until the field is quiet. The schedule is cancelled before the HUD
  // is told, so game over is reported once.
  if (fieldBusy()) return;
  unschedule(kGameOverKey);
  engine::trace("GameOverUpdate11 ...");
  hudGameOver();
}

void ShiftLogic::checkUpdate(float) {
  Bubblethrow();
  // The interval serves as a single delay: the first tick starts the throwing and cancels the
  // schedule.
  unschedule(kFinaleKey);
}

void ShiftLogic::Bubblethrow() {
  // Scheduled before the glow is made, so the bonus shots go on even if its armature is missing.
  schedule([this](float dt) { checkUpdateThrowBubble(dt); }, kThrowInterval, kThrowKey);
  engine::Armature* glow = engine::Armature::create("glowEnd");
  if (!glow) return;
  glow->setPosition(mapLayer->getReadyPos(1));
  glow->setTag(kGlowTag);
  addChild(glow);
  glow->getAnimation()->play("glowEnd_run");
}

void ShiftLogic::checkUpdateThrowBubble(float) {
  // One bubble per tick. With three shots left, three ticks throw; the fourth finds 0, removes the
  // glow and begins waiting for the field to rest. Without a HUD the count is 0, so the wait
  // begins at once.
  if (hudShotsLeft() > 0) {
    throwBonusBubble();
    return;
  }
  // The glow goes with the last bonus shot; later ticks wait for the field to come to rest.
  if (getChildByTag(kGlowTag)) removeChildByTag(kGlowTag);
  bool busy = false;
  for (GameBubble* bubble : bubblesWithBodies()) {
    if (bubble->display) bubble->display->setVisible(true);
    busy = busy || bubble->getIsMoving() || bubble->getIsRemoving();
  }
  if (busy) return;
  engine::trace("GameOverUpdate 22 ....");
  unschedule(kThrowKey);
  hudGameOver();
}

void ShiftLogic::throwBonusBubble() {
  // The count goes down before the bubble is made, so a failed creation still uses up a shot and
  // the ticks come to an end.
  hudReduceBubble(1);
  GameBubble* bubble = GameBubble::createReadyBubble(mapLayer);
  if (!bubble) return;
  const engine::Vec2 launcher = mapLayer->getReadyPos(1);
  bubble->initBody(world, mapLayer->launcherAnchor, RowCol{-1, -1}, true, 1);
  if (bubble->display) bubble->display->setPosition(launcher);
  mapLayer->addChild(bubble, kFieldBubbleZ);
  // The joint to the launcher goes before the impulses, so nothing holds the bubble back when it
  // is thrown.
  bubble->removeJoint();
  bubble->fallBubble2();
  bubble->setIsMoving(true);
  bubble->setIsReadyShow(true);
  if (b2Body* body = bubble->GetBody()) {
    const b2Vec2 centre = body->GetWorldCenter();
    // The two sideways impulses add up to a value between -30 and 30, with small values the
    // likeliest. Draws of 0.5 and 0.75 give -15 + 22.5 = 7.5. The upward impulse is fixed at 80.
    body->ApplyLinearImpulse(b2Vec2(-30.f * uniform01(), 0.f), centre, true);
    body->ApplyLinearImpulse(b2Vec2(30.f * uniform01(), 0.f), centre, true);
    body->ApplyLinearImpulse(b2Vec2(0.f, 80.f), centre, true);
  }
  hudMusicShotLaveBubble();
}

void ShiftLogic::clerReadyBubble() {
  mapLayer->shotBubble = nullptr;
  for (GameBubble*& slot : mapLayer->readyBubble) {
    if (slot) slot->removeBubble();
    slot = nullptr;  // the bubble leaves when its removal ends; no slot may point at it then
  }
  mapLayer->waitingBubble = nullptr;
}

// ---- calls into the HUD, the catchers and pets, and the scroll logic ----------------------------
// Each collaborator is reached only from here.

void ShiftLogic::hudPopStarNumber() {
  // Like the other HUD calls below, this one does nothing while the layer has no HUD.
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->popStarNumber();
}
void ShiftLogic::hudGameComb(int combo) {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->gameComb(combo);
}
void ShiftLogic::hudMusicShotNotRemove() {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->musicShotNotRemove();
}
void ShiftLogic::hudDropInBlackHole() {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->DropInBlackHolemusicBubble();
}
void ShiftLogic::hudMusicComplete() {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->musicComplete();
}
void ShiftLogic::hudMusicFireEndBubbleSpark() {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->musicFireEndBubbleSpark();
}
void ShiftLogic::hudMusicShotLaveBubble() {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->musicShotLaveBubble();
}
void ShiftLogic::hudMusicCollodeBucket() {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->musicCollodeBucket();
}
void ShiftLogic::hudBubbleHitWallmusic() {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->BubbleHitWallmusic();
}
void ShiftLogic::hudGameOver() {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->gameOver();
}
int ShiftLogic::hudShotsLeft() const {
  GameBubbleLayer* hud = mapLayer->getGameBubbleLayer();
  return hud ? hud->getLaveBubbleNum() : 0;
}
void ShiftLogic::hudReduceBubble(int n) {
  if (GameBubbleLayer* hud = mapLayer->getGameBubbleLayer()) hud->reduceBubble(n);
}
// The catchers stand only once the opening scroll has ended.
void ShiftLogic::petsAddOrImprove() {
  if (bottomLayer* catchers = mapLayer->getBottomLayer()) catchers->tianjiaMaoQiu();
}
void ShiftLogic::petsTakeOneAway() {
  if (bottomLayer* catchers = mapLayer->getBottomLayer()) catchers->shanchuMaoQiu();
}
void ShiftLogic::jarCaught(int mouthTag) {
  if (bottomLayer* catchers = mapLayer->getBottomLayer()) catchers->playTubeBall(mouthTag);
}
void ShiftLogic::petBounce(engine::Node* petHolder, GameBubble* bubble) {
  // The holder sprite is the body's marker; the pet is its parent.
  auto* pet = petHolder ? dynamic_cast<ScroeMaoqiu*>(petHolder->getParent()) : nullptr;
  if (pet && bubble) pet->addScore(bubble);
}
int ShiftLogic::scrollLowestRow() const {
  shiftLayer* scroll = mapLayer->getShiftLayer();
  // Without a scroll logic the lowest row counts as 0, so a rainbow's clearing starts at the top
  // row.
  return scroll && scroll->mover ? scroll->mover->lowestRow : 0;
}
