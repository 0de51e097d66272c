/*
 * Runs a real game session under test control, with time, input and the host activity all in the
 * test's hands. SetUp brings up the session, the view and the fake activity methods before a test
 * may start a scene. Input is queued with the director and followed by one tick, so its effect can
 * be checked as soon as the helper returns. The fake methods note their calls in `activityCalls`
 * and read `answers` when they are called, so a test may change an answer midway. The lookups
 * start from the running scene each time and give null when the screen asked for is not there.
 */
#include "MenuStage.h"

#include <memory>

#include "Classes/GlobalData.h"
#include "Classes/MenuDialogs.h"
#include "Classes/ScrollLevelLayer.h"
#include "Classes/Welcome.h"
#include "Classes/majorScene.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/Log.h"
#include "engine/ui/Widget.h"
#include "session/Session.h"

namespace {
constexpr const char* kActivity = "com/vantrelle/MainActivity";
}

void MenuStage::SetUp() {
  session::Setup setup;
  setup.contentDirs = {testsupport::contentDir()};
  setup.storePath = dir.file("store/settings.db");
  setup.logSink = [this](const std::string& line) { logLines.push_back(line); };
  // A fatal failure here makes gtest skip the test body, so no test runs on a session that did not
  // come up.
  ASSERT_TRUE(session::bringUp(setup));
  useScreen(engine::Size(720, 1280));

  engine::NativeRegistry& registry = engine::NativeRegistry::instance();
  for (const char* q : {"callIsVideoReady", "GiftAdAvailable", "hasDevAdSwitch", "checkNativeAd"}) {
    std::string name = q;
    // The name is captured by value because the function outlives the loop pass that made it.
    registry.registerStaticMethod(kActivity, name, "()Z", [this, name](const engine::NativeArgs&) {
      activityCalls.push_back(name);
      auto it = answers.find(name);
      // A question without an entry in `answers` says no; the end check comes first, so the
      // iterator is only read when it points to an entry.
      return engine::NativeValue(it != answers.end() && it->second);
    });
  }
  for (const char* c : {"callOnBackPressed", "callToMarket", "callShare", "hiddenBanner",
                        "playVideo", "giftAd", "hiddenNativeAd", "showNativeAdByUp",
                        "clickIcon"}) {
    std::string name = c;
    registry.registerStaticMethod(kActivity, name, "()V", [this, name](const engine::NativeArgs&) {
      activityCalls.push_back(name);
      return engine::NativeValue();
    });
  }
  GlobalData* g = GlobalData::sharedGlobalData();
  g->designWidth = 720.f;
  g->centerContent = false;
  // A fixed seed gives the drand48 family the same sequence in each test.
  srand48(11);
}

void MenuStage::useScreen(engine::Size frame, bool fixedHeight) {
  auto view = std::make_unique<engine::View>(frame);
  view->setDesignResolutionSize(720, 1280,
                                fixedHeight ? engine::ResolutionPolicy::FixedHeight
                                            : engine::ResolutionPolicy::FixedWidth);
  engine::Director::instance().setView(std::move(view));
}

void MenuStage::TearDown() {
  // All misses are joined into one string, so a single failure names every one of them, and they
  // are read before the session goes down.
  std::string misses;
  for (const engine::ContentMiss& m : engine::contentMisses()) misses += m.kind + " " + m.name + "\n";
  EXPECT_EQ(misses, "");
  session::tearDown();
  // These hooks are static and would outlive the test, so they are cleared to keep one test's
  // makers out of the next.
  MenuDialogs::setFreeCoinsOfferMaker(nullptr);
  MenuDialogs::setGiftBoxMaker(nullptr);
  MenuDialogs::setGiftBoxCloser(nullptr);
}

int MenuStage::calls(const std::string& method) const {
  int n = 0;
  for (const std::string& c : activityCalls) n += c == method;
  return n;
}

void MenuStage::startMenu(int mode) {
  engine::Director::instance().runWithScene(majorScene::scene(mode));
  // Waits at most 120 ticks, two seconds of game time, so a menu that never loads fails the
  // assertion below instead of hanging the run.
  for (int i = 0; i < 120 && !(menu() && menu()->isLoaded() && !menu()->getChildByTag(majorScene::kLoadingTag)); ++i)
    ticks(1);
  ASSERT_TRUE(menu() && menu()->isLoaded());
}

void MenuStage::ticks(int n) {
  for (int i = 0; i < n; ++i) engine::Director::instance().tick(1.f / 60.f);
}

void MenuStage::press(engine::Vec2 p) {
  engine::Director::instance().queueTouchBegan(0, p);
  ticks(1);
}

void MenuStage::drag(engine::Vec2 p) {
  engine::Director::instance().queueTouchMoved(0, p);
  ticks(1);
}

void MenuStage::release(engine::Vec2 p) {
  engine::Director::instance().queueTouchEnded(0, p);
  ticks(1);
}

void MenuStage::tap(engine::Vec2 p) {
  press(p);
  release(p);
}

void MenuStage::tapWidget(engine::Widget* w) {
  // The assertion returns from this helper only: a null widget fails the test and the tap is
  // skipped, but the caller goes on.
  ASSERT_NE(w, nullptr);
  tap(centreOf(w));
}

void MenuStage::backKey() {
  engine::Director::instance().queueBackKey();
  ticks(1);
}

engine::Scene* MenuStage::running() const { return engine::Director::instance().getRunningScene(); }

majorScene* MenuStage::menu() const {
  engine::Scene* s = running();
  return s ? dynamic_cast<majorScene*>(s->getChildByTag(majorScene::kTag)) : nullptr;
}

Welcome* MenuStage::welcome() const { return menu() ? menu()->getWelcome() : nullptr; }

ScrollLevelLayer* MenuStage::levelMap() const {
  return menu() ? dynamic_cast<ScrollLevelLayer*>(menu()->getChildByTag(ScrollLevelLayer::kTag))
                : nullptr;
}

engine::Vec2 MenuStage::centreOf(const engine::Node* node) { return engine::worldCentre(node); }

int MenuStage::countLogged(const std::string& part) const {
  int n = 0;
  // Counts lines, not occurrences: a line that holds `part` twice adds one.
  for (const std::string& line : logLines) n += line.find(part) != std::string::npos;
  return n;
}
