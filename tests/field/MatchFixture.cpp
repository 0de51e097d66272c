/*
 * Drives a real match frame by frame for tests. A test picks a level, whose scene is built and
 * made the running one; the accessors then walk from that scene down to the playfield on each
 * call, so no pointer is kept that a scene change could leave stale. Waits and touches advance
 * through ticks, so queued input is handled by the frame that follows it. The waits dereference
 * the playfield unchecked and need a match on the stage.
 */
#include "MatchFixture.h"

#include <box2d/box2d.h>

#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"

namespace fieldtest {

void MatchTest::startLevel(int level) {
  UserData::sharedUserData()->setCurrentLevel(level);
  engine::Director::instance().runWithScene(BubbleGameScene::scene());
  ticks(1);
}

BubbleGameScene* MatchTest::game() const {
  engine::Scene* s = engine::Director::instance().getRunningScene();
  return s ? dynamic_cast<BubbleGameScene*>(s->getChildByTag(BubbleGameScene::kTag)) : nullptr;
}

GameBubbleLayer* MatchTest::hud() const { return game() ? game()->hudLayer : nullptr; }

atlasMapLayer* MatchTest::field() const { return hud() ? hud()->playfield : nullptr; }

bool MatchTest::waitForLauncher(int maxFrames) {
  // The flag is read before a tick is spent, so a field that is ready costs no frame, and a
  // launcher made in the last allowed frame still counts.
  for (int i = 0; i < maxFrames && !field()->fieldReady; ++i) ticks(1);
  return field()->fieldReady;
}

bool MatchTest::waitIdle(int maxFrames) {
  auto idle = [this] {
    atlasMapLayer* f = field();
    return f->fieldReady && !f->getShiftLayer()->scrolling && !f->launcherBusy && f->shotBubble &&
           !f->shotBubble->getActionByTag(GameBubble::kScriptedMoveTag);
  };
  for (int i = 0; i < maxFrames && !idle(); ++i) ticks(1);
  return idle();
}

void MatchTest::press(engine::Vec2 p, int id) {
  engine::Director::instance().queueTouchBegan(id, p);
  ticks(1);
}

void MatchTest::drag(engine::Vec2 p, int id) {
  engine::Director::instance().queueTouchMoved(id, p);
  ticks(1);
}

void MatchTest::release(engine::Vec2 p, int id) {
  engine::Director::instance().queueTouchEnded(id, p);
  ticks(1);
}

void MatchTest::tap(engine::Vec2 p) {
  press(p);
  release(p);
}

void MatchTest::writeLevel(int level, const std::string& json) {
  ASSERT_TRUE(testsupport::writeFile(dir.file("content/Level/Level_" + std::to_string(level) +
                                              ".json"),
                                     json));
  // The test's own directory comes first, so its level hides a shipped one of the same name. Write
  // the level before startLevel.
  engine::FileUtils::instance().setSearchPaths(
      {dir.file("content"), testsupport::matchLevelsDir(), testsupport::contentDir()});
}

engine::Vec2 MatchTest::shotBodyPoint() const {
  b2Body* body = field()->shotBubble->GetBody();
  // Box2D works in metres, at 32 points to the metre.
  return engine::Vec2(body->GetPosition().x * 32.f, body->GetPosition().y * 32.f);
}

}  // namespace fieldtest
