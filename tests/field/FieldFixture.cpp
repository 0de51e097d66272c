/*
 * Opens a match session on a temporary folder before a test and closes it afterwards, and in
 * between lets the test step frames or change the screen. The log lines handed to the session at
 * the start are the ones countLogged searches. Teardown reads the missed content look-ups before
 * the session ends, so one miss fails the test even when its own checks passed.
 */
#include "FieldFixture.h"

#include <memory>

#include "Classes/GlobalData.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/services/Log.h"
#include "session/Session.h"
#include "support/MatchSession.h"

namespace fieldtest {

void FieldTest::SetUp() {
  ASSERT_TRUE(testsupport::startMatchSession(
      dir, {testsupport::matchLevelsDir(), testsupport::contentDir()}, logLines));
  // The fixed seed makes draws from the drand48 family repeat from run to run.
  srand48(7);
}

void FieldTest::TearDown() {
  // Strict content: nothing these tests touch may ask for content that is not there.
  EXPECT_EQ(contentMisses(), "");
  session::tearDown();
}

void FieldTest::useScreen(engine::Size frame) {
  auto view = std::make_unique<engine::View>(frame);
  // A 720 x 1440 frame has ratio 2 and keeps the width, so the window grows taller; 768 x 1024 has
  // 1.33 and keeps the height.
  bool tall = static_cast<double>(frame.height) / frame.width > 1.6;
  view->setDesignResolutionSize(720, 1280, tall ? engine::ResolutionPolicy::FixedWidth
                                                : engine::ResolutionPolicy::FixedHeight);
  engine::Director::instance().setView(std::move(view));
  GlobalData* g = GlobalData::sharedGlobalData();
  g->designWidth = 720.f;
  g->centerContent = !tall;
}

void FieldTest::ticks(int n) {
  for (int i = 0; i < n; ++i) engine::Director::instance().tick(1.f / 60.f);
}

int FieldTest::countLogged(const std::string& part) const {
  int n = 0;
  for (const std::string& line : logLines) {
    if (line.find(part) != std::string::npos) ++n;
  }
  return n;
}

std::string FieldTest::contentMisses() const {
  std::string out;
  for (const engine::ContentMiss& m : engine::contentMisses()) out += m.kind + " " + m.name + "\n";
  return out;
}

}  // namespace fieldtest
