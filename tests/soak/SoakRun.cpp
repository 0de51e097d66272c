#include "SoakRun.h"

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/AppDelegate.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/ResultGameLayer.h"
#include "Classes/ScrollLevelLayer.h"
#include "Classes/UserData.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/Clock.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/TextureCache.h"
#include "session/DesktopActivity.h"
#include "session/GameRun.h"
#include "session/RunningMatch.h"
#include "tools/sim/SimMatch.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator statistics (its header does not come with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Frames the result dialog gets to come in before its menu button is pressed.
constexpr int kResultPause = 60;
// Frames the map gets to come to rest before it is measured.
constexpr int kMapPause = 60;
// Most frames from the menu button to the map.
constexpr int kMapLimit = 1200;

bool mapOnStage() {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  return scene && !runningHud() && engine::findVisibleByTag(scene, ScrollLevelLayer::kTag);
}

// The frame hook of the run: a small machine that walks map -> match -> result -> map.
class SoakDriver {
 public:
  explicit SoakDriver(const SoakOptions& options) : options_(options) {}

  bool beforeFrame(int frame) {
    frame_ = frame;
    if (frame == 0) {
      // After the first-run seeding: no rating asked after a loss, the level's button open.
      engine::SettingsStore::instance().setBoolForKey("HAVE_RATE", true);
      UserData::sharedUserData()->SetValueByKey("UNLOCK_LEVEL", std::to_string(options_.level));
      startMatch(frame);
    }
    if (release_) {
      engine::Director::instance().queueTouchEnded(0, releaseAt_);
      release_ = false;
      return true;
    }
    switch (phase_) {
      case Phase::Play: return play(frame);
      case Phase::Result: return leaveResult(frame);
      case Phase::ToMap: return reachMap(frame);
    }
    return false;
  }

  std::vector<SoakMatch>& matches() { return matches_; }
  /// The game's own time: frames of 1/60 s.
  int64_t gameMillis() const { return int64_t(frame_) * 1000 / 60; }

 private:
  enum class Phase { Play, Result, ToMap };

  void startMatch(int frame) {
    srand48(options_.seed + long(matches_.size()));
    engine::clearContentMisses();
    matches_.emplace_back();
    bot_ = std::make_unique<AutoplayBot>(options_.level, frame + options_.frameLimit);
    lastInMatch_ = false;
    matchStart_ = frame;
    phase_ = Phase::Play;
  }

  bool play(int frame) {
    notePicturesReadInMatch();
    if (bot_->beforeFrame(frame)) return true;
    SoakMatch& m = matches_.back();
    m.outcome = bot_->outcome();
    m.frames = frame - matchStart_;
    m.outcome.frames = m.frames;
    if (!m.outcome.ended) {
      m.misses = engine::contentMisses();
      return false;
    }
    m.passed = GlobalData::sharedGlobalData()->getGameWin();
    phase_ = Phase::Result;
    phaseStart_ = frame;
    return true;
  }

  bool leaveResult(int frame) {
    if (frame - phaseStart_ < kResultPause) return true;
    GameBubbleLayer* hud = runningHud();
    engine::Node* dialog = hud ? hud->getChildByTag(GameBubbleLayer::kResultDialogTag) : nullptr;
    const engine::Node* menu =
        dialog ? engine::findVisibleByTag(dialog, ResultGameLayer::kMenuTag) : nullptr;
    if (!menu) {
      matches_.back().misses = engine::contentMisses();
      return false;
    }
    tap(engine::worldCentre(menu));
    phase_ = Phase::ToMap;
    phaseStart_ = frame;
    mapSince_ = -1;
    return true;
  }

  bool reachMap(int frame) {
    SoakMatch& m = matches_.back();
    if (!mapOnStage()) {
      mapSince_ = -1;
      if (frame - phaseStart_ > kMapLimit) {
        m.misses = engine::contentMisses();
        return false;
      }
      return true;
    }
    if (mapSince_ < 0) mapSince_ = frame;
    if (frame - mapSince_ < kMapPause) return true;
    m.backAtMap = true;
    m.liveObjects = engine::Ref::liveCount();
    m.heapBytes = heapBytesInUse();
    m.misses = engine::contentMisses();
    if (int(matches_.size()) >= options_.games) return false;
    startMatch(frame);
    return true;
  }

  // Compares the texture cache with the one before the last frame when the match was on stage
  // before and after that frame.
  void notePicturesReadInMatch() {
    const bool inMatch = runningHud() != nullptr;
    std::vector<std::string> now;
    if (inMatch) now = engine::TextureCache::instance().keys();
    if (inMatch && lastInMatch_) {
      std::vector<std::string>& read = matches_.back().picturesReadInMatch;
      std::set_difference(now.begin(), now.end(), texturesBefore_.begin(), texturesBefore_.end(),
                          std::back_inserter(read));
    }
    lastInMatch_ = inMatch;
    texturesBefore_ = std::move(now);
  }

  void tap(const engine::Vec2& at) {
    engine::Director::instance().queueTouchBegan(0, at);
    releaseAt_ = at;
    release_ = true;
  }

  SoakOptions options_;
  std::vector<SoakMatch> matches_;
  std::unique_ptr<AutoplayBot> bot_;
  Phase phase_ = Phase::Play;
  int frame_ = 0;
  int matchStart_ = 0;
  int phaseStart_ = 0;
  int mapSince_ = -1;
  bool release_ = false;
  engine::Vec2 releaseAt_;
  bool lastInMatch_ = false;
  std::vector<std::string> texturesBefore_;
};

}  // namespace

std::size_t heapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::vector<SoakMatch> playSoakLevel(const SoakOptions& options) {
  const HeadlessBotRun headless = headlessBotRun(options.contentDirs, options.seed);

  SoakDriver driver(options);
  {
    session::GameRun run(headless.setup);
    DesktopActivity activity(headless.activity, nullptr);
    activity.install(engine::NativeRegistry::instance());
    // The run is much faster than real time; paced by the wall clock, the removal sounds
    // queued by a match would still be waiting when the next one starts.
    engine::setClockSource([&driver] { return driver.gameMillis(); });
    session::FrameHooks hooks;
    hooks.beforeEachFrame([&driver](int frame) { return driver.beforeFrame(frame); });
    AppDelegate game;
    std::string error;
    run.run(game, headless.options, hooks, error);
    engine::setClockSource(nullptr);
  }
  return std::move(driver.matches());
}
