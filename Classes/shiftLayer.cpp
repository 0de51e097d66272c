#include "shiftLayer.h"

#include <box2d/box2d.h>

#include "BubbleGameScene.h"
#include "GameBubble.h"
#include "GameBubbleDown.h"
#include "GameBubbleLayer.h"
#include "MoveLayerUtility.h"
#include "atlasMapLayer.h"
#include "engine/base/StepList.h"
#include "engine/core/Director.h"
#include "engine/physics/Box2DAdapter.h"

shiftLayer* shiftLayer::create(atlasMapLayer* layer, engine::StepList& steps) {
  shiftLayer* s = new shiftLayer();
  s->autorelease();
  if (!s->init(layer, steps)) return nullptr;
  return s;
}

void shiftLayer::bandFor(float visibleWidth, float visibleHeight, bool showAds, int& low,
                         int& high) {
  // In double, so that a band such as 1280 x 0.65 truncates to the whole number it names.
  const double h = visibleHeight;
  const bool tall = visibleWidth > 0.f && static_cast<double>(visibleHeight / visibleWidth) > 1.4;
  const double k = tall ? (showAds ? 0.55 : 0.5) : (showAds ? 0.65 : 0.6);
  high = static_cast<int>(h * k + 30.0);
  low = static_cast<int>(h * k - 30.0);
}

bool shiftLayer::init(atlasMapLayer* layer, engine::StepList& steps) {
  if (!layer) return false;
  mapLayer = layer;
  world = layer->getWorld();
  groundBody = layer->groundBody;
  launcherAnchor = layer->launcherAnchor;
  scrollSpeed = kBaseSpeed;
  engine::Size vs = engine::Director::instance().getVisibleSize();
  BubbleGameScene* scene = layer->getGameScene();
  bandFor(vs.width, vs.height, scene ? scene->showAds : true, lowLimit, highLimit);
  // The layer is added to the playfield only once the field is built.
  layer->initField(steps);
  steps.add([this] {
    mover = MoveLayerUtility::create(mapLayer, this);
    addChild(mover);
    initBackgroundPos();
  });
  return true;
}

void shiftLayer::initBackgroundPos() {
  if (mover->getLowestY() < lowLimit) mover->initMoveUp();
}

void shiftLayer::recomputeOffset() {
  if (!groundBody) return;
  float vh = engine::Director::instance().getVisibleSize().height;
  mapLayer->scrollOffset = groundBody->GetPosition().y * atlasMapLayer::kPointsPerMetre - vh * 0.5f;
}

int shiftLayer::getLowestRow() const { return mover ? mover->lowestRow : 0; }

float shiftLayer::topPanelHeight() const {
  GameBubbleLayer* hud = mapLayer->getGameBubbleLayer();
  return hud ? hud->getUpPannelSize().height : 0.f;
}

void shiftLayer::update(float dt) {
  recomputeOffset();
  // A shot has just left and the next bubble is moving up: the field holds still meanwhile.
  if (mapLayer->moving && mapLayer->launcherBusy) return;
  upBackground();
  placeTiles();
  mover->up_update(dt);
  mover->down_update(dt);
}

void shiftLayer::placeTiles() {
  for (int row = 0; row < atlasMapLayer::kRows; ++row) {
    for (int col = 0; col < atlasMapLayer::kCols; ++col) {
      if (GameBubbleDown* tile = mapLayer->tileGrid[row][col])
        tile->setPosition(mapLayer->getPosByRowAndCol(row, col));
    }
  }
}

bool shiftLayer::removalWaveRunning() const {
  if (!world) return false;
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    engine::Node* node = engine::bodyNode(body);
    if (!node || node->getTag() != GameBubble::kDisplayTag) continue;
    auto* b = dynamic_cast<GameBubble*>(node->getParent());
    if (b && (b->getIsShanDianRemoving() || b->getIsWaitRemove())) return true;
  }
  return false;
}

void shiftLayer::endOpening() {
  introDone = true;
  mover->stopMove();
  mapLayer->setBroundBox();
  mapLayer->initDownLayer();
  mover->showBody();
  scrollSpeed = kBaseSpeed;
  scheduleOnce([this](float) { initEnd(); }, kLauncherDelay, "initEnd");
}

void shiftLayer::upBackground() {
  if (removalWaveRunning()) return;
  lowestY = mover->getLowestY();
  if (!introDone) {
    if (lowestY >= lowLimit) endOpening();
    return;
  }

  // Concealing and showing bodies re-places displays: the field is measured afresh after it,
  // unless no bubble lost or got its body (then nothing has moved since the measure above).
  // Nothing below moves a display or the offset before it returns, so one measure serves every
  // test (the field was measured up to four times here, 2,200 cells each).
  const float y = mover->showVisibleBubble() ? mover->getLowestY() : lowestY;
  if (y < lowLimit) {
    movingUp = true;
    mover->moveUp();
  }
  if (movingUp && y >= lowLimit) {
    movingUp = false;
    recomputeOffset();
    mover->stopMove();
    return;
  }
  if (y > highLimit && !movingDown) {
    movingDown = true;
    mover->moveDown();
  }
  if (movingDown && y <= highLimit) {
    movingDown = false;
    recomputeOffset();
    mover->stopMove();
    return;
  }
  recomputeOffset();
  // The downward limit: the field may rise without bound but comes down at most to just below
  // the top panel.
  if (movingDown && mapLayer->scrollOffset + topPanelHeight() + kDownMargin <= 0.f) {
    movingDown = false;
    recomputeOffset();
    mover->stopMove();
  }
}

void shiftLayer::initEnd() {
  mapLayer->ReadyBubbleinit();
  mapLayer->shootEnabled = true;
  mapLayer->fieldReady = true;
}
