/*
 * Builds the animated backdrop of a loading screen as one node tree, with the background as the
 * root that carries the rest. The same picture list serves the screen that shows the backdrop and
 * the earlier one that has it decoded ahead.
 */
#include "LoadingBackdrop.h"

#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/services/TextureCache.h"

namespace LoadingBackdrop {

engine::Sprite* create(const engine::Size& area, engine::Node* between) {
  engine::Director& director = engine::Director::instance();
  engine::Size visible = director.getVisibleSize();
  engine::Vec2 origin = director.getVisibleOrigin();
  engine::Size window = director.getWinSize();

  engine::Sprite* bg = engine::Sprite::create(kBackground);
  engine::Size tex = bg->getContentSize();
  // A background of zero size keeps its own scale, as the division below would have no valid
  // result.
  if (tex.width > 0.f && tex.height > 0.f) {
    bg->setScaleX(area.width / tex.width);
    bg->setScaleY(area.height / tex.height);
  }
  bg->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);

  engine::Sprite* caption = engine::Sprite::create(kCaption);
  // Children stand in the background's own units, so half the texture width is its middle at any
  // scale.
  caption->setPosition(tex.width * 0.5f, window.height * 0.25f);
  bg->addChild(caption);
  if (between) bg->addChild(between);

  engine::Sprite* spinner = engine::Sprite::create(kSpinner);
  spinner->setPosition(tex.width * 0.5f, window.height * 0.25f + kSpinnerRise);
  // Four quarter turns of 0.5 s make one round in 2 s.
  spinner->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::RotateTo::create(kQuarterTurn, 90.f), engine::RotateTo::create(kQuarterTurn, 180.f),
      engine::RotateTo::create(kQuarterTurn, 270.f),
      engine::RotateTo::create(kQuarterTurn, 360.f))));
  bg->addChild(spinner);
  return bg;
}

std::vector<std::string> pictures() { return {kBackground, kCaption, kSpinner}; }

void prepare() {
  for (const std::string& picture : pictures())
    engine::TextureCache::instance().prepareImage(picture);
}

}  // namespace LoadingBackdrop
