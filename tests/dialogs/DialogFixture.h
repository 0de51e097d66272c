#pragma once
// The dialogs on screen: a real match (or a stand-in menu scene), touches on widgets by name,
// frames of 1/60 s, and a count of every activity call and notification.

#include <functional>
#include <map>
#include <string>

#include "engine/base/Types.h"
#include "hud/HudFixture.h"

namespace engine {
class Node;
class Widget;
}  // namespace engine

namespace dialogtest {

class DialogTest : public hudtest::HudTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A phone screen of `frame` pixels with the 720-point width filling it (the visible height
  /// grows on screens taller than 1.6 : 1). Call before the match or menu starts.
  static void useScreen(engine::Size frame);
  /// A match of a level without a guide, ready to shoot.
  void startMatch(int level = 4);
  /// A running scene whose only child is an empty menu layer (tag 42).
  engine::Node* startMenu();
  void tickSeconds(float seconds);
  /// Press and release at `p`, one frame each.
  void tap(engine::Vec2 p);
  /// Press and release on the middle of the widget.
  void tapWidget(engine::Widget* w);
  static engine::Vec2 centreOf(const engine::Node* n);
  /// The widget of that name in the dialog's widget layers.
  static engine::Widget* widgetIn(engine::Node* dialog, const std::string& name);

  /// Runs `play` in a child process on this test's store and kills it (SIGKILL) where `play`
  /// left it, as a phone does to a game in the background; false if the child died otherwise.
  /// Whatever the child changes is only in the store afterwards.
  bool killedAfter(const std::function<void()>& play);
  /// A new launch on the same profile: this process's screens and data are dropped without
  /// saving anything, the store is read afresh and the data start-up runs.
  void relaunch();
  /// Taps the HUD's widget of that name where it is drawn.
  void tapHud(const std::string& name);
  /// Opens the pause dialog with the back key and waits for its buttons.
  engine::Node* pauseByBackKey();

  int calls(const std::string& method) const;
  int posted(const std::string& notification) const;

  std::map<std::string, int> activityCalls;
  std::map<std::string, int> notifications;
  bool nativeAd = false;
  float lastAdPosition = -1.f;
  bool lastAdShown = false;
};

}  // namespace dialogtest
