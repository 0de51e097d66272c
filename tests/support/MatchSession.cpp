/*
 * Puts the process-wide game state into a known start for a match test. The session comes up
 * first; then the clock source, view, global settings, shared scene data and audio engine are set
 * on top of it. If the bring-up fails, none of those later steps run.
 */
#include "support/MatchSession.h"

#include <cstdint>
#include <memory>

#include "Classes/GlobalData.h"
#include "Classes/SoundControl.h"
#include "Classes/majorScene.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/services/Clock.h"
#include "session/Session.h"

namespace testsupport {

RecordingAudio& matchAudio() {
  static RecordingAudio audio;
  return audio;
}

bool startMatchSession(const TempDir& dir, const std::vector<std::string>& contentDirs,
                       std::vector<std::string>& logLines) {
  session::Setup setup;
  setup.contentDirs = contentDirs;
  setup.storePath = dir.file("store/settings.db");
  // The sink keeps a reference, so logLines must outlive the last line the session logs.
  setup.logSink = [&logLines](const std::string& line) { logLines.push_back(line); };
  if (!session::bringUp(setup)) return false;
  // The counter lives in the lambda, so each call starts it again at 0 and the first readings are
  // 100, 200, 300.
  engine::setClockSource([t = int64_t{0}]() mutable { return t += 100; });

  auto view = std::make_unique<engine::View>(engine::Size(720, 1280));
  view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
  engine::Director::instance().setView(std::move(view));
  GlobalData* g = GlobalData::sharedGlobalData();
  g->designWidth = 720.f;
  g->centerContent = false;

  majorScene::loadSharedData();
  matchAudio().clear();
  SoundControl::sharedSoundControl()->setAudioEngine(&matchAudio());
  return true;
}

}  // namespace testsupport
