/*
 * Finds the match on stage by walking from the director's running scene to the match layer, its
 * HUD and its playfield, and judges its state from their flags. A missing step gives nullptr,
 * which the next step passes on. Nothing is cached, so an answer holds only for the moment of the
 * call.
 */
#include "RunningMatch.h"

#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

// A child of the field layer with this tag is a bubble whose removal animation still runs.
constexpr int kRemovingTag = 75687;

bool childTagged(const engine::Node* node, int tag) {
  for (const engine::Node* child : node->getChildren()) {
    if (child->getTag() == tag) return true;
  }
  return false;
}

}  // namespace

BubbleGameScene* runningMatch() {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene) return nullptr;
  // The tag finds the child and the cast checks its type; a missing child stays nullptr through
  // the cast.
  return dynamic_cast<BubbleGameScene*>(scene->getChildByTag(BubbleGameScene::kTag));
}

GameBubbleLayer* runningHud() {
  BubbleGameScene* match = runningMatch();
  return match ? match->hudLayer : nullptr;
}

atlasMapLayer* runningPlayfield() {
  GameBubbleLayer* hud = runningHud();
  return hud ? hud->playfield : nullptr;
}

bool gameIsSettled() {
  GameBubbleLayer* hud = runningHud();
  atlasMapLayer* field = runningPlayfield();
  if (!hud || !field) return true;
  // Tested before the motion flags, so an open dialog settles the match even while bubbles move.
  if (hud->getChildByTag(GameBubbleLayer::kResultDialogTag) ||
      hud->getChildByTag(GameBubbleLayer::kOfferDialogTag)) {
    return true;
  }
  if (!field->fieldReady || !field->shootEnabled) return false;
  if (field->readyMoving || field->advancing || field->swapping ||
      field->launcherBusy) {
    return false;
  }
  if (field->IsMoving() || !field->shotBubble) return false;
  const shiftLayer* scroll = field->getShiftLayer();
  if (scroll && (scroll->scrolling || !scroll->introDone)) return false;
  if (field->fieldLayer && childTagged(field->fieldLayer, kRemovingTag)) return false;
  return true;
}

bool goalReached(const GameBubbleLayer& hud) {
  return hud.isGameWin() || hud.game_win || hud.use_complate;
}

// Motion is not looked at: with a shot in flight a match can be in play and yet not settled.
bool matchInPlay() {
  GameBubbleLayer* hud = runningHud();
  atlasMapLayer* field = runningPlayfield();
  if (!hud || !field || !field->fieldReady) return false;
  if (goalReached(*hud) || hud->getLaveBubbleNum() <= 0) return false;
  for (int tag : {GameBubbleLayer::kGuideTag, GameBubbleLayer::kOfferDialogTag,
                  GameBubbleLayer::kResultDialogTag}) {
    if (hud->getChildByTag(tag)) return false;
  }
  return true;
}
