#pragma once
// A stage for the menu screens: a fresh director on a 720 x 1280 view, the real content, the
// settings store in a temporary folder, fresh data singletons, a host activity whose answers
// the test sets and whose calls it reads, and strict content checking.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "support/TestSupport.h"

class majorScene;
class ScrollLevelLayer;
class Welcome;

namespace engine {
class Node;
class Scene;
class Widget;
}  // namespace engine

class MenuStage : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// How the host activity answers a yes/no question ("callIsVideoReady", "GiftAdAvailable",
  /// "hasDevAdSwitch"); unanswered questions say no.
  void answer(const std::string& method, bool yes) { answers[method] = yes; }
  /// How often the activity's method was called.
  int calls(const std::string& method) const;

  /// A phone screen of `frame` pixels with the 720-point width filling it (the visible height
  /// grows on screens taller than 1.6 : 1), or with `fixedHeight` the 1280-point height (the
  /// width grows). Call before the menu starts.
  static void useScreen(engine::Size frame, bool fixedHeight = false);
  /// Runs the menu scene of `mode` and ticks until its loading screen has given way.
  void startMenu(int mode);
  void ticks(int n);
  void tickSeconds(float seconds) { ticks(int(seconds * 60.f + 0.5f)); }
  void press(engine::Vec2 p);
  void drag(engine::Vec2 p);
  void release(engine::Vec2 p);
  void tap(engine::Vec2 p);
  void tapWidget(engine::Widget* w);
  void backKey();

  engine::Scene* running() const;
  majorScene* menu() const;
  Welcome* welcome() const;
  ScrollLevelLayer* levelMap() const;
  /// The centre of a node in world space.
  static engine::Vec2 centreOf(const engine::Node* node);
  int countLogged(const std::string& part) const;

  testsupport::TempDir dir;
  std::vector<std::string> logLines;
  std::map<std::string, bool> answers;
  std::vector<std::string> activityCalls;
};
