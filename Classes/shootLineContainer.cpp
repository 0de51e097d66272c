/*
 * Lays out the aim line afresh each frame: upLine() walks the dots outward from the shooting
 * position, tests each against the top limit, the side walls and the bubbles, and hides the rest
 * once one fails. The cue point and the Drawing flag are set from outside and read there.
 * SetMapLayer() has to come first, because without a playfield upLine() only hides dots. A change
 * of shot swaps the sprites and clears Drawing, so the line must be switched on again afterwards.
 */
#include "shootLineContainer.h"

#include <algorithm>
#include <cmath>

#include "GameBubble.h"
#include "GameBubbleLayer.h"
#include "atlasMapLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"

shootLineContainer* shootLineContainer::create() {
  shootLineContainer* line = new shootLineContainer();
  line->autorelease();
  return line;
}

void shootLineContainer::SetMapLayer(atlasMapLayer* layer) {
  removeDots();
  mapLayer = layer;
  dotLast = kDotCount - 1;
  makeDots(kPlainDot);
}

std::string shootLineContainer::dotPictureFor(const GameBubble* bubble) {
  if (!bubble || bubble->getIsCaiQiu() || bubble->getIsZhaDan() || bubble->getIsHuoQiu())
    return kPlainDot;
  return "Dots/" + bubble->bubbleData.artName + ".png";
}

void shootLineContainer::makeDots(const std::string& picture) {
  dots.reserve(kDotCount);
  for (int i = 0; i < kDotCount; ++i) {
    engine::Sprite* dot = engine::Sprite::create(picture);
    // Hidden until a drawing frame places it, so a fresh dot never shows at the origin.
    dot->setVisible(false);
    dots.push_back(dot);
    if (mapLayer) mapLayer->addChild(dot);
  }
}

void shootLineContainer::removeDots() {
  for (engine::Sprite* dot : dots) dot->removeFromParent();
  dots.clear();
}

void shootLineContainer::gaibianColor(GameBubble* bubble) {
  Drawing = false;
  removeDots();
  makeDots(dotPictureFor(bubble));
}

// The order lets a far x fold twice: 750 becomes 2 x 702 - 750 = 654, -10 becomes 36 + 10 = 46,
// and 1400 becomes 4 and then 32.
float shootLineContainer::foldX(float x) {
  if (x > kBandRight) x = 2.f * kBandRight - x;
  if (x < kBandLeft) x = 2.f * kBandLeft - x;
  return x;
}

engine::Vec2 shootLineContainer::linePos(int i, float cosA, float sinA) const {
  float d = kDotSpacing * static_cast<float>(i) + static_cast<float>(creep);
  return engine::Vec2(foldX(BallPoint.x + cosA * d), BallPoint.y + sinA * d);
}

engine::Vec2 shootLineContainer::getLinePos(int i) const {
  float a = std::atan2(CuePoint.y - BallPoint.y, CuePoint.x - BallPoint.x);
  return linePos(i, std::cos(a), std::sin(a));
}

// Some callers pass i - 1, which is -1 when dot 0 already fails; the clamp then hides the whole
// line.
void shootLineContainer::hideFrom(int first) {
  int last = std::min(dotLast, static_cast<int>(dots.size()) - 1);
  for (int i = std::max(first, 0); i <= last; ++i) dots[i]->setVisible(false);
}

void shootLineContainer::hideAll() {
  for (engine::Sprite* dot : dots) {
    dot->stopAllActions();
    dot->setVisible(false);
  }
}

float shootLineContainer::topLimit() const {
  GameBubbleLayer* hud = mapLayer->getGameBubbleLayer();
  float panel = hud ? hud->getUpPannelSize().height : 0.f;
  return engine::Director::instance().getVisibleSize().height - panel - kTopMargin;
}

bool shootLineContainer::shotIsFireball() const {
  return mapLayer->shotBubble && mapLayer->shotBubble->getIsHuoQiu();
}

void shootLineContainer::upLine() {
  if (!Drawing || !mapLayer) {
    hideAll();
    return;
  }
  BallPoint = mapLayer->getReadyPos(1);
  // Creep runs 0, 2 and so on to 50, then 0 again. At 50 dot i stands where dot i + 1 stands at 0,
  // so the dots seem to flow on.
  creep += kCreepStep;
  if (creep > kCreepMax) creep = 0;
  const float a = std::atan2(CuePoint.y - BallPoint.y, CuePoint.x - BallPoint.x);
  const float cosA = std::cos(a);
  const float sinA = std::sin(a);
  const float top = topLimit();
  const bool fireball = shotIsFireball();
  const int last = std::min(dotLast, static_cast<int>(dots.size()) - 1);

  bool collected = false;
  for (int i = 0; i <= last; ++i) {
    // The test position carries no creep: where dot i starts its 50-point stretch.
    const float step = kDotSpacing * static_cast<float>(i);
    const float y = BallPoint.y + sinA * step;
    if (y > top) {
      hideFrom(i);
      break;
    }
    float x = BallPoint.x + cosA * step;
    bool outside = false;
    // Only the wall band is mirrored: x = 710 is tested at 694, while 720 or more counts as
    // outside.
    if (x > kBandRight && x < kPlayWidth) {
      x = 2.f * kBandRight - x;
    } else if (x >= kPlayWidth) {
      outside = true;
    }
    if (!outside) {
      if (x < kBandLeft && x >= 0.f) {
        x = 2.f * kBandLeft - x;
      } else if (x < 0.f) {
        outside = true;
      }
    }
    if (outside) {
      // A fireball flies through the wall band without bouncing: its line loses the dot before
      // and goes on (every later dot lies outside too). Other shots end the line here.
      if (fireball) {
        hideFrom(i - 1);
        continue;
      }
      hideFrom(i);
      break;
    }
    // Gathered by the first dot that passes the top limit and the walls, so a line ending earlier
    // does without it.
    if (!collected) {
      mapLayer->collectBlockingPoints(std::max(top, 0.f), blockers);
      collected = true;
    }
    if (!atlasMapLayer::isFreeAmong(blockers, static_cast<float>(static_cast<int>(x)),
                                    static_cast<float>(static_cast<int>(y)))) {
      // Leaves a gap between the line and the bubble it points at.
      hideFrom(i - 1);
      break;
    }
    // With dotLast at 20, dots 0 to 18 can show; the last two are tested and placed but stay
    // hidden. This also brings back dots hidden while the line was shorter.
    dots[i]->setVisible(i < dotLast - 1);
    dots[i]->setPosition(linePos(i, cosA, sinA));
  }
  lastCue = CuePoint;
}
