/*
 * Runs a real match without a player: it writes level files, starts the game scene, steps the
 * director frame by frame, and reads the result back from the scene tree, the physics world and
 * the recorded audio. A test first writes a level, then starts it, and only then shoots, drops
 * bubbles or fills pets, because those helpers use the running match without checking for it. Time
 * moves only through ticks, so waiting means ticking until a condition holds. The look-ups start
 * at the running scene each time and keep no pointers between calls.
 */
#include "CatchersFixture.h"

#include <box2d/box2d.h>
#include <stdlib.h>


#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleData.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/ScroeMaoqiu.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/bottomLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/Box2DAdapter.h"
#include "engine/services/Log.h"
#include "session/Session.h"
#include "support/MatchSession.h"

namespace catcherstest {

namespace {

// Builds the text by plain concatenation, so a key must not contain quotes or backslashes. A
// bubble r at row 0, column 2 becomes an entry with key r, x 0 and y 2.
std::string levelJson(const std::vector<LEVELDATA>& bubbles, int shots) {
  std::string list;
  for (const LEVELDATA& b : bubbles) {
    if (!list.empty()) list += ",";
    list += "{\"key\":\"" + b.key + "\",\"x\":" + std::to_string(b.x) +
            ",\"y\":" + std::to_string(b.y) + ",\"T\":0,\"I\":0,\"C\":0,\"F\":\"N\"}";
  }
  return "{\"ObjChance\":[{\"Key\":\"r\",\"P\":50},{\"Key\":\"b\",\"P\":50}],\"bubble\":[" + list +
         "],\"sub\":[],\"tile\":[],\"Star\":{\"star1\":100,\"star2\":200,\"star3\":300},"
         "\"LevelType\":{\"Type\":1,\"Number\":999,\"Key\":\"r\"},\"BallNumber\":" +
         std::to_string(shots) + "}";
}

}  // namespace

LEVELDATA bubbleAt(const std::string& key, int row, int col) {
  LEVELDATA entry;
  entry.key = key;
  // In level data x is the row and y the column, the reverse of screen axes.
  entry.x = row;
  entry.y = col;
  return entry;
}

void CatchersTest::SetUp() {
  ASSERT_TRUE(testsupport::startMatchSession(
      dir, {dir.file("content"), testsupport::contentDir()}, logLines));
  // A fixed seed makes the drand48 family give the same sequence in each test.
  srand48(7);
}

void CatchersTest::TearDown() {
  // Read before the session is torn down; a miss fails the test and shows its kind and name.
  EXPECT_EQ(contentMisses(), "");
  session::tearDown();
}

void CatchersTest::writeLevel(int level, const std::vector<LEVELDATA>& bubbles, int shots) {
  ASSERT_TRUE(testsupport::writeFile(
      dir.file("content/Level/Level_" + std::to_string(level) + ".json"), levelJson(bubbles, shots)));
}

void CatchersTest::startLevel(int level) {
  // Set before the scene is made, because scene() takes no argument to carry the level.
  UserData::sharedUserData()->setCurrentLevel(level);
  engine::Director::instance().runWithScene(BubbleGameScene::scene());
  ticks(1);
  ASSERT_TRUE(waitIdle(1200));
}

bool CatchersTest::waitIdle(int maxFrames) {
  return tickUntil(
      [this] {
        atlasMapLayer* f = field();
        // The null checks come first, since the later terms read through these pointers and the
        // match may not be built yet.
        return f && catchers() && f->fieldReady && f->shotBubble && !f->launcherBusy &&
               !f->shotBubble->getActionByTag(GameBubble::kScriptedMoveTag) && !f->IsMoving();
      },
      maxFrames);
}

GameBubble* CatchersTest::shootStraightUp() {
  // Taken before the touches, so the caller gets the bubble that was fired whatever the launcher
  // holds afterwards.
  GameBubble* shot = field()->shotBubble;
  b2Body* body = shot->GetBody();
  // Bodies are in metres at 32 points each: a body at x 11.25 gives a touch at 360, straight above
  // it.
  const engine::Vec2 target(body->GetPosition().x * 32.f, field()->getReadyPos(1).y + 300.f);
  engine::Director::instance().queueTouchBegan(0, target);
  ticks(1);
  engine::Director::instance().queueTouchEnded(0, target);
  ticks(1);
  return shot;
}

void CatchersTest::ticks(int n) {
  for (int i = 0; i < n; ++i) engine::Director::instance().tick(1.f / 60.f);
}

GameBubbleLayer* CatchersTest::hud() const {
  engine::Scene* s = engine::Director::instance().getRunningScene();
  // A missing scene, or one without the game node, gives null, which field() and catchers() pass
  // on and score() turns into -1.
  auto* game =
      s ? dynamic_cast<BubbleGameScene*>(s->getChildByTag(BubbleGameScene::kTag)) : nullptr;
  return game ? game->hudLayer : nullptr;
}

atlasMapLayer* CatchersTest::field() const { return hud() ? hud()->playfield : nullptr; }

bottomLayer* CatchersTest::catchers() const {
  return field() ? field()->getBottomLayer() : nullptr;
}

int CatchersTest::score() const { return hud() ? hud()->score : -1; }

GameBubble* CatchersTest::dropBubble(const std::string& key, const engine::Vec2& at) {
  atlasMapLayer* f = field();
  GameBubble* bubble =
      GameBubble::create(GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(key), f);
  bubble->initBody(f->getWorld(), f->launcherAnchor, RowCol{-1, -1}, true, 1);
  f->addChild(bubble, atlasMapLayer::kFieldBubbleZ);
  bubble->removeJoint();
  bubble->fallBubble();
  b2Body* body = bubble->GetBody();
  // Placed and stopped last, so the launcher position and any motion from the steps above are
  // gone. A drop at (360, 305) puts the body at (11.25, 9.53125).
  body->SetTransform(b2Vec2(at.x / 32.f, at.y / 32.f), 0.f);
  body->SetLinearVelocity(b2Vec2(0.f, 0.f));
  body->SetAngularVelocity(0.f);
  return bubble;
}

bool CatchersTest::inWorld(const GameBubble* bubble) const {
  for (b2Body* b = field()->getWorld()->GetBodyList(); b; b = b->GetNext()) {
    engine::Node* node = engine::bodyNode(b);
    // The body's node is the bubble's display child, so the match is on its parent. The bubble
    // pointer is only compared, never read through.
    if (node && node->getTag() == GameBubble::kDisplayTag && node->getParent() == bubble)
      return true;
  }
  return false;
}

void CatchersTest::fillPets(int level) {
  bottomLayer* c = catchers();
  while (c->petCount() < bottomLayer::kPetSlots) c->tianjiaMaoQiu();
  // The slots are full by now, so each look-up has a pet. Pets already above the level stay as
  // they are.
  for (int slot = 0; slot < bottomLayer::kPetSlots; ++slot) {
    ScroeMaoqiu* pet = c->getMaoQiu(slot);
    while (pet->getlevel() < level) pet->LevelUp();
  }
}

std::vector<int> CatchersTest::petLevels() const {
  std::vector<int> levels;
  for (int slot = 0; slot < bottomLayer::kPetSlots; ++slot) {
    ScroeMaoqiu* pet = catchers()->getMaoQiu(slot);
    // An empty slot counts as level 0, so the list has one entry per slot.
    levels.push_back(pet ? pet->getlevel() : 0);
  }
  return levels;
}

int CatchersTest::soundCount(const std::string& name) const {
  return testsupport::matchAudio().count("sound/" + name + ".mp3");
}

int CatchersTest::effectCount() const { return static_cast<int>(testsupport::matchAudio().effects.size()); }

void CatchersTest::clearSounds() { testsupport::matchAudio().clear(); }

std::string CatchersTest::contentMisses() const {
  std::string out;
  for (const engine::ContentMiss& m : engine::contentMisses()) out += m.kind + " " + m.name + "\n";
  return out;
}

}  // namespace catcherstest
