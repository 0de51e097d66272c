/*
 * Plays by a small cycle in runFrame(): look for a target, press on it, hold, lift, rest.
 * pressedAt_ is -1 while no finger is down, and the aim stored at the press is used again for the
 * lift, so both touches fall on the same point. A new target is sought only when the field is
 * ready and idle.
 */
#include "AutoPlayer.h"

#include <box2d/box2d.h>

#include "BubbleGameScene.h"
#include "GameBubble.h"
#include "GameBubbleLayer.h"
#include "atlasMapLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

atlasMapLayer* AutoPlayer::runningField() {
  engine::Scene* s = engine::Director::instance().getRunningScene();
  auto* game = s ? dynamic_cast<BubbleGameScene*>(s->getChildByTag(BubbleGameScene::kTag)) : nullptr;
  GameBubbleLayer* hud = game ? game->hudLayer : nullptr;
  // Either dialog hides the field from the bot, so it presses nothing new while one is up.
  if (!hud || hud->getChildByTag(GameBubbleLayer::kResultDialogTag) ||
      hud->getChildByTag(GameBubbleLayer::kOfferDialogTag)) {
    return nullptr;
  }
  return hud->playfield;
}

// Open: no bubble in the cells below it, so a shot from below can reach it.
static bool isOpen(const atlasMapLayer* f, int row, int col) {
  RowCol around[6];
  int n = atlasMapLayer::GetAround(row, col, around);
  for (int i = 0; i < n; ++i) {
    const RowCol& c = around[i];
    if (c.row > row && f->bubbleGrid[c.row][c.col]) return false;
  }
  return true;
}

bool AutoPlayer::chooseTarget(atlasMapLayer* f, float& x, float& y) const {
  const std::string& key = f->shotBubble->bubbleData.key;
  const GameBubble* best = nullptr;
  bool bestMatches = false;
  for (const GameBubble* b : f->fieldBubbles) {
    int row = b->getRowIndex(), col = b->getColumnIndex();
    if (row < 0 || !b->GetBody() || b->getIsRemoving() || b->getIsRemove() || b->getIsfall())
      continue;
    if (!atlasMapLayer::IsValidPos(row, col) || !isOpen(f, row, col)) continue;
    bool matches = b->bubbleData.key == key;
    // A matching kind beats any row, and a larger row, which lies lower, decides among equals: a
    // match in row 4 wins over another kind in row 9. On a full tie the bubble found first stays.
    bool better = !best || (matches && !bestMatches) ||
                  (matches == bestMatches && row > best->getRowIndex());
    if (better) {
      best = b;
      bestMatches = matches;
    }
  }
  if (!best) return false;
  const b2Vec2 p = best->GetBody()->GetPosition();
  x = p.x * atlasMapLayer::kPointsPerMetre;
  y = p.y * atlasMapLayer::kPointsPerMetre - 20.f;  // the lower half of the target
  return true;
}

void AutoPlayer::runFrame(int frame) {
  engine::Director& d = engine::Director::instance();
  if (pressedAt_ >= 0) {
    // A press at frame 100 is lifted at 103, and the next look comes at 123.
    if (frame - pressedAt_ >= kAimFrames) {
      d.queueTouchEnded(0, engine::Vec2(aimX_, aimY_));
      pressedAt_ = -1;
      restUntil_ = frame + kRestFrames;
      ++shots_;
    }
    return;
  }
  if (frame < restUntil_) return;
  atlasMapLayer* f = runningField();
  // chooseTarget() reads the shot bubble without a test, so this guard must stay ahead of it.
  if (!f || !f->fieldReady || !f->shootEnabled || f->launcherBusy || f->moving || !f->shotBubble)
    return;
  if (!chooseTarget(f, aimX_, aimY_)) return;
  d.queueTouchBegan(0, engine::Vec2(aimX_, aimY_));
  pressedAt_ = frame;
}
