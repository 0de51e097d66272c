/*
 * Runs one game at a time without window or sound, on frames its caller asks for. start() brings
 * up the session, then the clock, view, renderer and audio, and launches the application last;
 * step() ticks the director and moves the clock on; stop() undoes it all. The state shared by
 * these calls is the held game, which also remembers the thread that started it. Calls from
 * another thread, or with no game, do nothing or report failure, except touches and the back key,
 * which are only queued.
 */
#include "host/HeadlessHost.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

#include "Classes/AppDelegate.h"
#include "Classes/UserData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/NullRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/TextureCache.h"
#include "host/LeftToTheProcess.h"
#include "session/Session.h"

namespace host {
namespace {

constexpr float kFrameSeconds = 1.f / 60.f;

// Members are destroyed in reverse order, so the application would go before the renderer it draws
// with.
struct RunningGame {
  std::thread::id engineThread;
  std::unique_ptr<engine::NullRenderer> renderer;
  std::unique_ptr<AppDelegate> app;
  int64_t startMillis = 0;
  int64_t frames = 0;
};

// Left to the process if it ends with the game still up (see LeftToTheProcess.h).
LeftToTheProcess<RunningGame> game;

bool ownedByCaller() { return game && game->engineThread == std::this_thread::get_id(); }

// Depth first in drawing order through visible nodes, as findVisibleByTag goes.
const engine::Node* findVisibleByName(const engine::Node* root, const std::string& name) {
  for (const engine::Node* child : root->getChildren()) {
    // A hidden node hides its whole subtree from the search, even children that are themselves
    // marked visible.
    if (!child->isVisible()) continue;
    if (child->getName() == name) return child;
    if (const engine::Node* found = findVisibleByName(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

bool start(const HostOptions& options, std::string& error) {
  if (game) {
    error = "a game is already running";
    return false;
  }
  engine::FileUtils& files = engine::FileUtils::instance();
  // Must come before the store path is built, which reads the writable path back.
  files.setWritablePath(options.writableDir);
  session::Setup setup;
  setup.contentDirs = {options.contentDir};
  setup.storePath = files.getWritablePath() + "settings.db";
  if (!session::bringUp(setup)) {
    // A bring-up that failed half way is taken down again, so that start() can be tried once more.
    session::tearDown();
    error = "cannot open the settings store in \"" + options.writableDir + "\"";
    return false;
  }
  srand48(options.seed);
  game.reset(std::make_unique<RunningGame>());
  game->engineThread = std::this_thread::get_id();
  // The clock follows the frames: what the game paces by it keeps to the game.
  game->startMillis = engine::currentTimeMillis();
  RunningGame* g = game.get();
  // Multiplying before dividing keeps the clock from drifting: frames 1, 2 and 3 give 16, 33 and
  // 50 ms, and frame 60 exactly 1000, where adding 16 each time would give 960.
  engine::setClockSource([g] { return g->startMillis + g->frames * 1000 / 60; });

  engine::Director& director = engine::Director::instance();
  director.setView(std::make_unique<engine::View>(
      engine::Size(float(options.width), float(options.height))));
  game->renderer = std::make_unique<engine::NullRenderer>();
  // The director gets a bare pointer; the held game keeps ownership.
  director.setRenderer(game->renderer.get());
  engine::AudioEngine::initDevice(true);
  game->app = std::make_unique<AppDelegate>();
  game->app->applicationDidFinishLaunching();
  return true;
}

bool running() { return bool(game); }

bool onEngineThread() { return ownedByCaller(); }

void step(int frames) {
  if (!ownedByCaller()) return;
  engine::Director& director = engine::Director::instance();
  for (int i = 0; i < frames; ++i) {
    director.tick(kFrameSeconds);
    // Counted after the tick, so the game sees the same time throughout a frame, and the first
    // frame runs at startMillis.
    ++game->frames;
  }
}

void touch(TouchPhase phase, int id, engine::Vec2 p) {
  engine::Director& d = engine::Director::instance();
  switch (phase) {
    case TouchPhase::Began: d.queueTouchBegan(id, p); break;
    case TouchPhase::Moved: d.queueTouchMoved(id, p); break;
    case TouchPhase::Ended: d.queueTouchEnded(id, p); break;
    case TouchPhase::Cancelled: d.queueTouchCancelled(id, p); break;
  }
}

void backKey() { engine::Director::instance().queueBackKey(); }

void enterBackground() {
  if (ownedByCaller()) game->app->applicationDidEnterBackground();
}

void enterForeground() {
  if (ownedByCaller()) game->app->applicationWillEnterForeground();
}

void stop() {
  if (!ownedByCaller()) return;
  // Flushed while the store is still up, ahead of the tear-down.
  engine::SettingsStore::instance().flush();
  session::tearDown();
  game->app.reset();  // its data objects went with the tear-down
  // A host's run ends with its process or its activity: the pictures go too.
  engine::TextureCache::instance().removeAllTextures();
  // Last, because the director's renderer and the clock's counters live in this object.
  game.reset();
}

bool visibleNodeCentre(int tag, engine::Vec2& centre) {
  if (!ownedByCaller()) return false;
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  const engine::Node* node = scene ? engine::findVisibleByTag(scene, tag) : nullptr;
  // On failure the caller's centre is left as it was.
  if (!node) return false;
  centre = engine::worldCentre(node);
  return true;
}

bool visibleNamedNodeCentre(const std::string& name, engine::Vec2& centre) {
  if (!ownedByCaller()) return false;
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  const engine::Node* node = scene ? findVisibleByName(scene, name) : nullptr;
  if (!node) return false;
  centre = engine::worldCentre(node);
  return true;
}

// 0 is also the answer with no game running or from another thread, so it does not prove that the
// player has no coins.
int storedCoins() { return ownedByCaller() ? UserData::sharedUserData()->GetUserGold() : 0; }

}  // namespace host
