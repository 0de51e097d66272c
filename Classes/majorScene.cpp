/*
 * Runs the menu scene: a loading backdrop first, then either the welcome screen or the level map,
 * switching between them on request. init starts two timers: loadJson reads the catalogues and
 * queues the armature files, while loadFinishedCall polls until everything is registered and then
 * opens the screen chosen by startMode. Meanwhile a picture reader works ahead for the screen
 * expected next and is finished before a screen is built. The child layers report back through
 * removeThisNode, and the pointers to them also decide what the back key does.
 */
#include "majorScene.h"

#include "GameBubbleData.h"
#include "LoadingBackdrop.h"
#include "MatchPreload.h"
#include "MenuDialogs.h"
#include "OpJni.h"
#include "ScrollLevelLayer.h"
#include "SoundControl.h"
#include "UpData.h"
#include "Welcome.h"
#include "underDataLayer.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/services/TextureCache.h"
#include "engine/ui/LayoutReader.h"

namespace {
// Each timer has its own key, so one can be stopped without touching the others.
const char* const kLoadKey = "majorScene.loadJson";
const char* const kFinishedKey = "majorScene.loadFinishedCall";
const char* const kReadKey = "majorScene.readUpcoming";
const char* const kLoadStepKey = "majorScene.loadStep";
constexpr float kLoadDelay = 0.2f;
constexpr float kFinishedInterval = 0.1f;
}  // namespace

const char* const majorScene::kSharedArmatureFiles[] = {
    "MaoQiu/maoqiu_hong/maoqiu_hong.ExportJson", "MaoQiu/maoqiu_huang/maoqiu_huang.ExportJson",
    "MaoQiu/maoqiu_lan/maoqiu_lan.ExportJson",   "Skill/fireball/fireball.ExportJson",
    "Skill/zhadan/zhadan.ExportJson",             "Skill/caiqiu/caiqiu.ExportJson",
    "Skill/tube/tube.ExportJson",                 "Skill/tube1/tube1.ExportJson",
    "Skill/shandianEnd/shandianEnd.ExportJson",   "Skill/glowEnd/glowEnd.ExportJson",
    "lightball/lightball.ExportJson",             "coin/coin.ExportJson",
};
const int majorScene::kSharedArmatureFileCount =
    int(sizeof kSharedArmatureFiles / sizeof kSharedArmatureFiles[0]);

engine::Scene* majorScene::scene(int mode) {
  engine::Scene* s = engine::Scene::create();
  s->addChild(create(mode));
  return s;
}

majorScene* majorScene::create(int mode) {
  majorScene* layer = new majorScene();
  layer->autorelease();
  layer->init(mode);
  return layer;
}

majorScene::majorScene() = default;
majorScene::~majorScene() = default;

bool majorScene::init(int mode) {
  startMode = mode;
  welcomeLayer = nullptr;
  levelLayer = nullptr;
  freeCoinsLayer = nullptr;
  loaded = false;
  engine::Sprite* loading = LoadingBackdrop::create(engine::Director::instance().getWinSize());
  addChild(loading, 0, kLoadingTag);
  setKeypadEnabled(true);
  setTag(kTag);
  // Polls every 0.1 s. Ticks that come before loadJson has run find both loading and loaded false
  // and do nothing.
  schedule([this](float dt) { loadFinishedCall(dt); }, kFinishedInterval, kFinishedKey);
  scheduleOnce([this](float dt) { loadJson(dt); }, kLoadDelay, kLoadKey);
  // Pictures of the first screen are read while the backdrop is up, using the time the armature
  // loading takes anyway.
  readUpcoming(mode == kModeLevelMap ? ScrollLevelLayer::pictures() : Welcome::pictures());
  return true;
}

void majorScene::readUpcoming(std::vector<std::string> pictures) {
  // Replaces any earlier reader, so callers that still need its pictures call finishUpcoming
  // first.
  upcoming = std::make_unique<matchpreload::PictureReader>(std::move(pictures));
  schedule(
      [this](float) {
        if (upcoming && !upcoming->done()) upcoming->readAhead();
        else unschedule(kReadKey);
      },
      0.f, kReadKey);
}

// Completes whatever the frame-by-frame reading left, then drops the reader. The timer is stopped
// first, and calling this with no reader does no harm.
void majorScene::finishUpcoming() {
  unschedule(kReadKey);
  if (upcoming) upcoming->finish();
  upcoming.reset();
}

namespace {

void loadCatalogues() {
  GameBubbleData::SharedBubbleDate()->initData();
  UpData::SharedUpDate()->initData();
  underDataLayer::SharedDownDate()->initData();
}

// The catalogues' armature files, then the shared ones: the order they are registered in.
std::vector<std::string> armatureFilesOfLoading() {
  std::vector<std::string> files = GameBubbleData::armatureFilesToRegister();
  for (const char* file : majorScene::kSharedArmatureFiles) files.emplace_back(file);
  return files;
}

}  // namespace

void majorScene::loadJson(float) {
  // Registering every armature file in this frame parsed some eighty files (about 2 ms): they
  // are spread over the frames until the next loadFinishedCall, which finds them all done, as
  // it found them when they were all registered here.
  loadCatalogues();
  armatureFiles = armatureFilesOfLoading();
  nextArmatureFile = 0;
  // Rounds up so that the files fit into kLoadFrames steps: 82 files over 5 frames would give 17
  // per frame, with 14 in the last. Rounding down would leave a remainder.
  armatureFilesPerFrame = (armatureFiles.size() + kLoadFrames - 1) / kLoadFrames;
  // Set only after the file list and index are ready, because loadFinishedCall starts registering
  // as soon as it sees this flag.
  loading = true;
  schedule([this](float) { loadStep(); }, 0.f, kLoadStepKey);
  SoundControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
}

void majorScene::loadStep() { registerArmatureFiles(armatureFilesPerFrame); }

// Registers up to count files from where the last call stopped. The frame steps and
// loadFinishedCall share nextArmatureFile, so no entry is handled twice. The call that reaches the
// end stops the step timer and flips the two flags.
void majorScene::registerArmatureFiles(std::size_t count) {
  engine::ArmatureRegistry& armatures = engine::ArmatureRegistry::instance();
  for (std::size_t i = 0; i < count && nextArmatureFile < armatureFiles.size(); ++i)
    armatures.addArmatureFile(armatureFiles[nextArmatureFile++]);
  if (nextArmatureFile < armatureFiles.size()) return;
  unschedule(kLoadStepKey);
  loading = false;
  loaded = true;
}

// The all-at-once counterpart of loadJson: same catalogues and same file order, but everything is
// registered before it returns.
void majorScene::loadSharedData() {
  loadCatalogues();
  engine::ArmatureRegistry& armatures = engine::ArmatureRegistry::instance();
  for (const std::string& file : armatureFilesOfLoading()) armatures.addArmatureFile(file);
}

void majorScene::doLoadJson() {
  loadSharedData();
  SoundControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
  loaded = true;
}

void majorScene::loadFinishedCall(float) {
  // Passing the full list size is enough to cover any remainder, since registering stops at the
  // end of the list. It also sets loaded, so the check below passes in the same tick.
  if (loading) registerArmatureFiles(armatureFiles.size());  // what the frames left, if any
  if (!loaded) return;
  // This has to come before initCurrentUi, because showWelcome schedules a new reader that would
  // be cancelled too. The old reader loses its timer here but is kept, and finishUpcoming
  // completes it.
  unscheduleAllCallbacks();
  removeChildByTag(kLoadingTag);
  initCurrentUi(startMode);
}

void majorScene::initCurrentUi(int mode) {
  if (mode == kModeWelcome) {
    showWelcome();
  } else if (mode == kModeLevelMap) {
    showLevelMap();
  }
}

void majorScene::showWelcome() {
  // Finishing the reader first means the pictures are read before the layer that shows them is
  // created.
  finishUpcoming();
  welcomeLayer = Welcome::create();
  if (!welcomeLayer) return;
  welcomeLayer->setDelegate(this);
  addChild(welcomeLayer);
  // Play leads to the map.
  readUpcoming(ScrollLevelLayer::pictures());
}

void majorScene::showLevelMap() {
  finishUpcoming();
  levelLayer = ScrollLevelLayer::create();
  levelLayer->setDelegate(this);
  levelLayer->setMainScene(this);
  addChild(levelLayer);
}

// The single callback of the child layers. The code says what happened, and node, where it is
// used, is the layer to take down. Layer pointers are reset along with the removal, because
// keyBackClicked and the offer check read them as what is on screen.
void majorScene::removeThisNode(int code, engine::Node* node) {
  switch (code) {
    case Welcome::kPlayTag:
      OpJni::hiddenIcon();
      if (welcomeLayer) welcomeLayer->removeFromParent();
      welcomeLayer = nullptr;
      showLevelMap();
      break;
    case ScrollLevelLayer::kBackTag:
      if (node) node->removeFromParent();
      // The map itself is taken down through node; this only forgets the pointer.
      levelLayer = nullptr;
      showWelcome();
      break;
    case ScrollLevelLayer::kCoinsTag:
      // The pointer stays set until kFreeCoinsClosedCode arrives, so repeated taps cannot stack
      // offers.
      if (freeCoinsLayer) break;  // one offer at a time
      freeCoinsLayer = MenuDialogs::createFreeCoinsOffer(this);
      if (freeCoinsLayer) addChild(freeCoinsLayer, kFreeCoinsZOrder);
      break;
    case ScrollLevelLayer::kFreeCoinsTag:
      OpJni::callVideoPlay();
      break;
    case kFreeCoinsClosedCode:
      freeCoinsLayer = nullptr;
      if (node) node->removeFromParent();
      break;
    default:
      break;
  }
}

void majorScene::keyBackClicked() {
  SoundControl::sharedSoundControl()->playEffect("btn");
  engine::Scene* running = engine::Director::instance().getRunningScene();
  // The gift box hangs on the running scene, not on this layer, so it is looked up there. It is
  // handled first, and one press closes only the box.
  if (engine::Node* gift = running ? running->getChildByTag(MenuDialogs::kGiftBoxTag) : nullptr) {
    MenuDialogs::closeGiftBox(gift);
    return;
  }
  if (welcomeLayer) {
    // While the offer is open, the back key does nothing more than play its sound, on the welcome
    // screen as well as on the map.
    if (!freeCoinsLayer) OpJni::callOnBackPressed();
    return;
  }
  if (levelLayer && !freeCoinsLayer) {
    levelLayer->removeFromParent();
    levelLayer = nullptr;
    if (!welcomeLayer) {
      // Whatever else the map had opened goes with it (never this layer itself).
      removeAllChildren();
      showWelcome();
    }
  }
}

void majorScene::onExit() {
  // The base class leaves first, and the shared caches are emptied after that.
  engine::Layer::onExit();
  engine::LayoutReader::instance().purgeCache();
  // Every way out of this scene shows the loading backdrop, built in the very frame of the exit.
  engine::TextureCache::instance().removeAllTexturesExcept(LoadingBackdrop::pictures());
}
