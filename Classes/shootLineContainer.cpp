#include "shootLineContainer.h"

#include <algorithm>
#include <cmath>

#include "GameBubble.h"
#include "GameBubbleLayer.h"
#include "atlasMapLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"

namespace {
const char* const kPlainDot = "Dots/hong.png";
}

shootLineContainer* shootLineContainer::create() {
  shootLineContainer* line = new shootLineContainer();
  line->autorelease();
  return line;
}

void shootLineContainer::SetMapLayer(atlasMapLayer* layer) {
  mapLayer = layer;
  dotLast = kDotCount - 1;
  makeDots(kPlainDot);
}

void shootLineContainer::makeDots(const std::string& picture) {
  for (int i = 0; i < kDotCount; ++i) {
    engine::Sprite* dot = engine::Sprite::create(picture);
    dots.push_back(dot);
    if (mapLayer) mapLayer->addChild(dot);
  }
}

void shootLineContainer::gaibianColor(GameBubble* bubble) {
  Drawing = false;
  for (engine::Sprite* dot : dots) dot->removeFromParent();
  dots.clear();
  bool special = bubble && (bubble->getIsCaiQiu() || bubble->getIsZhaDan() || bubble->getIsHuoQiu());
  if (!bubble || special) {
    makeDots(kPlainDot);
  } else {
    makeDots("Dots/" + bubble->bubbleData.artName + ".png");
  }
}

float shootLineContainer::foldX(float x) {
  if (x > kBandRight) x = 2.f * kBandRight - x;
  if (x < kBandLeft) x = 2.f * kBandLeft - x;
  return x;
}

engine::Vec2 shootLineContainer::getLinePos(int i) const {
  float a = std::atan2(CuePoint.y - BallPoint.y, CuePoint.x - BallPoint.x);
  float d = kDotSpacing * i + creep;
  return engine::Vec2(foldX(BallPoint.x + std::cos(a) * d), BallPoint.y + std::sin(a) * d);
}

void shootLineContainer::hideFrom(int first) {
  for (int i = std::max(first, 0); i < static_cast<int>(dots.size()) && i <= dotLast; ++i)
    dots[i]->setVisible(false);
}

void shootLineContainer::upLine() {
  if (!Drawing || !mapLayer) {
    for (engine::Sprite* dot : dots) {
      dot->stopAllActions();
      dot->setVisible(false);
    }
    return;
  }
  BallPoint = mapLayer->getReadyPos(1);
  creep += 2;
  if (creep > 50) creep = 0;
  float a = std::atan2(CuePoint.y - BallPoint.y, CuePoint.x - BallPoint.x);
  GameBubbleLayer* hud = mapLayer->getGameBubbleLayer();
  float top = engine::Director::instance().getVisibleSize().height -
              (hud ? hud->getUpPannelSize().height : 0.f) - 35.f;
  GameBubble* shot = mapLayer->shotBubble;
  bool fireball = shot && shot->getIsHuoQiu();
  int last = std::min(dotLast, static_cast<int>(dots.size()) - 1);

  for (int i = 0; i <= last; ++i) {
    float y = BallPoint.y + std::sin(a) * kDotSpacing * i;
    if (y > top) {
      hideFrom(i);
      break;
    }
    float x = BallPoint.x + std::cos(a) * kDotSpacing * i;
    bool outside = false;
    if (x > kBandRight && x < kPlayWidth) x = 2.f * kBandRight - x;
    else if (x >= kPlayWidth) outside = true;
    if (!outside) {
      if (x < kBandLeft && x >= 0.f) x = 2.f * kBandLeft - x;
      else if (x < 0.f) outside = true;
    }
    if (outside) {
      if (fireball) {
        hideFrom(i - 1);
        continue;
      }
      hideFrom(i);
      break;
    }
    if (!mapLayer->GetRowColIsNullByPos(static_cast<float>(static_cast<int>(x)),
                                        static_cast<float>(static_cast<int>(y)))) {
      hideFrom(i - 1);
      break;
    }
    dots[i]->setVisible(i < dotLast - 1);
    dots[i]->setPosition(getLinePos(i));
  }
  lastCue = CuePoint;
}
