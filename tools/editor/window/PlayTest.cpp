#include "PlayTest.h"

#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubbleLayer.h"
#include "LevelFolder.h"
#include "session/RunningMatch.h"
#include "Classes/UiConfig.h"
#include "Classes/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"

namespace leveledit {

namespace {
// How long the result dialog stays up before the editor comes back (frames at 60 a second).
constexpr int kResultFrames = 120;
}  // namespace

bool PlayTest::start(const std::string& contentDir, const std::string& scratchDir, int level,
                     const EditState& state, engine::Scene* editorScene, std::string& error) {
  if (running_) return true;
  if (!writeLevelInto(contentDir, scratchDir, level, state, error)) return false;
  // The configuration was read at start-up; its tutorial pages may have changed since.
  UiConfig::getInstance()->InitUiConfig("UI/ui_cfg.json");
  engine::SettingsStore::instance().setBoolForKey("HAVE_RATE", true);
  UserData* user = UserData::sharedUserData();
  user->SetValueByKey("UNLOCK_LEVEL", std::to_string(level));
  user->setCurrentLevel(level);
  editorScene_ = editorScene;
  match_ = nullptr;
  resultFrames_ = 0;
  running_ = true;
  engine::Director::instance().replaceScene(BubbleGameScene::scene());
  return true;
}

bool PlayTest::update() {
  if (!running_) return false;
  engine::Director& d = engine::Director::instance();
  engine::Scene* on = d.getRunningScene();
  if (!match_) {
    if (on != editorScene_.get()) match_ = on;  // the replacement has happened
    return false;
  }
  if (on != match_) {  // the result's buttons lead away from the match
    stop();
    return true;
  }
  GameBubbleLayer* hud = runningHud();
  if (hud && resultShown(*hud) && ++resultFrames_ >= kResultFrames) {
    stop();
    return true;
  }
  return false;
}

void PlayTest::stop() {
  if (!running_) return;
  running_ = false;
  match_ = nullptr;
  engine::Director& d = engine::Director::instance();
  if (d.isPaused()) d.resume();  // the pause dialog pauses the director
  d.replaceScene(editorScene_.get());
  editorScene_.reset();
}

}  // namespace leveledit
