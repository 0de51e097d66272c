/*
 * Runs a match around its playfield: HUD, score, combos, stars, goal flights, boosters and the
 * ending. init only queues building steps; start must follow them, since it fills the widgets they
 * look up. From then on update drives the playfield and rewrites the HUD. Removed bubbles are
 * counted, then fly to the goal panel, and their landing can start the finale through
 * addGainGoalNumber. gameOver settles and stores the result and opens a dialog, and notifications
 * lead on to the next scene.
 */
#include "GameBubbleLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "BubbleGameScene.h"
#include "GameBubble.h"
#include "GameBubbleData.h"
#include "GameBubbleDown.h"
#include "GamePauseLayer.h"
#include "LeadUi.h"
#include "LoadingBackdrop.h"
#include "RateLayer.h"
#include "RebornGetBubbles.h"
#include "ResultGameLayer.h"
#include "propsBuy.h"
#include "GlobalData.h"
#include "LoadLevelLayer.h"
#include "MatchPreload.h"
#include "OpJni.h"
#include "ShiftLogic.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UserData.h"
#include "atlasMapLayer.h"
#include "majorScene.h"
#include "planeData.h"
#include "planeMapData.h"
#include "underDataLayer.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/anim/Bone.h"
#include "engine/base/StepList.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/services/Log.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/TextureCache.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLayer.h"

namespace {

constexpr float kPressScale = 0.8f;
constexpr float kPressTime = 0.03f;

engine::Size visibleSize() { return engine::Director::instance().getVisibleSize(); }

float distance(const engine::Vec2& a, const engine::Vec2& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

SoundControl* sound() { return SoundControl::sharedSoundControl(); }

int currentLevel() { return UserData::sharedUserData()->getCurrentLevel(); }

/// A widget the layout must hold; a miss is reported by the look-up and leaves nullptr.
template <class T>
T* required(engine::Widget* root, const char* name) {
  // A layout that failed to load gives a null root, so the look-ups return nullptr and the users
  // of these widgets test for it.
  return root ? root->findWidgetAs<T>(name) : nullptr;
}

// Half the content size, which is the middle in the node's own coordinates: a node of 80 x 40
// gives (40, 20).
engine::Vec2 centred(engine::Node* node) {
  return engine::Vec2(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f);
}

}  // namespace

GameBubbleLayer::GameBubbleLayer() = default;

GameBubbleLayer::~GameBubbleLayer() {
  // The observer callbacks capture this object, so none may stay registered once it is gone.
  engine::NotificationCenter::instance().removeAllObservers(this);
}

GameBubbleLayer* GameBubbleLayer::create(int level, BubbleGameScene* scene, b2World* world,
                                         engine::StepList& steps) {
  GameBubbleLayer* layer = new GameBubbleLayer();
  layer->autorelease();
  if (!layer->init(level, scene, world, steps)) return nullptr;
  return layer;
}

bool GameBubbleLayer::init(int levelNumber, BubbleGameScene* gameScene, b2World* physics,
                           engine::StepList& steps) {
  scene = gameScene;
  world = physics;
  level = levelNumber;
  // The playfield is this layer's child once its field is built; kept alive until then here.
  engine::RefPtr<atlasMapLayer> field(atlasMapLayer::create(level, scene, world, steps));
  // Has to run before the interface steps: initShotsLabel hangs the shot counter on the playfield
  // when there is one. The step holds its own reference, and after addChild the layer holds the
  // playfield, so the plain member pointer stays valid.
  steps.add([this, field] {
    playfield = field.get();
    if (playfield) addChild(playfield, 0);
    setTag(kTag);
  });
  // The layout and the labels: a first text in a font takes the font library a while.
  steps.add([this] { initUi(); });
  steps.add([this] { initLabels(); });
  return true;
}

void GameBubbleLayer::start() {
  // A new match starts without the free continuation of the last one.
  GlobalData::sharedGlobalData()->setfreeFuhuo(false);
  // Zero means that no continuation has been offered yet; setAddBubblePannelVisible raises it when
  // it makes its offer, which limits a match to one.
  setSettingsInt(UserData::kGameResurrection, 0);
  if (scene && !scene->showAds) OpJni::hiddenBanner();
  // Must come before refreshShow, which needs the star thresholds, the goal number, the booster
  // indices and the shot count read here.
  getUiParam();
  registerNotifications();
  refreshShow();
  refreshShow();
  matchpreload::preloadPlayPictures();
  // Every way out of a match goes through the loading screen.
  LoadingBackdrop::prepare();
}

// ---- building the interface -------------------------------------------------------------------

void GameBubbleLayer::initUi() {
  uiLayer = engine::WidgetLayer::create();
  engine::Widget* root = engine::LayoutReader::instance().widgetFromFile(kLayoutFile);
  if (root) uiLayer->addWidget(root);
  uiRoot = root;
  addChild(uiLayer, kUiLayerZ);

  setAddBubblePannelVisible(false);
  // Fills starSlots, on which initStars hangs its armatures, so the order of these two calls
  // matters.
  lookUpWidgets(root);
  initStars();
  initShotsLabel();
}

void GameBubbleLayer::initLabels() {
  engine::Widget* root = uiRoot;
  const UiConfig* cfg = UiConfig::getInstance();
  char text[20];
  // Looked up as optional: a layout without this label is accepted, and the level number is then
  // not shown.
  levelLabel = root ? dynamic_cast<engine::Text*>(root->findOptionalWidget("main_level_l")) : nullptr;
  if (levelLabel) {
    const MAINLVPARAM& lv = cfg->mainlvparam;
    levelLabel->setFontName(lv.fonttype);
    levelLabel->setFontSize(static_cast<float>(lv.fontsize));
    levelLabel->setTextColor(engine::Color3B(static_cast<uint8_t>(lv.colorr),
                                             static_cast<uint8_t>(lv.colorg),
                                             static_cast<uint8_t>(lv.colorb)));
    std::snprintf(text, sizeof text, "LV.%d", currentLevel());
    levelLabel->setText(text);
  }
  auto* add5 = root ? dynamic_cast<engine::DigitLabel*>(root->findOptionalWidget("add5_cornnumber"))
                    : nullptr;
  if (add5) {
    std::snprintf(text, sizeof text, "%d", cfg->mainadd5.goldnumber);
    add5->setString(text);
  }

  ComboBoneWithLabelreplace();
  // Drawn off the stage too: the first draw of a text asks the font library for its pixels.
  engine::prepareTexts(uiRoot);
}

void GameBubbleLayer::lookUpWidgets(engine::Widget* root) {
  topPanel = required<engine::Widget>(root, "main_goal");
  goalPic = required<engine::ImageView>(root, "main_goal_pic");
  goalLabel = required<engine::DigitLabel>(root, "AtlasLabel_num");
  scoreLabel = required<engine::DigitLabel>(root, "main_score");
  progressBar = required<engine::LoadingBar>(root, "main_progress_bar");
  // The result is dropped; the call serves only to have a missing widget reported by the look-up.
  required<engine::Widget>(root, "Image_40");

  static const char* const kStarSlots[3] = {"main_star1_1", "main_star2_1", "main_star3_1"};
  static const char* const kStarCovers[3] = {"main_star1_2", "main_star2_2", "main_star3_2"};
  static const char* const kPics[3] = {"main_skill1_pic", "main_skill2_pic", "main_skill3_pic"};
  static const char* const kBadges[3] = {"main_skill1num_pic", "main_skill2num_pic",
                                         "main_skill3num_pic"};
  static const char* const kNums[3] = {"main_skill1_num", "main_skill2_num", "main_skill3_num"};
  static const char* const kBuys[3] = {"main_skill1_bt", "main_skill2_bt", "main_skill3_bt"};
  for (int i = 0; i < 3; ++i) {
    starSlots[i] = required<engine::Widget>(root, kStarSlots[i]);
    if (engine::Widget* cover = required<engine::Widget>(root, kStarCovers[i]))
      cover->setVisible(false);
    skillPics[i] = required<engine::Widget>(root, kPics[i]);
    skillBadges[i] = required<engine::Widget>(root, kBadges[i]);
    skillNums[i] = required<engine::DigitLabel>(root, kNums[i]);
    buyButtons[i] = required<engine::Widget>(root, kBuys[i]);
    if (skillPics[i]) {
      // The callbacks get the slot back from the tag: the middle picture has i = 1, and tag -
      // kSkillPicTag1 + 1 gives slot 2. The three tags must therefore stay consecutive, as must
      // those of the buy buttons.
      skillPics[i]->setTag(kSkillPicTag1 + i);
      skillPics[i]->setTouchEnabled(true);
      skillPics[i]->addTouchEventListener(
          [this](engine::Widget* w, engine::TouchEventType t) { mainUseSkillCallback(w, t); });
    }
    if (buyButtons[i]) {
      buyButtons[i]->setTag(kBuyButtonTag1 + i);
      buyButtons[i]->addTouchEventListener(
          [this](engine::Widget* w, engine::TouchEventType t) { buttonCallback(w, t); });
    }
  }
  if (engine::Widget* pause = required<engine::Widget>(root, "main_pause_bt")) {
    pause->setTag(kPauseButtonTag);
    pause->addTouchEventListener(
        [this](engine::Widget* w, engine::TouchEventType t) { buttonCallback(w, t); });
  }
}

void GameBubbleLayer::initStars() {
  engine::ArmatureRegistry::instance().addArmatureFile(kGoalStarFile);
  engine::Armature** arms[3] = {&starArm1, &starArm2, &starArm3};
  for (int k = 1; k <= 3; ++k) {
    *arms[k - 1] = nullptr;
    // The layout's slot owns the star; without one there is nowhere to show it, and a star
    // kept by no parent would be freed at the end of the frame while still pointed at.
    if (!starSlots[k - 1]) continue;
    engine::Armature* star = engine::Armature::create("GoalStar");
    if (!star) continue;
    // The position is relative to the slot, because the star becomes the slot's child below. The
    // star stays invisible until StarArmcreate shows it.
    star->setPosition(getStarPosition(k));
    star->setVisible(false);
    starSlots[k - 1]->addChild(star);
    *arms[k - 1] = star;
  }
}

void GameBubbleLayer::initShotsLabel() {
  const LAVEBUBBLEPARAM& p = UiConfig::getInstance()->lavebubbleparam;
  shotsLabel = engine::LabelAtlas::create("0 ", p.atlaspng, p.width, p.height, '0');
  shotsLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  shotsLabel->setScale(p.scal);
  if (playfield) {
    // As a child of the playfield the counter shares its coordinates, so the launcher position can
    // be used unchanged. Without a playfield it goes on this layer and keeps the default position.
    shotsLabel->setPosition(playfield->getReadyPos(10));
    playfield->addChild(shotsLabel);
  } else {
    addChild(shotsLabel);
  }
}

void GameBubbleLayer::getUiParam() {
  const UiConfig* cfg = UiConfig::getInstance();
  const planeData* data = planeData::getInstance();

  skillIndex1 = cfg->mainskill.first;
  skillIndex2 = cfg->mainskill.second;
  skillIndex3 = cfg->mainskill.three;
  const int indices[3] = {skillIndex1, skillIndex2, skillIndex3};
  const float scales[3] = {cfg->mainskill.fscal, cfg->mainskill.sscal, cfg->mainskill.tscal};
  for (int i = 0; i < 3; ++i) {
    auto* pic = dynamic_cast<engine::ImageView*>(skillPics[i]);
    // A booster index outside the configured list is logged and its slot keeps the picture from
    // the layout, so the vector below is indexed only within its range.
    if (indices[i] < 0 || indices[i] >= static_cast<int>(cfg->skillitems.size())) {
      engine::log("GameBubbleLayer: \"mainskill\" names booster %d, which \"skillitems\" lacks",
                  indices[i]);
      continue;
    }
    if (!pic) continue;
    pic->loadTexture(cfg->skillitems[static_cast<size_t>(indices[i])].param[0].picpath);
    pic->setScale(scales[i]);
  }

  // The first row with the level's goal key supplies the picture, the scales and the movement
  // names. If no row matches, these members keep the values they had.
  for (const GOALMAP& g : cfg->goalmaps) {
    if (g.key != data->Key) continue;
    goalPicPath = g.picpath;
    goalPicScale = g.scal;
    goalArmScale = g.armscal;
    goalFlyMovement = g.fly;
    goalCollectMovement = g.collect;
    break;
  }

  goalType = data->Type;
  // Stays empty when the goal type is not 0, 1 or 2, or when no row has the key; showRemoveBubble
  // then launches no flyer.
  goalArmName.clear();
  // The row must hold the key itself: the catalogues' "last row" fallback would fly the wrong
  // picture.
  if (goalType == 0) {
    for (const Down_Ddata& row : underDataLayer::SharedDownDate()->GetDownDate()) {
      if (row.key == data->Key) { goalArmName = row.artName; break; }
    }
  } else if (goalType == 1 || goalType == 2) {
    for (const BUBBLE_DATA& row : GameBubbleData::SharedBubbleDate()->GetBubbleDate()) {
      if (row.key == data->Key) { goalArmName = row.artName; break; }
    }
  }

  goalNumber = data->Number;
  star1Score = data->star1;
  star2Score = data->star2;
  star3Score = data->star3;
  // The gift is spent by this match: a replay or the next level starts without it.
  ball_number = data->BallNumber + GlobalData::sharedGlobalData()->takeGiftBubbleNum();
}

// The observers are all registered under this object, so one removeAllObservers call takes them
// off together. Replay and menu requests from the pause and result dialogs share their handlers.
void GameBubbleLayer::registerNotifications() {
  engine::NotificationCenter& nc = engine::NotificationCenter::instance();
  nc.addObserver(this, "buy_xn_nnn_msg", [this](engine::Ref* o) { redisplayMainUi(o); });
  nc.addObserver(this, "buy_close_msg", [this](engine::Ref* o) { redisplayMainUi(o); });
  nc.addObserver(this, "pause_replay_msg", [this](engine::Ref* o) { replayGameMainUi(o); });
  nc.addObserver(this, "pause_menu_msg", [this](engine::Ref* o) { gotoLevelScrollLayer(o); });
  nc.addObserver(this, "result_menu_msg", [this](engine::Ref* o) { gotoLevelScrollLayer(o); });
  nc.addObserver(this, "result_replay_msg", [this](engine::Ref* o) { replayGameMainUi(o); });
  nc.addObserver(this, "result_next_msg", [this](engine::Ref* o) { goToNextLevel(o); });
}

// ---- frame, touches, back key -----------------------------------------------------------------

void GameBubbleLayer::update(float dt) {
  // The playfield moves first, so the refresh at the end shows the score, the shots and the goal
  // as this frame left them.
  if (playfield) playfield->update(dt);
  // The field can become ready many frames after start, so readiness is tested here; all_inited
  // lets the set-up that needs a ready field run once.
  if (!all_inited && playfield && playfield->fieldReady) {
    allInited();
    all_inited = true;
  }
  refreshShow();
}

void GameBubbleLayer::allInited() {
  if (UiConfig::getInstance()->getHaveGuid(currentLevel()))
    addChild(makeTutorialGuide(), kGuideZ, kGuideTag);
}

bool GameBubbleLayer::onTouchBegan(engine::Touch* touch) {
  return playfield ? playfield->onTouchBegan(touch) : false;
}

void GameBubbleLayer::onTouchMoved(engine::Touch* touch) {
  if (playfield) playfield->onTouchMoved(touch);
}

void GameBubbleLayer::onTouchEnded(engine::Touch* touch) {
  if (playfield) playfield->onTouchEnded(touch);
}

// True while the level has a guide and its end has not been recorded. The pause button and the
// back key do nothing during that time.
bool GameBubbleLayer::isTutorialRunning() const {
  return UiConfig::getInstance()->getHaveGuid(currentLevel()) &&
         !UserData::sharedUserData()->getIsYingdaoEnd();
}

bool GameBubbleLayer::resultDialogShown() const {
  // The continue offer puts its result dialog on the scene rather than on this layer.
  engine::Scene* running = engine::Director::instance().getRunningScene();
  return getChildByTag(kResultDialogTag) || (running && running->getChildByTag(kResultDialogTag));
}

void GameBubbleLayer::keyBackClicked() {
  if (resultDialogShown()) return;
  if (getChildByTag(kOfferDialogTag)) return;
  if (isTutorialRunning() || gameEnding || pauseDialog) return;
  // With the buy dialog open, one press both closes it and opens the pause dialog. The pointer is
  // cleared because the node may be freed once it leaves its parent.
  if (buyDialog) {
    buyDialog->removeFromParent();
    buyDialog = nullptr;
  }
  openPauseDialog();
}

void GameBubbleLayer::openPauseDialog() {
  pauseDialog = makePauseDialog();
  addChild(pauseDialog, kPauseDialogZ);
}

void GameBubbleLayer::buttonCallback(engine::Widget* sender, engine::TouchEventType type) {
  // With no shots left or the goal reached the match is about to end, so the pause button and the
  // buy buttons are both ignored.
  if (ball_number < 1 || gain_goalnum >= goalNumber) return;
  if (type != engine::TouchEventType::Ended) return;
  const int tag = sender->getTag();
  if (tag == kPauseButtonTag) {
    if (isTutorialRunning() || gameEnding) return;
    sound()->playEffect("btn");
    openPauseDialog();
  } else if (tag >= kBuyButtonTag1 && tag < kBuyButtonTag1 + 3) {
    sound()->playEffect("btn");
    addBuyUi(skillIndexOf(tag - kBuyButtonTag1 + 1));
  }
}

// The scale found at the press is kept and restored on release, so a configured scale survives: a
// picture at 0.5 shrinks to 0.4 and goes back to 0.5. Cancelled counts as a release; otherwise a
// finger sliding off would leave the widget small.
void GameBubbleLayer::scaleAction(engine::TouchEventType type, engine::Widget* widget) {
  if (type == engine::TouchEventType::Began) {
    savedScale = widget->getScale();
    widget->runAction(engine::ScaleTo::create(kPressTime, savedScale * kPressScale));
  } else if (type == engine::TouchEventType::Ended ||
             type == engine::TouchEventType::Cancelled) {
    widget->runAction(engine::ScaleTo::create(kPressTime, savedScale));
  }
}

void GameBubbleLayer::onExit() {
  // Leaving the match (pause, replay) gives back an armed booster that was never fired. When the
  // game closes, the data objects are gone before the scenes: the marker stays in the store and
  // the next start-up gives the booster back (creating them again here would carry this
  // session's state into the next one).
  if (GlobalData::hasInstance()) returnArmedBoosters();
  engine::Layer::onExit();
  // Done on leaving the stage rather than left to the destructor, since a layer still referenced
  // elsewhere would go on answering messages.
  engine::NotificationCenter::instance().removeAllObservers(this);
  engine::LayoutReader::instance().purgeCache();
  engine::TextureCache::instance().removeAllTextures();
  engine::TextureCache::instance().removeUnusedTextures();
}

engine::Size GameBubbleLayer::getUpPannelSize() const {
  return topPanel ? topPanel->getContentSize() : engine::Size();
}

// ---- refresh and shot counter -----------------------------------------------------------------

void GameBubbleLayer::refreshShow() {
  char text[20];
  std::snprintf(text, sizeof text, "%d", score);
  if (scoreLabel) scoreLabel->setString(text);
  // The stars depend on the score alone, so a score changed anywhere is picked up by the next
  // refresh and nobody has to announce it.
  setStarShow();
  setGoalState();
  if (goalPic && !goalPicPath.empty()) {
    goalPic->loadTexture(goalPicPath);
    goalPic->setScale(goalPicScale);
  }
  GlobalData* g = GlobalData::sharedGlobalData();
  // The counts are read afresh at each refresh and clamped at 0. A change made only to the
  // skillCount members would be lost on the next frame, which is why changeUseSkillFlag ends by
  // storing them.
  skillCount1 = std::max(0, g->GetXXSkillNum(skillIndex1));
  skillCount2 = std::max(0, g->GetXXSkillNum(skillIndex2));
  skillCount3 = std::max(0, g->GetXXSkillNum(skillIndex3));
  refreshSkillSlot(1, skillCount1);
  refreshSkillSlot(2, skillCount2);
  refreshSkillSlot(3, skillCount3);
  std::snprintf(text, sizeof text, "%d", ball_number);
  if (shotsLabel) shotsLabel->setString(text);
}

// A booster in stock shows its number and badge; one with none left shows the buy button instead.
// Both follow from the same count, so the two looks exclude each other.
void GameBubbleLayer::refreshSkillSlot(int slot, int count) {
  const int i = slot - 1;
  char text[20];
  std::snprintf(text, sizeof text, "%d", count);
  if (skillNums[i]) {
    skillNums[i]->setString(text);
    skillNums[i]->setVisible(count > 0);
  }
  if (skillBadges[i]) skillBadges[i]->setVisible(count > 0);
  if (buyButtons[i]) {
    buyButtons[i]->setEnabled(count <= 0);
    buyButtons[i]->setVisible(count <= 0);
  }
}

// Takes n shots off and does what goes with a shot: recounting the tiles, settling an armed
// booster, the notification and the sound. GameResurrection passes 0 after adding shots, to redraw
// the counter and its colour; the other effects happen then as well.
void GameBubbleLayer::reduceBubble(int n) {
  checkGameCollect();
  cleanUseSkillFlag();
  engine::NotificationCenter::instance().postNotification("shoot_the_first_bubble");
  sound()->playEffect("shoot");
  ball_number -= n;
  char text[20];
  std::snprintf(text, sizeof text, "%d", ball_number);
  if (shotsLabel) shotsLabel->setString(text);
  applyShotsColour();
}

void GameBubbleLayer::applyShotsColour() {
  const LAVEBUBBLECOLOR* look = UiConfig::getInstance()->getLaveBubbleColor(ball_number);
  // A count without a configured look keeps the colour and scale of the previous count.
  if (!look || !shotsLabel) return;
  shotsLabel->setColor(engine::Color3B(static_cast<uint8_t>(look->colorr),
                                       static_cast<uint8_t>(look->colorg),
                                       static_cast<uint8_t>(look->colorb)));
  shotsLabel->setScaleX(look->scalx);
  shotsLabel->setScaleY(look->scaly);
}

// ---- sound cues -------------------------------------------------------------------------------

void GameBubbleLayer::musicComplete() { sound()->playEffect("complete"); }
void GameBubbleLayer::musicBubbleRemove() { sound()->playEffect("eliminate"); }
void GameBubbleLayer::musicShotNotRemove() { sound()->playEffect("noeliminate"); }
void GameBubbleLayer::musicLightBubbleSpark() { sound()->playEffect("lightning"); }
void GameBubbleLayer::musicFireEndBubbleSpark() { sound()->playEffect("fire_end"); }
void GameBubbleLayer::musicBubbleDownToBucket() { sound()->playEffect("b_drop_green"); }
void GameBubbleLayer::musicShotLaveBubble() { sound()->playEffect("bonus"); }
void GameBubbleLayer::musicGemBreak() { sound()->playEffect("gembreak"); }
void GameBubbleLayer::musicRockRemove() { sound()->playEffect("rock"); }
void GameBubbleLayer::BlackHoleBlastmusic() { sound()->playEffect("blackhole"); }
void GameBubbleLayer::musicCollideMao(engine::Node*) { sound()->playEffect("b_hit_maoqiu1"); }
void GameBubbleLayer::musicCollodeBucket() { sound()->playEffect("canhit"); }
void GameBubbleLayer::BubbleHitWallmusic() { sound()->playEffect("wallhit"); }
void GameBubbleLayer::SwitchBubblemusic() { sound()->playEffect("switch"); }
void GameBubbleLayer::musicStarBegin() { sound()->playEffect("starbegin"); }
// This cue and the next are deliberately callable without a sound, so callers need no special
// case.
void GameBubbleLayer::musicMaoRemove() {}
void GameBubbleLayer::DropInBlackHolemusicBubble() {}

void GameBubbleLayer::musicBombExplode() {
  sound()->playEffect("bomb");
  OpJni::onEvent("prop_bomb", "prop_bomb", 1);
}

void GameBubbleLayer::musicFlameBubble() {
  sound()->playEffect("fire");
  OpJni::onEvent("prop_fire", "prop_fire", 1);
}

// ---- scoring ----------------------------------------------------------------------------------

float GameBubbleLayer::sideBarShift() const {
  const GlobalData* g = GlobalData::sharedGlobalData();
  // Converts a playfield x into this layer's x when the content is centred on a wider screen: with
  // 1000 visible and a design width of 640 the shift is 500 - 320 = 180. Otherwise it is 0.
  return g->centerContent ? visibleSize().width / 2.f - g->designWidth / 2.f : 0.f;
}

void GameBubbleLayer::addScore(int points, const engine::Vec2& position, GameBubble*) {
  int value = points;
  // A running combo multiplies the points: 10 points at combo 3 add 30, while combo 0 leaves them
  // at 10. The label style is looked up by the multiplied value. gameComb sets the factor, so it
  // must be called before the points it should affect.
  if (comboCount > 0) value *= comboCount;
  score += value;
  showScoreLabel(value, position, UiConfig::getInstance()->getScoreParam(value));
}

// These points are added as given, without the combo factor.
void GameBubbleLayer::addBigScore(int points, const engine::Vec2& position) {
  score += points;
  showScoreLabel(points, position, UiConfig::getInstance()->getScoreParam(points, true));
}

void GameBubbleLayer::showScoreLabel(int value, engine::Vec2 p, const SCOREPARAM* style) {
  // Without a matching style the points still count, as they were added before this call; only the
  // floating label is left out.
  if (!style) return;
  char text[20];
  std::snprintf(text, sizeof text, "%d", value);
  p.x += sideBarShift();
  engine::LabelAtlas* label =
      engine::LabelAtlas::create(text, style->atlaspng, style->width, style->height, '0');
  label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  label->setScaleX(style->scalx);
  label->setScaleY(style->scaly);
  label->setPosition(p);
  if (style->setcolor)
    label->setColor(engine::Color3B(static_cast<uint8_t>(style->colorr),
                                    static_cast<uint8_t>(style->colorg),
                                    static_cast<uint8_t>(style->colorb)));
  addChild(label, kFloatingZ);
  // The label swells to 1.5 times its size and returns, since 1.5 x 0.6666667 is about 1, which
  // keeps the configured x and y scales. It then rises for 70% of the display time and fades for
  // 30%: a display time of 1 s gives 0.2 + 0.7 + 0.3 = 1.2 s in total. RemoveSelf takes the label
  // away at the end.
  label->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::ScaleBy::create(0.1f, 1.5f)),
      engine::EaseSineIn::create(engine::ScaleBy::create(0.1f, 0.6666667f)),
      engine::MoveBy::create(style->displaytime * 0.7f, engine::Vec2(0.f, style->ydistance)),
      engine::FadeOut::create(style->displaytime * 0.3f), engine::RemoveSelf::create()));
}

// ---- combos -----------------------------------------------------------------------------------

void GameBubbleLayer::ComboBoneWithLabelreplace() {
  // Entries keep the order of the configuration and are added even when their armature cannot be
  // created. gameComb searches both lists from the front and stops at the first count that fits,
  // so the configured counts have to ascend.
  comboFonts.clear();
  comboArms.clear();
  const UiConfig* cfg = UiConfig::getInstance();
  // The files are registered before the loops below create armatures from them by name.
  for (const COMBOARM& a : cfg->ComboArm)
    engine::ArmatureRegistry::instance().addArmatureFile(a.armpath);
  const engine::Size vs = visibleSize();

  for (const COMBOFONTPARAM& p : cfg->ComboFontParam) {
    COMBOFONTWITHHIT entry;
    entry.num = p.num;
    entry.displayname = p.displayname;
    entry.addstr = p.addstr;
    entry.armature = engine::Armature::create(p.armname);
    const COMBOFONT* font = nullptr;
    for (const COMBOFONT& f : cfg->ComboFont) {
      if (f.th == p.th) { font = &f; break; }
    }
    // The number needs the armature, its font and the bone. If one is missing, the armature is
    // used as it is, without a label.
    engine::Bone* bone = entry.armature && font ? entry.armature->getBone(p.exchangebone) : nullptr;
    if (bone) {
      char text[40];
      std::snprintf(text, sizeof text, "%d%s", p.num, p.addstr.c_str());
      entry.label = engine::LabelAtlas::create(text, font->picpath, font->width, font->heigh, '0');
      entry.label->setScaleX(p.scalx);
      entry.label->setScaleY(p.scaly);
      entry.label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      entry.label->setPosition(centred(bone));
      entry.label->setRotation(90.f);
      // The label takes the place of the bone's first display, so it follows the bone's movement
      // and gameComb only has to change its text.
      bone->replaceDisplay(0, entry.label);
    }
    if (entry.armature) {
      entry.armature->setPosition(vs.width * p.persetx, vs.height * p.persety);
      addChild(entry.armature, 0);
    }
    comboFonts.push_back(entry);
  }

  for (const COMBOARMPARAM& p : cfg->ComboArmParam) {
    COMBOARMWITHHIT entry;
    entry.num = p.num;
    entry.current = p.current;
    entry.displayname = p.displayname;
    entry.armature = engine::Armature::create(p.armname);
    if (entry.armature) {
      float y = vs.height * p.persety;
      // Tier effects sit above the banner when one is shown.
      if (!p.current && scene && scene->showAds) y += 120.f;
      entry.armature->setPosition(vs.width * p.persetx, y);
      // Effects tied to an exact count go to the scene's effect node when there is one. The pop
      // effect stays on this layer at its own z-order, and the tier effects stay here at 0.
      if (p.current && p.armname != "comboFX_pop" && scene && scene->effectNode)
        scene->effectNode->addChild(entry.armature);
      else
        addChild(entry.armature, p.armname == "comboFX_pop" ? kComboPopZ : 0);
      entry.armature->getAnimation()->play("add");
      entry.isIdle = true;
    }
    comboArms.push_back(entry);
  }
}

// Puts an effect back to its idle movement "add" and clears its showing mark, so that the next
// matching combo can start it again.
void GameBubbleLayer::resetComboArm(COMBOARMWITHHIT& entry) {
  entry.isShowing = false;
  entry.isIdle = true;
  if (!entry.armature) return;
  entry.armature->getAnimation()->stop();
  entry.armature->getAnimation()->play("add");
}

void GameBubbleLayer::gameComb(int n) {
  comboCount = n;
  if (n == 5) sound()->playEffect("5combo");

  // Combo counter: the entry of that count, else the first one above it (none below the first).
  int chosen = -1;
  for (size_t i = 0; i < comboFonts.size(); ++i) {
    if (comboFonts[i].num == n) { chosen = static_cast<int>(i); break; }
    if (comboFonts[i].num > n) { chosen = i == 0 ? -1 : static_cast<int>(i); break; }
    // A count above the last entry uses the last one. With entries for 3, 5 and 8, a combo of 2
    // shows nothing, 4 uses the entry for 5, and 9 uses the entry for 8.
    if (i + 1 == comboFonts.size()) chosen = static_cast<int>(i);
  }
  if (chosen >= 0) {
    COMBOFONTWITHHIT& c = comboFonts[static_cast<size_t>(chosen)];
    if (c.armature) {
      char text[40];
      std::snprintf(text, sizeof text, "%d%s", n, c.addstr.c_str());
      // The text shows the real count, not the entry's: a combo of 4 played with the entry for 5
      // still reads 4.
      if (c.label) c.label->setString(text);
      c.armature->getAnimation()->stop();
      c.armature->getAnimation()->play(c.displayname);
    }
  }

  // Combo effects: exact-count effects, then the first tier that covers the count.
  if (comboArms.empty()) return;
  // A count below the first entry, such as 0 after a broken combo, sends the effects back to idle.
  if (n < comboArms.front().num) {
    for (COMBOARMWITHHIT& e : comboArms) resetComboArm(e);
    return;
  }
  for (size_t i = 0; i < comboArms.size(); ++i) {
    COMBOARMWITHHIT& e = comboArms[i];
    if (e.current) {
      if (n == e.num && !e.isShowing) {
        if (e.armature) {
          e.armature->getAnimation()->stop();
          e.armature->getAnimation()->play(e.displayname);
        }
        e.isIdle = false;
        e.isShowing = false;
      } else if (n != e.num && e.isShowing) {
        resetComboArm(e);
      }
      continue;
    }
    // The first tier at or above the count wins, and the last entry takes whatever lies beyond.
    // With tiers 3, 6 and 9, a combo of 4 passes tier 3, resetting it if it was showing, and
    // starts tier 6. A following 5 finds tier 6 already showing and does not restart it.
    if (n <= e.num || i + 1 == comboArms.size()) {
      if (e.armature && !e.isShowing) {
        e.armature->getAnimation()->stop();
        e.isIdle = false;
        e.armature->getAnimation()->play(e.displayname);
        e.isShowing = true;
      }
      break;
    }
    if (e.isShowing) resetComboArm(e);
  }
}

// ---- stars ------------------------------------------------------------------------------------

int GameBubbleLayer::findStarNum() const {
  if (score >= star3Score) return 3;
  if (score >= star2Score) return 2;
  if (score >= star1Score) return 1;
  return 0;
}

// Maps the score onto a bar in which each star owns about a third. With thresholds 1000, 2000 and
// 4000, a score of 500 gives 50 x 0.33 = 16.5, cut to 16; 1500 gives 33 + 16.5, cut to 49; 3000
// gives 66 + 16.5, cut to 82; and 4000 or more gives 100.
int GameBubbleLayer::progressPercent(int s, int t1, int t2, int t3) {
  // The quotient and the factor 100 in float; the share of a third and the offsets in double.
  // Differences are taken in 64 bits: thresholds far apart would overflow an int.
  auto share = [](int from, int value, int to) {
    const float part = static_cast<float>(static_cast<int64_t>(value) - from);
    const float whole = static_cast<float>(static_cast<int64_t>(to) - from);
    return static_cast<double>(part / whole * 100.f) * 0.33;
  };
  double p;
  if (s >= t3) {
    return 100;
  } else if (s < t1) {
    p = share(0, s, t1);
  } else if (s < t2) {
    p = share(t1, s, t2) + 33.0;
  } else {
    p = share(t2, s, t3) + 66.0;
  }
  // Thresholds out of order give no meaningful share: keep the bar in range.
  if (!(p >= 0.0)) return 0;
  if (p > 100.0) return 100;
  return static_cast<int>(p);
}

// Runs at every refresh; the starShown marks make each star start once. Star 3 is tested outside
// the else chain, so a score that jumps past all three thresholds starts stars 3 and 2 now and
// star 1 at the next refresh.
void GameBubbleLayer::setStarShow() {
  if (score >= star3Score && !starShown3) {
    starShown3 = true;
    StarArmcreate(starArm3, 3);
  }
  // Star 1 and star 2 never start in the same refresh: the other follows on the next frame.
  if (score >= star2Score && !starShown2) {
    starShown2 = true;
    StarArmcreate(starArm2, 2);
  } else if (score >= star1Score && !starShown1) {
    starShown1 = true;
    StarArmcreate(starArm1, 1);
  }
  if (progressBar) progressBar->setPercent(progressPercent(score, star1Score, star2Score, star3Score));
}

engine::Vec2 GameBubbleLayer::getStarPosition(int k) const {
  engine::Widget* slot = (k >= 1 && k <= 3) ? starSlots[k - 1] : nullptr;
  const float vh = visibleSize().height;
  if (!slot) return engine::Vec2(0.f, -vh / 2.f);
  // The slot's position seen from three levels up the layout (the layout's root).
  engine::Node* up = slot;
  for (int i = 0; i < 3 && up->getParent(); ++i) up = up->getParent();
  // The star is the slot's child, so the wanted start, x 0 and half a screen below 0, is given as
  // an offset from the slot. With the slot at (200, 900) and a visible height of 960 the result is
  // (-200, -1380).
  const engine::Vec2 w = up->convertToWorldSpace(slot->getPosition());
  return engine::Vec2(0.f - w.x, -vh / 2.f - w.y);
}

void GameBubbleLayer::StarArmcreate(engine::Armature* armature, int) {
  // The sound comes before the check, so a star that has no armature is still heard.
  musicStarBegin();
  if (!armature) return;
  const engine::Vec2 at = armature->getPosition();
  const float a = at.x;
  const float b = at.y;
  const float vh = visibleSize().height;
  engine::BezierConfig path;
  // Coordinates are relative to the slot, so the flight ends just below the slot's origin. For a
  // start at x = -200 the first control point is at 100, on the far side of the slot, and the
  // second at -50 and 400 lower, which bends the path into a swing.
  path.controlPoint1 = a > 0.f ? engine::Vec2(a - 300.f, b) : engine::Vec2(a + 300.f, b);
  path.controlPoint2 = engine::Vec2(a + (0.f - a) * 0.75f, b - 400.f);
  path.endPosition = engine::Vec2(0.f, -12.f);
  // The time grows with the distance. From the left, 1000 points at a visible height of 1000 take
  // 1 + 1.2 = 2.2 s. Otherwise the distance is measured from a point 400 below the start and
  // divided by the height / 1.2, so 1000 points take 1.2 s.
  const float d = a < 0.f ? distance(at, engine::Vec2()) / vh + 1.2f
                          : distance(engine::Vec2(a, b - 400.f), engine::Vec2()) / (vh / 1.2f);

  armature->setVisible(true);
  armature->getAnimation()->setFrameEventCallback(
      [](engine::Armature* arm, const std::string& event, int) {
        if (event == "to_fly") arm->getAnimation()->play("goalStar_fly");
      });
  armature->getAnimation()->play("goalStar_add");
  // Scaling by 1 changes nothing; the first action is a one-second wait that gives "goalStar_add"
  // time before the flight. The last callback may use the plain pointer because the armature
  // itself runs the sequence.
  armature->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::ScaleBy::create(1.f, 1.f)),
      engine::Spawn::create(engine::BezierTo::create(d, path), engine::ScaleBy::create(d, 1.f)),
      engine::CallFunc::create([armature] {
        sound()->playEffect("star_lighten");
        armature->getAnimation()->play("goalStar_get");
      })));
}

// ---- goals ------------------------------------------------------------------------------------

void GameBubbleLayer::setGoalState() {
  char text[20];
  // Shows what has been collected against what is wanted, as in 3:10. For bubble goals this counts
  // flyers that have landed, so it lags behind the removals while some are in the air.
  std::snprintf(text, sizeof text, "%d:%d", gain_goalnum, goalNumber);
  if (goalLabel) goalLabel->setString(text);
}

bool GameBubbleLayer::countsForGoal(GameBubble* bubble) const {
  const int row = bubble->getRowIndex();
  const int col = bubble->getColumnIndex();
  switch (goalType) {
    case 0:
      return playfield && atlasMapLayer::IsValidPos(row, col) && playfield->tileGrid[row][col];
    case 1:
      return bubble->bubbleData.artName == goalArmName;
    case 2:
      return bubble->bubbleData.kind == 6 && bubble->bubbleData.I == 0;
    default:
      return false;
  }
}

// Counts at the moment of removal, ahead of the flyer and its landing. Bubbles off the grid have
// row or column -1 and do not count.
void GameBubbleLayer::sureRemoveBubble(GameBubble* bubble) {
  if (!bubble || bubble->getRowIndex() == -1 || bubble->getColumnIndex() == -1) return;
  if (countsForGoal(bubble)) sign_gain_goal += 1;
  if (sign_gain_goal == goalNumber) is_win = true;
}

// Sends a flyer from the cell of a removed goal bubble. Progress is held in three counters:
// sign_gain_goal for removals, _gain_goalnum for flyers launched here, and gain_goalnum for what
// has arrived.
void GameBubbleLayer::showRemoveBubble(GameBubble* bubble) {
  if (goalArmName.empty() || !bubble || !playfield) return;
  const int row = bubble->getRowIndex();
  const int col = bubble->getColumnIndex();
  if (row == -1 || col == -1 || !atlasMapLayer::IsValidPos(row, col)) return;
  engine::Vec2 start;
  if (goalType == 1 && bubble->bubbleData.artName == goalArmName) {
    start = playfield->getPosByRowAndCol(row, col);
  } else if (goalType == 2 && bubble->bubbleData.kind == 6) {
    start = playfield->getPosByRowAndCol(row, col);
    sound()->playEffect("catsave");
  } else if (goalType == 0 && playfield->tileGrid[row][col]) {
    start = playfield->tileGrid[row][col]->getPosition();
  } else {
    return;
  }
  // Raised before the launch, because a flyer without a picture arrives within the call, and
  // addGainGoalNumber compares the arrivals with this counter.
  _gain_goalnum += 1;
  flyGoalArmature(start);
}

void GameBubbleLayer::flyGoalArmature(engine::Vec2 s) {
  // Runs when a flyer lands, or at once with nullptr when its armature could not be created, so
  // that the goal does not depend on the picture.
  auto arrive = [this](engine::Armature* flyer) {
    sound()->playEffect("collect");
    // Tile goals are left out here, since checkGameCollect sets their number from the grid 0.1 s
    // later. For the other goal types that later call returns without effect.
    if (goalType != 0) addGainGoalNumber(1);
    scheduleOnce([this](float) { checkGameCollect(); }, 0.1f, "checkGameCollect");
    if (!flyer) return;
    // Without a collect movement the flyer is removed on landing. With one, it stays until that
    // movement raises the frame event "end", which the movement must therefore contain.
    if (goalCollectMovement.empty()) {
      flyer->removeFromParent();
      return;
    }
    flyer->getAnimation()->setFrameEventCallback(
        [](engine::Armature* arm, const std::string& event, int) {
          if (event != "end") return;
          arm->stopAllActions();
          arm->removeFromParent();
        });
    flyer->getAnimation()->play(goalCollectMovement);
  };

  engine::Armature* flyer = engine::Armature::create(goalArmName);
  if (!flyer) {
    // Without its picture the flight is skipped, but the goal still counts its arrival.
    arrive(nullptr);
    return;
  }
  const float shift = sideBarShift();
  // Start and target get the same shift, so the path keeps its shape on a wide screen.
  s.x += shift;
  flyer->setPosition(s);
  addChild(flyer, kFloatingZ);
  engine::Vec2 t = getTargetPosition();
  t.x += shift;

  const float vh = visibleSize().height;
  engine::BezierConfig path;
  path.controlPoint1 = engine::Vec2(s.x, s.y - 100.f);
  float d;
  // The path dips 400 below the start before it climbs. From (100, 500) to (400, 900) at a visible
  // height of 1000, the second control point has x = 325 and the flight takes 500 / 1000 + 0.6 =
  // 1.1 s. From the right, at (700, 500), the point has x = 625 and the time is about 854 / 833 =
  // 1.03 s.
  if (s.x < t.x) {
    path.controlPoint2 = engine::Vec2(s.x + (t.x - s.x) * 0.75f, s.y - 400.f);
    d = distance(s, t) / vh + 0.6f;
  } else {
    path.controlPoint2 = engine::Vec2(s.x + (t.x - s.x) * 0.25f, s.y - 400.f);
    d = distance(engine::Vec2(s.x, s.y - 400.f), t) / (vh / 1.2f);
  }
  path.endPosition = t;

  // Movement and scaling end together, because d / 3 + d / 1.5 = d: a flight of 1.2 s keeps its
  // size for 0.4 s and then goes to half of goalArmScale over 0.8 s.
  engine::FiniteTimeAction* flight = engine::Spawn::create(
      engine::EaseSineOut::create(engine::BezierTo::create(d, path)),
      engine::Sequence::create(engine::ScaleTo::create(d / 3.f, flyer->getScale()),
                               engine::ScaleTo::create(d / 1.5f, goalArmScale * 0.5f)));
  engine::FiniteTimeAction* arrival = engine::CallFunc::create([arrive, flyer] { arrive(flyer); });
  // The "star" flyer waits a second before it leaves, while its fly movement starts at once.
  if (goalArmName == "star")
    flyer->runAction(engine::Sequence::create(engine::DelayTime::create(1.f), flight, arrival));
  else
    flyer->runAction(engine::Sequence::create(flight, arrival));
  if (!goalFlyMovement.empty()) flyer->getAnimation()->play(goalFlyMovement);
}

engine::Vec2 GameBubbleLayer::getTargetPosition() const {
  const engine::Size panel = getUpPannelSize();
  // Starts from the middle of the panel at the top edge: a panel of 640 x 100 on a height of 960
  // gives (320, 910). The picture's place in the layout is added below; without the picture the
  // panel's middle is the target.
  engine::Vec2 t(panel.width / 2.f, visibleSize().height - panel.height / 2.f);
  if (!goalPic) return t;
  engine::Node* up = goalPic;
  for (int i = 0; i < 2 && up->getParent(); ++i) up = up->getParent();
  return t + up->convertToWorldSpace(goalPic->getPosition());
}

// Recounts the tiles whose cell holds no bubble instead of adding up removals. Bubbles that fell
// away are thus included, and a tile covered again is taken off. The call with 0 at the end
// changes nothing in the number and only runs the checks for the end of the match.
void GameBubbleLayer::checkGameCollect() {
  if (goalType != 0 || !playfield) return;
  int uncovered = 0;
  for (const DOWNDATA& tile : planeData::getInstance()->tile) {
    if (atlasMapLayer::IsValidPos(tile.x, tile.y) && !playfield->bubbleGrid[tile.x][tile.y])
      ++uncovered;
  }
  gain_goalnum = uncovered;
  addGainGoalNumber(0);
}

void GameBubbleLayer::addGainGoalNumber(int n) {
  gain_goalnum += n;
  if (gain_goalnum < 0) gain_goalnum = 0;
  // gameOver sets this mark when the shots ran out while removals and arrivals differed. Once the
  // arrivals match the launched flyers, the offer is asked for again; if a dialog is already open,
  // that call does nothing.
  if (used_gameover_but_goalarm_fly && gain_goalnum == _gain_goalnum) {
    used_gameover_but_goalarm_fly = false;
    setAddBubblePannelVisible(true);
    return;
  }
  // game_win makes this a single event, so flyers landing later cannot start the finale twice.
  // gameEnding then blocks the pause button and the back key.
  if (gain_goalnum < goalNumber || game_win) return;
  game_win = true;
  gameEnding = true;
  startFinale();
}

// Takes one tile back from the three counters together, so that they stay comparable. Two are held
// at 0 here, the third by addGainGoalNumber.
void GameBubbleLayer::popStarNumber() {
  if (goalType != 0) return;
  if (sign_gain_goal > 0) sign_gain_goal -= 1;
  if (_gain_goalnum > 0) _gain_goalnum -= 1;
  addGainGoalNumber(-1);
}

// ---- boosters ---------------------------------------------------------------------------------

int GameBubbleLayer::skillIndexOf(int slot) const {
  return slot == 1 ? skillIndex1 : slot == 2 ? skillIndex2 : skillIndex3;
}

int GameBubbleLayer::skillCount(int slot) const {
  return slot == 1 ? skillCount1 : slot == 2 ? skillCount2 : skillCount3;
}

// Gives access to the member itself, so callers can change the count in place. Values other than 1
// and 2 select the third slot, so callers must pass 1 to 3.
int& GameBubbleLayer::skillCountRef(int slot) {
  return slot == 1 ? skillCount1 : slot == 2 ? skillCount2 : skillCount3;
}

bool& GameBubbleLayer::skillArmedRef(int slot) {
  return slot == 1 ? skillArmed1 : slot == 2 ? skillArmed2 : skillArmed3;
}

void GameBubbleLayer::mainUseSkillCallback(engine::Widget* sender, engine::TouchEventType type) {
  const int slot = sender->getTag() - kSkillPicTag1 + 1;
  if (slot < 1 || slot > 3) return;
  // A booster transforms the bubble in the launcher, so taps are ignored while the field is not
  // ready, the launcher is busy or empty, no shots are left, or the goal has been reached.
  if (!playfield || !playfield->shotBubble || !playfield->fieldReady || playfield->launcherBusy ||
      ball_number <= 0 || gain_goalnum >= goalNumber)
    return;
  // Runs for each event type, so the press is animated; the code below acts only on release.
  scaleAction(type, sender);
  if (type != engine::TouchEventType::Ended) return;

  // Tapping an armed booster again only plays the sound: it is neither charged twice nor disarmed.
  if (skillArmedRef(slot)) {
    sound()->playEffect("selectprop");
  } else if (skillCount(slot) <= 0) {
    addBuyUi(skillIndexOf(slot));
  } else {
    sound()->playEffect("selectprop");
    changeUseSkillFlag(slot == 1, slot == 2, slot == 3);
    GameBubble* ready = playfield->readyBubble[0];
    if (!ready) return;
    if (slot == 1) ready->changeToZhaDan();
    else if (slot == 2) ready->changeToHuoQiu();
    else ready->changeToCaiQiu();
  }
}

// Arming costs one at once. Slots armed before are refunded first, then the new choice is charged,
// and the marks change last because the refund reads the old ones. With slot 1 armed at count 2
// and slot 2 at count 4, switching to slot 2 gives 3 and 3. Three false arguments give a plain
// refund.
void GameBubbleLayer::changeUseSkillFlag(bool arm1, bool arm2, bool arm3) {
  const bool arm[3] = {arm1, arm2, arm3};
  for (int slot = 1; slot <= 3; ++slot) {
    if (skillArmedRef(slot)) skillCountRef(slot) += 1;
  }
  for (int slot = 1; slot <= 3; ++slot) {
    if (arm[slot - 1]) skillCountRef(slot) -= 1;
  }
  for (int slot = 1; slot <= 3; ++slot) skillArmedRef(slot) = arm[slot - 1];
  storeSkillCounts();
}

void GameBubbleLayer::storeSkillCounts() {
  // The charge and the armed marker go into one transaction, so that the start-up after a kill
  // gives back exactly what an unfired armed booster cost.
  UserData::Batch batch;
  GlobalData* g = GlobalData::sharedGlobalData();
  for (int slot = 1; slot <= 3; ++slot) {
    const int booster = skillIndexOf(slot);
    // Two slots may be configured with the same booster. The marker therefore counts the armed
    // slots of that booster, since counting only the current slot would let a later write replace
    // 1 with 0.
    int armed = 0;
    for (int other = 1; other <= 3; ++other)
      if (skillIndexOf(other) == booster && skillArmedRef(other)) ++armed;
    g->SetXXSkillNumArmed(booster, skillCount(slot), armed);
  }
}

bool GameBubbleLayer::anyBoosterArmed() const {
  return skillArmed1 || skillArmed2 || skillArmed3;
}

void GameBubbleLayer::cleanUseSkillFlag() {
  // Read before the marks are cleared. The counts stay as they are, because the charge was taken
  // when the booster was armed, and a shot without a booster writes nothing to the store.
  const bool spent = anyBoosterArmed();
  skillArmed1 = false;
  skillArmed2 = false;
  skillArmed3 = false;
  // The shot took the booster: it is no longer owed back.
  if (spent) storeSkillCounts();
}

void GameBubbleLayer::returnArmedBoosters() {
  if (anyBoosterArmed()) changeUseSkillFlag(false, false, false);
}

void GameBubbleLayer::addBuyUi(int skillIndex) {
  sound()->playEffect("btn");
  // Set before the dialog is created, so the chosen booster is already known while it is being
  // built.
  GlobalData::sharedGlobalData()->setBuySkillType(skillIndex);
  buyDialog = makeBuyDialog();
  addChild(buyDialog, kBuyDialogZ);
}

void GameBubbleLayer::redisplayMainUi(engine::Ref*) {
  // Only the pointer is dropped here. If it were kept, the back key would try to remove a dialog
  // that has already closed. The refresh then shows any newly bought boosters.
  buyDialog = nullptr;
  refreshShow();
}

// ---- end of the match -------------------------------------------------------------------------

int GameBubbleLayer::settingsInt(const char* key, int defaultValue) {
  return engine::SettingsStore::instance().getIntegerForKey(key, defaultValue);
}

void GameBubbleLayer::setSettingsInt(const char* key, int value) {
  engine::SettingsStore::instance().setIntegerForKey(key, value);
  engine::SettingsStore::instance().flush();
}

// Adds a dialog under the tag by which the other checks find it. The fallback cannot loop: a
// failed offer asks for the result dialog, and a failed result goes to the map.
void GameBubbleLayer::addDialog(engine::Node* dialog, int tag) {
  if (dialog) {
    addChild(dialog, kDialogZ, tag);
    return;
  }
  // A dialog whose layout cannot be loaded must not leave the match without an end: an offer
  // gives way to the result, a result to the map.
  if (tag == kOfferDialogTag) {
    gotoWinlayer();
  } else {
    leaveWithoutResult();
  }
}

void GameBubbleLayer::leaveWithoutResult() {
  engine::log("GameBubbleLayer: the result dialog (%s) cannot be built; the match ends on the map",
              GlobalData::sharedGlobalData()->getGameWin() ? ResultGameLayer::kWinLayoutFile
                                                           : ResultGameLayer::kLoseLayoutFile);
  gotoLevelScrollLayer(nullptr);
}

void GameBubbleLayer::gameOver() {
  // Returns before used_gameover is set, so a later call can still settle the match. use_complate
  // keeps this branch from starting the finale a second time.
  if (!game_win && _gain_goalnum >= goalNumber && !use_complate) {
    // The flyers already launched cover the goal although not all have arrived.
    use_complate = true;
    gameEnding = true;
    startFinale();
    return;
  }
  // Lets the result be settled once. The mark is cleared when a continuation is offered or taken,
  // because the match may then end again.
  if (used_gameover) return;
  used_gameover = true;

  GlobalData* g = GlobalData::sharedGlobalData();
  const int stars = findStarNum();
  g->setCurrentGainScoreandStar(score, stars);

  // game_win is set only once the recount reached the goal: a tile goal completed by bubbles
  // falling away from the tiles raises neither removal counter, yet it is met.
  if (game_win || _gain_goalnum >= goalNumber || sign_gain_goal >= goalNumber) {
    // Reaching the goal below the first star does not pass the level.
    if (stars >= 1) {
      saveData(stars);
      g->setGameWin(true);
    } else {
      g->setGameWin(false);
    }
    // With the default of 6, levels 1 to 5 go straight to the result, and from level 6 on the
    // rating prompt comes first.
    if (currentLevel() < settingsInt(UserData::kHaveRateLevel, 6))
      gotoWinlayer();
    else
      addDialog(makeRatePrompt(), kOfferDialogTag);
  } else if (ball_number < 1) {
    g->setGameWin(false);
    if (sign_gain_goal != gain_goalnum) used_gameover_but_goalarm_fly = true;
    setAddBubblePannelVisible(true);
  }
}

void GameBubbleLayer::saveData(int stars) {
  // Compare with the file as it is now, not as this program last read it: another program on
  // the same profile may have stored a better result meanwhile.
  engine::SettingsStore::instance().refresh();
  // One commit for the score, the best score, the stars and the unlock: each commit is a synced
  // write of the journal, and a kill finds all of the result or none of it.
  UserData::Batch batch;
  UserData* u = UserData::sharedUserData();
  const int l = u->getCurrentLevel();
  // Score and stars are compared separately and only improvements are written, so a weaker replay
  // leaves the record alone.
  if (u->GetLevelScore(l) < score) u->SetLevelScore(l, score);
  if (u->GetLevelStarNum(l) < stars) u->SetLevelStarNum(l, stars);
  // Only a win on the highest unlocked level opens the next one: with level 7 unlocked, winning 7
  // opens 8, while winning 3 again changes nothing. The last configured level opens nothing.
  if (l == u->GetUnlockLevel() && l < UiConfig::getInstance()->getMaxConfigLevel()) {
    u->SetUnlockLevel(l + 1, false);
    u->SetUnlockLevel(l + 1, true);
  }
}

void GameBubbleLayer::setAddBubblePannelVisible(bool show) {
  // Goal flyers landing after the offer closed to its result dialog still count, but ask for
  // no second dialog.
  if (resultDialogShown() || getChildByTag(kOfferDialogTag)) return;
  const int offers = settingsInt(UserData::kGameResurrection, 0);
  if (!show) return;
  if (offers != 0) {
    gotoWinlayer();
    return;
  }
  const bool video = OpJni::callIsVideoReady();
  const bool rated = engine::SettingsStore::instance().getBoolForKey(UserData::kHaveRate, false);
  const bool late = currentLevel() > 3;
  // Without a video, the rating prompt is the only thing left to offer, and that needs a player
  // who has not rated and a level above 3. Otherwise the result follows at once.
  if (!video && !(!rated && late)) {
    gotoWinlayer();
    return;
  }
  setSettingsInt(UserData::kGameResurrection, offers + 1);
  used_gameover = false;
  // lrand48 gives 0 to 2147483647, so u stays below 1 and p runs from 0 to 99.
  const double u = static_cast<double>(lrand48()) / 2147483648.0;
  const int p = static_cast<int>(u * 100.0);
  if (video && rated) {
    addDialog(makeContinueOffer(), kOfferDialogTag);
  } else if (video && late) {
    // Reached by players who have not rated: p from 0 to 89 leads to the continue offer and 90 to
    // 99 to the rating prompt, a share of 90 to 10. Up to level 3 the next branch shows the
    // result. Without a video the check above has left only the rating prompt.
    addDialog(p <= 89 ? makeContinueOffer() : makeRatePrompt(), kOfferDialogTag);
  } else if (video) {
    gotoWinlayer();
  } else {
    addDialog(makeRatePrompt(), kOfferDialogTag);
  }
}

void GameBubbleLayer::gotoWinlayer() {
  // One match has one result dialog.
  if (resultDialogShown()) return;
  addDialog(makeResultDialog(), kResultDialogTag);
}

void GameBubbleLayer::GameResurrection(engine::Ref*) {
  engine::Node* offer = getChildByTag(kOfferDialogTag);
  // Without an open offer nothing happens, so a second call, or the delayed one from
  // ResurrectionlateGame, cannot add the shots twice.
  if (!offer) return;
  offer->removeFromParent(true);
  sound()->playEffect("buy");
  ball_number += kContinueShots;
  // Takes no shot; it redraws the counter with the new total. The launcher is refilled afterwards,
  // when ball_number is above zero again.
  reduceBubble(0);
  if (playfield) playfield->ReadyBubbleinit();
  used_gameover = false;
}

void GameBubbleLayer::ResurrectionlateGame() {
  scheduleOnce([this](float) { GameResurrection(nullptr); }, 1.f, "GameResurrection");
}

void GameBubbleLayer::gotoLevelScrollLayer(engine::Ref*) {
  GlobalData::sharedGlobalData()->setGiftOrGame(true);
  runLoadingScene();
}

void GameBubbleLayer::replayGameMainUi(engine::Ref*) {
  // The gift needs a level above 5 and an available ad; both flags receive the same answer.
  const bool gift = currentLevel() > 5 && OpJni::GiftAdAvailable();
  GlobalData::sharedGlobalData()->setGiftShow(gift);
  GlobalData::sharedGlobalData()->setGiftOrGame(gift);
  runLoadingScene();
}

void GameBubbleLayer::goToNextLevel(engine::Ref* sender) {
  UserData* u = UserData::sharedUserData();
  const int l = u->getCurrentLevel();
  const int mapLevels =
      static_cast<int>(planeMapData::ShareLevelMapData()->GetUserLevelData().size());
  // Moves on only if both the configuration and the map have a next level; otherwise the current
  // one is played again. The level is changed before replayGameMainUi runs, so going from 5 to 6
  // already passes its test for levels above 5.
  if (l < UiConfig::getInstance()->getMaxConfigLevel() && l < mapLevels)
    u->setCurrentLevel(l + 1);
  if (u->getCurrentLevel() > UiConfig::getInstance()->levelCount) {
    runMenuScene(1);
    return;
  }
  replayGameMainUi(sender);
}

void GameBubbleLayer::runLoadingScene() {
  // Replacing the scene takes this layer off the stage, and its onExit then returns an armed
  // booster.
  engine::Director::instance().replaceScene(makeLoadingScene());
}

void GameBubbleLayer::runMenuScene(int mode) {
  engine::Director::instance().replaceScene(makeMenuScene(mode));
}

// ---- calls into the rules engine and the screens built elsewhere --------------------------------
// The finale belongs to the rules engine; the dialogs and the screens around the match have their
// own classes. Each call lands here.

void GameBubbleLayer::startFinale() {
  // The finale clears the launcher: a booster armed on it was never fired.
  returnArmedBoosters();
  ShiftLogic* rules = playfield ? playfield->getShiftLogic() : nullptr;
  if (rules) rules->completiong();
  else engine::log("GameBubbleLayer: goal reached but the playfield has no rules engine");
}

// The dialogs keep the names above, by which the match's own checks find them. A dialog whose
// layout cannot be loaded is not made (nullptr), and the HUD carries on without it.
namespace {
// Returns the dialog with its own type, so the makers below can still call its setters. A null
// dialog passes through unnamed.
template <class Dialog>
Dialog* named(Dialog* dialog, const char* name) {
  if (dialog) dialog->setName(name);
  return dialog;
}
}  // namespace

engine::Layer* GameBubbleLayer::makeResultDialog() {
  return named(ResultGameLayer::create(), kResultDialogName);
}
engine::Layer* GameBubbleLayer::makeContinueOffer() {
  return named(RebornGetBubbles::create(), kContinueOfferName);
}
engine::Layer* GameBubbleLayer::makeRatePrompt() {
  RateLayer* prompt = named(RateLayer::create(), kRatePromptName);
  if (prompt) prompt->setGameScene(scene);
  return prompt;
}
engine::Layer* GameBubbleLayer::makePauseDialog() {
  GamePauseLayer* pause = named(GamePauseLayer::create(), kPauseDialogName);
  // The pause dialog receives this layer, and the rating prompt above receives the scene, before
  // either is added to the stage.
  if (pause) pause->GameLayerset(this);
  return pause;
}
engine::Layer* GameBubbleLayer::makeBuyDialog() { return named(propsBuy::create(), kBuyDialogName); }
engine::Layer* GameBubbleLayer::makeTutorialGuide() { return named(LeadUi::create(), kGuideName); }

engine::Scene* GameBubbleLayer::makeLoadingScene() { return LoadLevelLayer::scene(); }

engine::Scene* GameBubbleLayer::makeMenuScene(int mode) { return majorScene::scene(mode); }
