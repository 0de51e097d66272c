/*
 * Runs the gift box shown before a level: a chest that opens on a tap, a gift picture that can be
 * drawn again, and buttons to close or play. onTouchBegan picks the step by state: while chest is
 * set, only the chest reacts; afterwards the child tagged kPrizeTag is the gift, and a tap on it
 * goes through redraw. Both ways lead through openChest to drawGift, which stores the shots in
 * GlobalData, where they outlast this layer. The draw count and the redraw flag are static, so the
 * odds carry over from one gift box to the next until resetDraws.
 */
#include "Giftbox.h"

#include <cstdlib>
#include <string>

#include "DialogKit.h"
#include "GlobalData.h"
#include "LoadLevelLayer.h"
#include "OpJni.h"
#include "UserData.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/WidgetLayer.h"

int Giftbox::giftsDrawn = 0;
bool Giftbox::redrawAllowed = false;

namespace {
constexpr float kPressSeconds = 0.03f;
constexpr float kDesignHeight = 1280.f;
constexpr int kChestZ = 50;
constexpr int kLayoutZ = 23;
constexpr int kBurstZ = 600;

// Under the layout's buttons, the backdrop takes what nothing above it took, so that the map
// below the gift box never sees a touch.
class TouchWall : public engine::Layer {
 public:
  static TouchWall* create() {
    TouchWall* wall = new TouchWall();
    wall->autorelease();
    // Priority -1250 comes after the layout's -1260, so the buttons get their touches first. The
    // wall swallows, which the gift box's own registration does not.
    wall->registerTargetedTouches(Giftbox::kLayoutTouchPriority + 10, true);
    return wall;
  }
  bool onTouchBegan(engine::Touch*) override { return true; }
};

// An armature of the gift box file playing `movement`, or nullptr.
engine::Armature* giftArmature(const char* movement) {
  engine::Armature* arm = engine::Armature::create("libaohe1");
  if (arm) arm->getAnimation()->play(movement);
  return arm;
}

bool inside(const engine::Vec2& p, float x, float y, float w, float h) {
  return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
}
}  // namespace

Giftbox* Giftbox::create() {
  Giftbox* layer = new Giftbox();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

void Giftbox::resetDraws() {
  giftsDrawn = 0;
  redrawAllowed = false;
}

int Giftbox::giftForDraw(double u, int drawn) {
  // r runs from 0 to 98, as u stays below 1.
  const int r = static_cast<int>(u * 99);
  const int d = 20 - 5 * drawn;
  // The first draw has d = 20 and e = 80: r 0 to 19 gives 1 shot, 20 to 79 gives 3, and 80 to 98
  // gives 5. Each earlier gift lowers both limits by 5, so r = 19 gives 1 shot on the first draw
  // but 3 on the second. From the fifth draw on, d is 0 or less and e stays at 60, so 1 shot no
  // longer comes up.
  const int e = d > 0 ? 80 - 5 * drawn : 60;
  if (r < d) return 1;
  if (r < e) return 3;
  return 5;
}

bool Giftbox::init() {
  engine::ArmatureRegistry::instance().addArmatureFile(kArmatureFile);
  GlobalData* g = GlobalData::sharedGlobalData();
  // Cleared before the layout is loaded, so even a create that returns nullptr drops the gift of
  // an earlier box.
  g->setGiftBubbleNum(0);
  g->setGiftShow(false);
  root = engine::LayoutReader::instance().widgetFromFile(kLayoutFile);
  if (root == nullptr) return false;
  engine::Layer* shade = dialogkit::addShade(this);
  shade->addChild(TouchWall::create());
  // Not swallowing: the layout's buttons below in priority still hear their touches.
  registerTargetedTouches(kTouchPriority, false);

  uiLayer = engine::WidgetLayer::create();
  uiLayer->setTouchPriority(kLayoutTouchPriority);
  uiLayer->addWidget(root);
  addChild(uiLayer, kLayoutZ);
  for (auto [name, tag] : {std::pair<const char*, int>{"btn_close", kCloseTag},
                           {"btn_ADplay", kPlayTag}}) {
    engine::Widget* w = root->findWidget(name);
    if (w == nullptr) continue;
    w->setTag(tag);
    w->addTouchEventListener(
        [this](engine::Widget* s, engine::TouchEventType t) { buttonCallback(s, t); });
  }
  if (auto* level = root->findWidgetAs<engine::DigitLabel>("AtlasLabel_level"))
    level->setString(std::to_string(UserData::sharedUserData()->getCurrentLevel()));
  buildChest();
  return true;
}

void Giftbox::buildChest() {
  engine::Widget* panel = root->findWidget("play_panel");
  if (panel == nullptr) return;
  const engine::Director& director = engine::Director::instance();
  const engine::Size visible = director.getVisibleSize();
  const engine::Size window = director.getWinSize();
  // Shifts the panel's height from the 1280-unit design to the visible area, then 10 units lower.
  // With a visible height of 1136 and the panel at 700, the row is 700 - 72 - 10 = 618. drawGift
  // puts the gift picture on the same row.
  chestRow = panel->getPositionY() - (kDesignHeight - visible.height) / 2.f - 10.f;
  chest = engine::Node::create();
  chest->setContentSize(engine::Size(visible.width, panel->getContentSize().height / 2.f));
  // The centred anchor matters to onTouchBegan, which subtracts half the size from the position to
  // find the lower left corner.
  chest->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  chest->setPosition(window.width / 2.f, chestRow);
  addChild(chest, kChestZ, kPrizeTag);
  if (engine::Armature* idle = giftArmature("libaohe_Static")) {
    idle->setPosition(chest->getContentSize().width / 2.f, chest->getContentSize().height / 2.f);
    idle->setScale(0.8f);
    chest->addChild(idle);
  }

}

bool Giftbox::onTouchBegan(engine::Touch* touch) {
  const engine::Vec2 p = touch->getLocation();
  if (chest != nullptr) {
    const engine::Size size = chest->getContentSize();
    const engine::Vec2 at = chest->getPosition();
    if (inside(p, at.x - size.width * chest->getScaleX() / 2.f,
               at.y - size.height * chest->getScaleY() / 2.f, size.width, size.height)) {
      // The chest and the gift picture share kPrizeTag, so the chest has to leave before drawGift
      // adds the picture; otherwise a lookup by tag could find the wrong one. The pointer is
      // cleared because chest holds no reference of its own, and its being null is what sends the
      // next tap to the gift.
      chest->removeFromParent(true);
      chest = nullptr;
      openChest();
    }
    return true;
  }
  if (engine::Node* gift = getChildByTag(kPrizeTag)) {
    const float h = gift->getContentSize().height * gift->getScaleY();
    const float w = engine::Director::instance().getVisibleSize().width;
    // The gift's target is a band across the whole visible width, from 20 units below the picture
    // to 60 above it. A picture 100 high centred at 618 reacts from 548 to 728.
    if (inside(p, 0.f, gift->getPositionY() - h / 2.f - 20.f, w, h + 80.f)) redraw();
  }
  return true;
}

void Giftbox::openChest() {
  dialogkit::playEffect("ui_open_chest");
  if (engine::Armature* burst = giftArmature("Lizi")) {
    const engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    burst->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    // The burst removes itself when its movement completes, so repeated draws do not pile up
    // finished armatures.
    burst->getAnimation()->setMovementEventCallback(
        [](engine::Armature* arm, engine::MovementEventType type, const std::string&) {
          if (type == engine::MovementEventType::Complete) arm->removeFromParent(true);
        });
    addChild(burst, kBurstZ);
  }
  drawGift();
}

void Giftbox::drawGift() {
  OpJni::giftAd();
  // lrand48 returns 0 to 2^31 - 1, so dividing by 2^31 keeps u below 1, as giftForDraw expects.
  const double u = static_cast<double>(lrand48()) / 2147483648.0;
  const int shots = giftForDraw(u, giftsDrawn);
  GlobalData::sharedGlobalData()->setGiftBubbleNum(shots);
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  engine::Sprite* picture = engine::Sprite::create("UI/UI/ADplay/" + std::to_string(shots) + ".png");
  // With no picture for this number, an empty sprite still carries kPrizeTag, so the gift can be
  // tapped and drawn again.
  if (picture == nullptr) picture = engine::Sprite::create();
  picture->setPosition(visible.width / 2.f, chestRow);
  addChild(picture, kZOrder, kPrizeTag);
  if (engine::Armature* hint = giftArmature("Shuaxin")) {
    hint->setScale(1.5f);
    hint->setPosition(0.82f * picture->getContentSize().width, 30.f);
    picture->addChild(hint);
  }
  redrawAllowed = true;
  // Counted after the draw, so giftForDraw sees only the gifts that came before this one.
  ++giftsDrawn;
}

void Giftbox::redraw() {
  if (!redrawAllowed) return;
  removeChildByTag(kPrizeTag, true);
  if (getChildByTag(kPrizeTag) != nullptr) return;
  // Cleared here and set again at the end of drawGift, so no second redraw can begin while one is
  // under way, yet the number of redraws has no limit.
  redrawAllowed = false;
  openChest();
}

void Giftbox::buttonCallback(engine::Widget* sender, engine::TouchEventType type) {
  if (type == engine::TouchEventType::Began || type == engine::TouchEventType::Cancelled) {
    dialogkit::pressEffect(sender, type, 0.8f, 1.f, kPressSeconds);
    return;
  }
  if (type != engine::TouchEventType::Ended || busy) return;
  // Not reset, so one release decides between closing and playing, and later ones are ignored.
  busy = true;
  dialogkit::playEffect("btn");
  if (sender->getTag() == kCloseTag) {
    closeGiftBox(this);
  } else {
    playLevel();
  }
}

void Giftbox::closeGiftBox(engine::Ref*) {
  dialogkit::playEffect("btn");
  removeFromParent(true);
}

void Giftbox::playLevel() {
  // closeGiftBox takes the layer out of its parent, which may drop the last reference to it. This
  // one keeps the object alive until the function returns.
  engine::RefPtr<Giftbox> self(this);
  closeGiftBox(this);
  // If no loading scene can be made, the current scene stays, with the gift box already closed and
  // the drawn shots still stored.
  if (engine::Scene* loading = makeLoadingScene())
    engine::Director::instance().replaceScene(loading);
}

// The loading screen that leads into the match of the current level.
engine::Scene* Giftbox::makeLoadingScene() { return LoadLevelLayer::scene(); }
