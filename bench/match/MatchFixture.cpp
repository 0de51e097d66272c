/*
 * Builds a playable match on the engine's Director and offers the small steps that benchmarks
 * repeat between ticks. The constructor sets up session, renderer, view and shared data before the
 * scene, then ticks until ready() holds. The other methods look the field up through the running
 * scene, so they need that scene to be the game's.
 */
#include "MatchFixture.h"

#include <memory>

#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/ShiftLogic.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/majorScene.h"
#include "Classes/shiftLayer.h"
#include "Classes/shootLineContainer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "session/Session.h"
#include "support/BenchSession.h"

namespace fs = std::filesystem;

namespace bench {

Match::Match(int level) {
  store = fs::temp_directory_path() / "bubblejar-match-bench";
  startBenchSession(store);
  engine::Director& d = engine::Director::instance();
  d.setRenderer(&renderer);
  auto view = std::make_unique<engine::View>(engine::Size(720, 1280));
  view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
  d.setView(std::move(view));
  GlobalData::sharedGlobalData();
  majorScene::loadSharedData();
  UserData::sharedUserData()->setCurrentLevel(level);
  d.runWithScene(BubbleGameScene::scene());
  // A tap now and then speeds the opening scroll up, as an impatient player's does.
  for (int i = 0; i < 6000 && !ready(); ++i) {
    // Taps fall on frames 0, 30, 60 and so on, twice a second of game time. The loop gives up
    // after 6000 frames, which is 100 seconds at kTick.
    if (i % 30 == 0) tap(engine::Vec2(360.f, 640.f));
    d.tick(kTick);
  }
}

Match::~Match() {
  // The body runs before the members are destroyed, so `renderer`, whose address the Director was
  // given, still exists during the teardown.
  session::tearDown();
}

atlasMapLayer* Match::field() const {
  engine::Scene* s = engine::Director::instance().getRunningScene();
  auto* game = static_cast<BubbleGameScene*>(s->getChildByTag(BubbleGameScene::kTag));
  return game->hudLayer->playfield;
}

bool Match::ready() const {
  return field()->fieldReady && !field()->getShiftLayer()->scrolling && !field()->launcherBusy;
}

bool Match::canShoot() const {
  atlasMapLayer* f = field();
  return ready() && f->shotBubble && f->shootEnabled && !f->moving && !f->levelDone;
}

void Match::tap(engine::Vec2 p) {
  engine::Director::instance().queueTouchBegan(0, p);
  engine::Director::instance().queueTouchEnded(0, p);
}

// Even shots aim 240 to the left and odd ones 240 to the right, both 300 up: from a ready position
// of (360, 200), shot 0 aims at (120, 500) and shot 1 at (600, 500).
engine::Vec2 Match::aimPoint(int shot) const {
  engine::Vec2 p = field()->getReadyPos(1);
  return engine::Vec2(p.x + (shot % 2 ? 240.f : -240.f), p.y + 300.f);
}

void Match::keepShooting() {
  // The count goes up only when a shot is fired, so the line below already points to the other
  // side from the shot just sent.
  if (canShoot()) tap(aimPoint(shots++));
  shootLineContainer* line = field()->getShootLine();
  line->setCuePoint(aimPoint(shots));
  line->setDrawing(true);
}

void Match::startFinale() { field()->getShiftLogic()->completiong(); }

// Runs one frame after the finale or first shot starts; a quiet match is left as it is.
void Match::enter(Situation situation) {
  if (situation == kFinale) {
    startFinale();
    engine::Director::instance().tick(kTick);
  } else if (situation == kShot) {
    keepShooting();
    engine::Director::instance().tick(kTick);
  }
}

}  // namespace bench
