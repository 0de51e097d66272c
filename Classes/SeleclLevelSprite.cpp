/*
 * Builds one row of the level map as a menu holding a single button. The stored unlock level
 * decides between a disabled lock and an open button whose two pictures are both decorated with
 * stars, number and score. Progress is read once during init, so a row must be built again to show
 * a change. The tag set on the button is what the target's selector uses to find the level.
 */
#include "SeleclLevelSprite.h"

#include <string>

#include "MenuEx.h"
#include "UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"

namespace {
// Glyph cells of the two digit fonts, in pixels.
constexpr int kLevelGlyphW = 41, kLevelGlyphH = 58;
constexpr int kScoreGlyphW = 29, kScoreGlyphH = 44;

// The centred anchor keeps a number in the middle of its place however many digits it has.
engine::LabelAtlas* digits(int value, const char* font, int w, int h) {
  engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(value), font, w, h, '0');
  label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  return label;
}
}  // namespace

SeleclLevelSprite* SeleclLevelSprite::create(int level, engine::Ref* target,
                                             MenuSelector selector) {
  SeleclLevelSprite* row = new SeleclLevelSprite();
  row->autorelease();
  row->init(level, target, selector);
  return row;
}

bool SeleclLevelSprite::init(int lv, engine::Ref* target, MenuSelector selector) {
  level = lv;
  UserData* user = UserData::sharedUserData();
  UIUtil* util = UIUtil::sharedUIUtil();
  // The highest unlocked level itself is open; locking starts one above it.
  if (level > user->GetUnlockLevel()) {
    item = util->createMenuItemSprite(engine::Sprite::create(kLockPicture),
                                      engine::Sprite::create(kLockPicture), target, selector);
    // The lock carries the same target and selector, so disabling it is what keeps a locked level
    // from being chosen.
    item->setEnabled(false);
  } else {
    item = util->createMenuItemSpriteBySprite(engine::Sprite::create(kUnlockPicture),
                                              engine::Sprite::create(kUnlockPicture), target,
                                              selector);
    const engine::Size size = item->getContentSize();
    const int stars = user->GetLevelStarNum(level);
    const int score = user->GetLevelScore(level);
    // The button shows one picture at a time, so each needs its own stars and digits. The pressed
    // one draws the score at 0.8 size.
    decorate(item->getNormalImage(), size, stars, score, 1.f);
    decorate(item->getSelectedImage(), size, stars, score, 0.8f);
  }
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  item->setPosition(visible.width * 0.5f, 0.f);
  item->setTag(kItemTagBase + level);
  item->setScale(kItemScale);

  menu = MenuEx::create();
  menu->addItem(item);
  menu->setTouchPriority(kMenuTouchPriority);
  menu->setPosition(0.f, 0.f);
  menu->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  addChild(menu);
  return true;
}

void SeleclLevelSprite::decorate(engine::Node* image, const engine::Size& s, int stars, int score,
                                 float scoreScale) {
  if (!image) return;
  for (int i = 0; i < 3; ++i) {
    // With two stars, i = 0 and 1 are lit and i = 2 is dark. They stand 0, 74 and 148 points to
    // the right of 0.66 of the width.
    engine::Sprite* star = engine::Sprite::create(i < stars ? kStarOn : kStarOff);
    star->setPosition(0.66f * s.width + kStarStep * i, 0.54f * s.height);
    image->addChild(star);
  }
  engine::LabelAtlas* number = digits(level, kLevelFont, kLevelGlyphW, kLevelGlyphH);
  number->setPosition(0.12f * s.width, 0.5f * s.height);
  number->setScale(0.9f);
  image->addChild(number);
  engine::LabelAtlas* best = digits(score, kScoreFont, kScoreGlyphW, kScoreGlyphH);
  best->setPosition(0.38f * s.width, 0.45f * s.height);
  best->setScale(scoreScale);
  image->addChild(best);
}
