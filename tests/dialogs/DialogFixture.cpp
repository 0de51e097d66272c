/*
 * Gives dialog tests a match or a bare menu to work on, ways to tap it and counters to check
 * afterwards. SetUp() routes calls to the Java activity and a fixed set of notifications into two
 * maps, which calls() and posted() read. Input is only queued on the director, so nothing happens
 * until ticks() runs a frame. killedAfter() and relaunch() work on the settings file: the first
 * plays in a child process that is killed, the second reopens the file and builds the game data
 * again from it.
 */
#include "DialogFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "Classes/DataSingletons.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/OpJni.h"
#include "Classes/UserData.h"
#include "Classes/majorScene.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/base/Ref.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/WidgetLayer.h"

namespace dialogtest {

namespace {
// Only these names get an observer. posted() gives 0 for any other name, even if the game posts
// it.
const char* const kWatched[] = {
    "pause_menu_msg",  "pause_replay_msg",  "pause_continue_msg", "result_menu_msg",
    "result_replay_msg", "result_next_msg", "buy_close_msg",      "buy_xn_nnn_msg",
    "free_coins_close_msg"};
const char* const kVoidMethods[] = {"callToMarket", "playVideo", "giftAd", "hiddenNativeAd",
                                    "umengFinishLevel", "umengFialLevel", "hiddenBanner"};
}  // namespace

void DialogTest::SetUp() {
  HudTest::SetUp();
  engine::NativeRegistry& jni = engine::NativeRegistry::instance();
  for (const char* name : kVoidMethods) {
    // Tests whether the name starts with "umeng": umengFinishLevel is registered as taking an int,
    // playVideo as taking nothing.
    const std::string sig =
        std::string(name).rfind("umeng", 0) == 0 ? "(I)V" : "()V";
    jni.registerStaticMethod(OpJni::kActivityClass, name, sig,
                             [this, n = std::string(name)](const engine::NativeArgs&) {
                               ++activityCalls[n];
                               return engine::NativeValue();
                             });
  }
  // Reads nativeAd when the game asks, so a test can still change the answer after SetUp().
  jni.registerStaticMethod(OpJni::kActivityClass, "checkNativeAd", "()Z",
                           [this](const engine::NativeArgs&) { return engine::NativeValue(nativeAd); });
  jni.registerStaticMethod(OpJni::kActivityClass, "gameResultAd", "(FI)V",
                           [this](const engine::NativeArgs& a) {
                             lastAdPosition = std::get<float>(a[0]);
                             lastAdShown = std::get<int32_t>(a[1]) != 0;
                             return engine::NativeValue();
                           });
  // Registered under this fixture as the owner, which lets TearDown() remove all of them with one
  // call.
  for (const char* name : kWatched)
    engine::NotificationCenter::instance().addObserver(
        this, name, [this, n = std::string(name)](engine::Ref*) { ++notifications[n]; });
}

void DialogTest::TearDown() {
  // The observers write into this object, so they must go before it does.
  engine::NotificationCenter::instance().removeAllObservers(this);
  HudTest::TearDown();
}

void DialogTest::useScreen(engine::Size frame) {
  // The view is fully set up before it moves to the director, which owns it from then on.
  auto view = std::make_unique<engine::View>(frame);
  view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
  engine::Director::instance().setView(std::move(view));
}

void DialogTest::startMatch(int level) {
  startLevel(level);
  // A failure here returns only from this function; a caller that must stop has to check for it.
  ASSERT_TRUE(waitForLauncher());
}

// A scene with one empty layer, for dialogs that need a parent but not the real menu. The scene
// holds the layer, so the pointer is good only as long as the scene is.
engine::Node* DialogTest::startMenu() {
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* menu = engine::Layer::create();
  scene->addChild(menu, 0, 42);
  engine::Director::instance().runWithScene(scene);
  ticks(1);
  return menu;
}

// Counts 60 frames to the second and rounds to the nearest: 1.2 seconds gives 72 frames.
void DialogTest::tickSeconds(float seconds) { ticks(static_cast<int>(seconds * 60.f + 0.5f)); }

// Press and release each get a frame, so a tap moves the game on by two.
void DialogTest::tap(engine::Vec2 p) {
  engine::Director::instance().queueTouchBegan(0, p);
  ticks(1);
  engine::Director::instance().queueTouchEnded(0, p);
  ticks(1);
}

engine::Vec2 DialogTest::centreOf(const engine::Node* n) { return engine::worldCentre(n); }

void DialogTest::tapWidget(engine::Widget* w) {
  ASSERT_NE(w, nullptr);
  tap(centreOf(w));
}

// Looks only in widget layers directly under the dialog and returns the first match. A null dialog
// gives nullptr, which tapWidget() turns into a test failure.
engine::Widget* DialogTest::widgetIn(engine::Node* dialog, const std::string& name) {
  if (dialog == nullptr) return nullptr;
  for (engine::Node* child : dialog->getChildren()) {
    auto* layer = dynamic_cast<engine::WidgetLayer*>(child);
    if (layer == nullptr) continue;
    for (engine::Node* tree : layer->getChildren())
      if (auto* root = dynamic_cast<engine::Widget*>(tree))
        if (engine::Widget* w = root->findOptionalWidget(name)) return w;
  }
  return nullptr;
}

// Returns true only if the child played to the end and died by SIGKILL. Expectations that fail
// inside play are recorded in the child and lost with it, so results must be checked here
// afterwards.
bool DialogTest::killedAfter(const std::function<void()>& play) {
  const std::string path = engine::SettingsStore::instance().filePath();
  // The profile has one writer: this process lets go of it while the child plays.
  engine::SettingsStore::instance().close();
  const pid_t child = fork();
  if (child == 0) {
    // The child's own connection to the store, as a process of its own would have.
    if (!engine::SettingsStore::instance().open(path)) _exit(2);
    play();
    // SIGKILL cannot be caught, so no destructor or exit handler runs and only what was already
    // stored survives.
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  // If the fork failed, child is -1 and there is nothing to wait for. Otherwise the wait must end
  // before the store is opened again, to keep to one writer.
  const bool waited = child > 0 && waitpid(child, &status, 0) == child;
  engine::SettingsStore::instance().open(path);
  return waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void DialogTest::relaunch() {
  const std::string path = engine::SettingsStore::instance().filePath();
  // This process's screens go (they hold nothing the child's run did not see), on an empty scene.
  engine::Director::instance().replaceScene(engine::Scene::create());
  ticks(1);
  engine::ReleasePool::instance().drain();
  destroyDataSingletons(nullptr);
  engine::SettingsStore::instance().close();
  ASSERT_TRUE(engine::SettingsStore::instance().open(path));
  // Built again only now, with the store open, so that they start from what the file holds.
  GlobalData::sharedGlobalData();
  majorScene::loadSharedData();
}

void DialogTest::tapHud(const std::string& name) {
  ASSERT_NE(hud(), nullptr);
  tapWidget(hud()->uiLayer->getWidgetByName(name));
}

engine::Node* DialogTest::pauseByBackKey() {
  engine::Director::instance().queueBackKey();
  ticks(1);
  tickSeconds(1.f);  // the entry animation
  return hud() ? hud()->pauseDialog : nullptr;
}

int DialogTest::calls(const std::string& method) const {
  // Uses find() so that asking about a method that was not called gives 0 and adds no entry.
  auto it = activityCalls.find(method);
  return it == activityCalls.end() ? 0 : it->second;
}

int DialogTest::posted(const std::string& notification) const {
  auto it = notifications.find(notification);
  return it == notifications.end() ? 0 : it->second;
}

}  // namespace dialogtest
