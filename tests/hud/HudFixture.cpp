/*
 * Sets up, drives and inspects a real match for the HUD tests. SetUp puts a temporary folder ahead
 * of the shipped content, writeLevel drops patched levels into it, and startLevel then runs the
 * match from what it finds. Time moves when ticks is called, in fixed steps, so waits are counted
 * in frames. The HUD and the field are looked up again from the running scene on each access, and
 * helpers that touch field bubbles need a match already started.
 */
#include "HudFixture.h"

#include <stdlib.h>

#include <memory>

#include <box2d/box2d.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/OpJni.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "session/Session.h"
#include "support/MatchSession.h"

namespace hudtest {

void HudTest::SetUp() {
  ASSERT_TRUE(testsupport::startMatchSession(
      dir, {dir.file("content"), testsupport::matchLevelsDir(), testsupport::contentDir()},
      logLines));
  engine::NativeRegistry& jni = engine::NativeRegistry::instance();
  // The handlers capture the fixture and read its flag when called, so a test can change the
  // answer in the middle of a match.
  jni.registerStaticMethod(OpJni::kActivityClass, "callIsVideoReady", "()Z",
                           [this](const engine::NativeArgs&) { return engine::NativeValue(videoReady); });
  jni.registerStaticMethod(OpJni::kActivityClass, "GiftAdAvailable", "()Z",
                           [this](const engine::NativeArgs&) { return engine::NativeValue(giftAd); });
  // A fixed seed makes the random draws the same on each run; a test that needs a certain draw
  // reseeds through seedFor.
  srand48(7);
}

void HudTest::TearDown() {
  // Strict content: nothing these tests touch may ask for content that is not there.
  EXPECT_EQ(contentMisses(), "");
  session::tearDown();
}

// Negative numbers and an empty key mean "keep", so 0 can be written but a negative value cannot.
// The members patched must already exist in the source file. A failed ASSERT leaves this helper,
// not the test that called it.
void HudTest::writeLevel(int level, int from, const LevelPatch& patch) {
  std::string text =
      engine::FileUtils::instance().getStringFromFile("Level/Level_" + std::to_string(from) + ".json");
  rapidjson::Document d;
  d.Parse(text.c_str());
  ASSERT_FALSE(d.HasParseError());
  auto& a = d.GetAllocator();
  if (patch.ballNumber >= 0) d["BallNumber"].SetInt(patch.ballNumber);
  if (patch.goalType >= 0) d["LevelType"]["Type"].SetInt(patch.goalType);
  if (patch.goalNumber >= 0) d["LevelType"]["Number"].SetInt(patch.goalNumber);
  // The allocator makes the document copy the text instead of pointing into the patch.
  if (!patch.goalKey.empty()) d["LevelType"]["Key"].SetString(patch.goalKey.c_str(), a);
  if (patch.star1 >= 0) d["Star"]["star1"].SetInt(patch.star1);
  if (patch.star2 >= 0) d["Star"]["star2"].SetInt(patch.star2);
  if (patch.star3 >= 0) d["Star"]["star3"].SetInt(patch.star3);
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> w(out);
  d.Accept(w);
  ASSERT_TRUE(testsupport::writeFile(
      dir.file("content/Level/Level_" + std::to_string(level) + ".json"), out.GetString()));
}

// With the height fixed at 1280 the scale is 1 and all 800 points of width are visible, which
// leaves (800 - 720) / 2 = 40 points on each side.
void HudTest::useWideScreen() {
  auto view = std::make_unique<engine::View>(engine::Size(800, 1280));
  view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
  engine::Director::instance().setView(std::move(view));
  GlobalData::sharedGlobalData()->centerContent = true;
}

void HudTest::startLevel(int level) {
  // The scene takes no argument, so the level has to be stored before it is created.
  UserData::sharedUserData()->setCurrentLevel(level);
  engine::Director::instance().runWithScene(BubbleGameScene::scene());
  ticks(1);
}

// The state is tested before each tick and once more at the end, so a launcher that becomes ready
// on the last frame still counts. The default of 1200 frames is 20 seconds of match time.
bool HudTest::waitForLauncher(int maxFrames) {
  auto ready = [this] {
    atlasMapLayer* f = field();
    return f && f->fieldReady && f->shotBubble && !f->launcherBusy &&
           !f->shotBubble->getActionByTag(GameBubble::kScriptedMoveTag);
  };
  for (int i = 0; i < maxFrames && !ready(); ++i) ticks(1);
  return ready();
}

void HudTest::ticks(int n) {
  for (int i = 0; i < n; ++i) engine::Director::instance().tick(1.f / 60.f);
}

void HudTest::shootStraightUp() {
  b2Body* body = field()->shotBubble->GetBody();
  // Physics positions are scaled by 32 to get points. Taking x from the body itself makes the aim
  // vertical.
  const engine::Vec2 target(body->GetPosition().x * 32.f, field()->getReadyPos(1).y + 200.f);
  engine::Director::instance().queueTouchBegan(0, target);
  ticks(1);
  engine::Director::instance().queueTouchEnded(0, target);
  ticks(1);
}

void HudTest::setVideoReady(bool ready) { videoReady = ready; }
void HudTest::setGiftAdAvailable(bool available) { giftAd = available; }

GameBubbleLayer* HudTest::hud() const {
  engine::Scene* s = engine::Director::instance().getRunningScene();
  auto* game = s ? dynamic_cast<BubbleGameScene*>(s->getChildByTag(BubbleGameScene::kTag)) : nullptr;
  return game ? game->hudLayer : nullptr;
}

atlasMapLayer* HudTest::field() const { return hud() ? hud()->playfield : nullptr; }

engine::Node* HudTest::dialog(int tag) const { return hud() ? hud()->getChildByTag(tag) : nullptr; }

std::string HudTest::dialogName(int tag) const {
  engine::Node* d = dialog(tag);
  return d ? d->getName() : std::string();
}

// Bubbles with a negative row have no cell in the grid and are passed over without using up a
// skip. With skip = 1 the second match is returned.
GameBubble* HudTest::fieldBubble(const std::string& art, int skip) const {
  for (GameBubble* b : field()->fieldBubbles) {
    if (b->bubbleData.artName != art || b->getRowIndex() < 0) continue;
    if (skip-- == 0) return b;
  }
  return nullptr;
}

void HudTest::popBubble(GameBubble* bubble) {
  atlasMapLayer* f = field();
  // The grid and the list let go of the bubble before its removal starts. Its row must not be
  // negative, as it is used as an index here.
  f->bubbleGrid[bubble->getRowIndex()][bubble->getColumnIndex()] = nullptr;
  f->fieldBubbles.remove(bubble);
  bubble->removeBubble();
}

int HudTest::soundCount(const std::string& name) const {
  return testsupport::matchAudio().count("sound/" + name + ".mp3");
}

int HudTest::countLogged(const std::string& part) const {
  int n = 0;
  for (const std::string& line : logLines) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

std::string HudTest::contentMisses() const {
  std::string out;
  for (const engine::ContentMiss& m : engine::contentMisses()) out += m.kind + " " + m.name + "\n";
  return out;
}

long seedFor(const std::function<bool(int)>& accept, long from) {
  for (long seed = from;; ++seed) {
    srand48(seed);
    // lrand48 gives 0 to 2^31 - 1, so the quotient stays below 1 and p within 0..99; a draw of
    // 1073741824 gives 50. The search has no upper limit, so accept must hold for some p that
    // occurs.
    const int p = static_cast<int>(static_cast<double>(lrand48()) / 2147483648.0 * 100.0);
    if (accept(p)) {
      // The trial used up the first draw, so the seed is set again to let the caller's code
      // receive it.
      srand48(seed);
      return seed;
    }
  }
}

}  // namespace hudtest
