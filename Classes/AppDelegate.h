#pragma once
// The game's application object: start-up (design resolution and play-area geometry, first-run
// volume settings, the first scene), background and foreground, and the teardown of the
// process-wide data objects when it is destroyed.

#include "engine/core/Application.h"

class AppDelegate : public engine::Application {
 public:
  /// Above this height/width ratio the width is fixed (tall screens); otherwise the height is
  /// fixed and side bars fill the extra width.
  static constexpr double kTallScreenRatio = 1.6;
  static constexpr float kDesignWidth = 720.f;
  static constexpr float kDesignHeight = 1280.f;
  static constexpr int kPolicyFixedWidth = 4;
  static constexpr int kPolicyFixedHeight = 3;

  AppDelegate() = default;
  /// Destroys the data singletons in their fixed order.
  ~AppDelegate() override;

  /// Needs the director's view installed. Always true.
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

 protected:
  /// The menu scene; a desktop tool that brings the game up its own way puts its scene here.
  virtual void runFirstScene();

 private:
  void chooseResolution();
  void seedVolumesOnFirstLaunch();
};
