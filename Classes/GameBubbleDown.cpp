/*
 * Builds a tile node from its catalogue row, with an armature that rests in a static movement and
 * can play a hit.
 */
#include "GameBubbleDown.h"

#include "engine/anim/Armature.h"
#include "underDataLayer.h"

namespace {
constexpr int kDisplayZ = 2;
}

GameBubbleDown* GameBubbleDown::create(const DOWNDATA& entry, atlasMapLayer* layer) {
  auto* tile = new GameBubbleDown();
  tile->autorelease();
  // The node is already autoreleased, so a failed init leaves nothing to delete here.
  return tile->init(entry, layer) ? tile : nullptr;
}

bool GameBubbleDown::init(const DOWNDATA& entry, atlasMapLayer* layer) {
  mapLayer = layer;
  downData = underDataLayer::SharedDownDate()->GetUnderDateByKey(entry.key);
  display = engine::Armature::create(downData.artName);
  // A tile without an armature is still created; playHit then returns early.
  if (display) {
    display->getAnimation()->play(downData.artName + "_Static");
    addChild(display, kDisplayZ, kDisplayTag);
  }
  return true;
}

void GameBubbleDown::setRowColIndex(int row, int col) {
  rowIndex = row;
  colIndex = col;
}

void GameBubbleDown::playHit() {
  if (!display) return;
  display->getAnimation()->setMovementEventCallback(
      [](engine::Armature* armature, engine::MovementEventType type, const std::string& movement) {
        // The callback stays installed, so the name check keeps other movements from restarting
        // the static one.
        if (type == engine::MovementEventType::Complete && movement == "star_Hit")
          armature->getAnimation()->play("star_Static");
      });
  display->getAnimation()->play("star_Hit");
}
