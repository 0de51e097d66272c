#include "MoveLayerUtility.h"

#include <box2d/box2d.h>

#include "GameBubble.h"
#include "atlasMapLayer.h"
#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "shiftLayer.h"

namespace {
/// Lowest y of an empty field: above anything on screen, so the field is brought down.
constexpr float kNoBubbleY = 9999.f;
/// Rows more than this above the lowest row lose their bodies.
constexpr int kAwakeRows = 12;

/// A big bubble (or a gem) fills its ring of cells with display-less bubbles.
bool coversRing(const GameBubble* b) {
  return b->bubbleData.armatureVariants > 0 || b->bubbleData.kind == 6;
}
}  // namespace

MoveLayerUtility* MoveLayerUtility::create(atlasMapLayer* layer, shiftLayer* scrollLayer) {
  MoveLayerUtility* m = new MoveLayerUtility();
  m->autorelease();
  if (!m->init(layer, scrollLayer)) return nullptr;
  return m;
}

bool MoveLayerUtility::init(atlasMapLayer* layer, shiftLayer* scrollLayer) {
  if (!layer || !scrollLayer) return false;
  mapLayer = layer;
  scroll = scrollLayer;
  world = layer->getWorld();
  groundBody = layer->groundBody;
  launcherAnchor = layer->launcherAnchor;
  ring.reserve(6);
  return true;
}

float MoveLayerUtility::getLowestY() {
  // Locals rather than members inside the loop: the compiler must otherwise assume that every
  // write to `lowestRow` or `ring` may change the grid, and reload it for each of 2,200 cells.
  int lowest = 0;
  float best = kNoBubbleY;
  const float offset = mapLayer->scrollOffset;
  const auto& grid = mapLayer->bubbleGrid;
  for (int row = 0; row < atlasMapLayer::kRows; ++row) {
    for (int col = 0; col < atlasMapLayer::kCols; ++col) {
      GameBubble* b = grid[row][col];
      if (!b) continue;
      // The bubble keeps the armature it made at hand (its child tagged 8888): no walk of its
      // children for each of the 2,100 cells.
      const engine::Node* display =
          b->display ? b->display : b->getChildByTag(GameBubble::kDisplayTag);
      if (!display) continue;
      float y = display->getPositionY() + offset;
      if (!(y < best)) continue;
      best = y;
      lowest = row;
      if (!coversRing(b)) continue;
      ring.clear();
      atlasMapLayer::GetAround(row, col, ring);
      for (const RowCol& c : ring) {
        if (!grid[c.row][c.col]) continue;
        float cy = mapLayer->getPosByRowAndCol(c.row, c.col).y;
        if (cy < best) {
          best = cy;
          lowest = c.row;
        }
      }
    }
  }
  lowestRow = lowest;
  return best;
}

void MoveLayerUtility::moveUp() {
  scroll->scrolling = true;
  upActive = true;
}

void MoveLayerUtility::moveDown() {
  scroll->scrolling = true;
  downActive = true;
}

void MoveLayerUtility::placeFieldLayer() {
  if (mapLayer->fieldLayer) mapLayer->fieldLayer->setPosition(0.f, mapLayer->scrollOffset);
}

void MoveLayerUtility::stopMove() {
  scroll->scrolling = false;
  upActive = false;
  downActive = false;
  placeFieldLayer();
}

void MoveLayerUtility::stepAnchor(float dy) {
  if (groundBody) {
    float vw = engine::Director::instance().getVisibleSize().width;
    groundBody->SetTransform(b2Vec2(vw / 64.f, groundBody->GetPosition().y + dy), 0.f);
  }
  placeFieldLayer();
}

void MoveLayerUtility::up_update(float) {
  if (!upActive) return;
  if (getLowestY() >= scroll->lowLimit) {
    stopMove();
    return;
  }
  stepAnchor(scroll->scrollSpeed);
}

void MoveLayerUtility::down_update(float) {
  if (!downActive) return;
  if (getLowestY() <= scroll->highLimit) {
    stopMove();
    return;
  }
  stepAnchor(-scroll->scrollSpeed);
}

void MoveLayerUtility::initMoveUp() {
  scroll->scrolling = true;
  upActive = true;
  scroll->scrollSpeed = shiftLayer::kOpeningSpeedFactor * scroll->scrollSpeed;
  concealBody();
}

void MoveLayerUtility::concealBody() {
  // Only the bodies go: the displays stay where they are and ride on the field layer.
  for (GameBubble* b : mapLayer->fieldBubbles) {
    if (!b) continue;
    b->removeJoint();
    b->removeBody();
  }
}

void MoveLayerUtility::showBody() {
  for (GameBubble* b : mapLayer->fieldBubbles) {
    if (!b) continue;
    b->showBody2();
    if (engine::Node* d = b->getChildByTag(GameBubble::kDisplayTag)) {
      d->setVisible(true);
      engine::Vec2 p = mapLayer->getPosByRowAndCol(b->getRowIndex(), b->getColumnIndex());
      d->setPosition(p.x, p.y - mapLayer->scrollOffset);
    }
  }
}

bool MoveLayerUtility::showVisibleBubble() {
  bool changed = false;
  for (GameBubble* b : mapLayer->fieldBubbles) {
    if (!b) continue;
    if (b->getRowIndex() < lowestRow - kAwakeRows) {
      b->setIsSleep(true);
      if (b->getIsShow()) {
        b->concealBody();
        changed = true;
      }
    } else {
      b->setIsSleep(false);
      if (!b->getIsShow()) {
        b->showBody();
        changed = true;
      }
    }
  }
  return changed;
}
