#include "HudFixture.h"

#include <stdlib.h>

#include <memory>

#include <box2d/box2d.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "BubbleGameScene.h"
#include "DataSingletons.h"
#include "GameBubble.h"
#include "GameBubbleData.h"
#include "GameBubbleLayer.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "UpData.h"
#include "UserData.h"
#include "atlasMapLayer.h"
#include "underDataLayer.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/physics/ShapeCache.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/SettingsStore.h"

namespace hudtest {

namespace {

/// Keeps every effect the game asks for.
class RecordingAudio : public engine::SilentAudioEngine {
 public:
  unsigned playEffect(const std::string& path, bool) override {
    effects.push_back(path);
    return static_cast<unsigned>(effects.size());
  }
  std::vector<std::string> effects;
};

RecordingAudio& recording() {
  static RecordingAudio audio;
  return audio;
}

}  // namespace

void HudTest::SetUp() {
  destroyDataSingletons(nullptr);
  engine::Director::instance().reset();
  engine::NotificationCenter::instance().clear();
  engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  // Each reading of the clock is 100 ms later, so that no repeat of a sound is held back.
  engine::setClockSource([t = int64_t{0}]() mutable { return t += 100; });
  engine::FileUtils::instance().setSearchPaths(
      {dir.file("content"), testsupport::matchLevelsDir(), testsupport::contentDir()});
  ASSERT_TRUE(engine::SettingsStore::instance().open(dir.file("store/settings.db")));
  engine::AudioEngine::shutdown();
  engine::clearContentMisses();

  auto view = std::make_unique<engine::View>(engine::Size(720, 1280));
  view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
  engine::Director::instance().setView(std::move(view));
  GlobalData* g = GlobalData::sharedGlobalData();
  g->designWidth = 720.f;
  g->centerContent = false;

  loadMatchData();

  recording().effects.clear();
  SoundControl::sharedSoundControl()->setAudioEngine(&recording());

  engine::NativeRegistry& jni = engine::NativeRegistry::instance();
  jni.clear();
  jni.registerStaticMethod(OpJni::kActivityClass, "callIsVideoReady", "()Z",
                           [this](const engine::NativeArgs&) { return engine::NativeValue(videoReady); });
  jni.registerStaticMethod(OpJni::kActivityClass, "GiftAdAvailable", "()Z",
                           [this](const engine::NativeArgs&) { return engine::NativeValue(giftAd); });
  srand48(7);
}

void HudTest::loadMatchData() {
  GameBubbleData::SharedBubbleDate()->initData();
  UpData::SharedUpDate()->initData();
  underDataLayer::SharedDownDate()->initData();
  for (const std::string& file : GameBubbleData::armatureFilesToRegister())
    engine::ArmatureRegistry::instance().addArmatureFile(file);
  // The shared armatures the loading screen registers.
  for (const char* file : {"MaoQiu/maoqiu_hong/maoqiu_hong.ExportJson",
                           "MaoQiu/maoqiu_huang/maoqiu_huang.ExportJson",
                           "MaoQiu/maoqiu_lan/maoqiu_lan.ExportJson",
                           "Skill/fireball/fireball.ExportJson", "Skill/zhadan/zhadan.ExportJson",
                           "Skill/caiqiu/caiqiu.ExportJson", "Skill/tube/tube.ExportJson",
                           "Skill/tube1/tube1.ExportJson",
                           "Skill/shandianEnd/shandianEnd.ExportJson",
                           "Skill/glowEnd/glowEnd.ExportJson", "lightball/lightball.ExportJson",
                           "coin/coin.ExportJson"})
    engine::ArmatureRegistry::instance().addArmatureFile(file);
}

void HudTest::TearDown() {
  // Strict content: nothing these tests touch may ask for content that is not there.
  EXPECT_EQ(contentMisses(), "");
  engine::Director::instance().reset();
  engine::ReleasePool::instance().drain();
  engine::NativeRegistry::instance().clear();
  engine::ShapeCache::instance().removeAllShapes();
  engine::ArmatureRegistry::instance().removeAll();
  destroyDataSingletons(nullptr);
  engine::SettingsStore::instance().close();
  engine::FileUtils::instance().setSearchPaths({});
  engine::AudioEngine::shutdown();
  engine::setClockSource(nullptr);
  engine::setLogSink(nullptr);
}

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

void HudTest::useWideScreen() {
  auto view = std::make_unique<engine::View>(engine::Size(800, 1280));
  view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
  engine::Director::instance().setView(std::move(view));
  GlobalData::sharedGlobalData()->centerContent = true;
}

void HudTest::startLevel(int level) {
  UserData::sharedUserData()->setCurrentLevel(level);
  engine::Director::instance().runWithScene(BubbleGameScene::scene());
  ticks(1);
}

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

GameBubble* HudTest::fieldBubble(const std::string& art, int skip) const {
  for (GameBubble* b : field()->fieldBubbles) {
    if (b->bubbleData.artName != art || b->getRowIndex() < 0) continue;
    if (skip-- == 0) return b;
  }
  return nullptr;
}

void HudTest::popBubble(GameBubble* bubble) {
  atlasMapLayer* f = field();
  f->bubbleGrid[bubble->getRowIndex()][bubble->getColumnIndex()] = nullptr;
  f->fieldBubbles.remove(bubble);
  bubble->removeBubble();
}

int HudTest::soundCount(const std::string& name) const {
  const std::string path = "sound/" + name + ".mp3";
  int n = 0;
  for (const std::string& p : recording().effects) n += p == path ? 1 : 0;
  return n;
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
    const int p = static_cast<int>(static_cast<double>(lrand48()) / 2147483648.0 * 100.0);
    if (accept(p)) {
      srand48(seed);
      return seed;
    }
  }
}

}  // namespace hudtest
