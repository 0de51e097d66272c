/*
 * Runs a scripted match without a player: setUpMatch() prepares the shared state once, and
 * playMatch() then drives the director frame by frame with fixed time steps and queued touches.
 */
#include "MatchRun.h"

#include <memory>
#include <string>

#include "Classes/BubbleGameScene.h"
#include "Classes/GlobalData.h"
#include "Classes/UserData.h"
#include "Classes/majorScene.h"
#include "FuzzSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/services/FileUtils.h"

namespace fuzzsupport {

void setUpMatch() {
  static bool done = false;
  if (done) return;
  done = true;
  setUp();
  // Added after setUp(), so a file in the private folder is found before the committed one of the
  // same name.
  engine::FileUtils::instance().addSearchPath(BJ_SOURCE_CONTENT_DIR);
  auto view = std::make_unique<engine::View>(engine::Size(720, 1280));
  view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
  engine::Director::instance().setView(std::move(view));
  GlobalData* global = GlobalData::sharedGlobalData();
  global->designWidth = 720.f;
  majorScene::loadSharedData();
}

void playMatch() {
  UserData::sharedUserData()->setCurrentLevel(1);
  engine::Director& director = engine::Director::instance();
  director.runWithScene(BubbleGameScene::scene());
  // The opening scroll, then shots straight up, to the left wall and to the right wall.
  const engine::Vec2 aims[] = {{360.f, 900.f}, {60.f, 700.f}, {660.f, 700.f}};
  for (int frame = 0; frame < 420; ++frame) {
    // Shots fall on frames 240, 300 and 360. Dividing by 60 gives 4, 5 and 6, so they take aims 1,
    // 2 and 0, and 60 frames are left for the last shot.
    if (frame >= 240 && frame % 60 == 0) {
      engine::Vec2 aim = aims[(frame / 60) % 3];
      director.queueTouchBegan(0, aim);
      director.queueTouchEnded(0, aim);
    }
    director.tick(1.f / 60.f);
  }
  // Ends the match scene (and its world) before the next input.
  director.runWithScene(engine::Scene::create());
  director.tick(1.f / 60.f);
}

}  // namespace fuzzsupport
