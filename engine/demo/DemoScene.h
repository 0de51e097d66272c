#pragma once
// The engine's demo: a scene that exercises the drawing paths (z-order, insertion order,
// nested rotated and scaled sprites, a negative-z child, a TTF label, a digit label and a
// translucent colour layer), and an application that shows it. Its pictures are made in code.
//
// Layout on the 720-point-wide design area (design points, origin bottom-left):
// - a white full-window background;
// - three 160-point squares: red at (200, 1000) z 1 (added last), blue at (280, 1000) z 2,
//   green at (240, 1080) z 2 (added after blue, so above it);
// - an orange 200x100 parent at (500, 700), rotated 30 degrees clockwise and scaled 1.2, with
//   a purple 40x40 child at (180, 80) of the parent's space (rotated 45, scaled 0.5) and a cyan
//   260x40 child at (100, 50) with z -1 (drawn behind the parent);
// - the TTF label "bubblejar engine" (48 points, black) centred at (360, 1200);
// - a digit label "0123456789" of 32x48 dark green cells with its origin at (40, 400);
// - a yellow 200x100 square at (360, 100) under a black colour layer of 720x200 at (0, 0) with
//   opacity 200;
// - a bubble spinning in the top-right corner (the only moving part).

#include "engine/core/Application.h"

namespace engine {

class Scene;

namespace demo {

enum Tag {
  kRed = 1, kBlue, kGreen, kOrangeParent, kPurpleChild, kCyanBackChild, kTitle, kDigits,
  kYellow, kShade, kSpinner,
};

constexpr int kDigitWidth = 32;
constexpr int kDigitHeight = 48;
/// The digit colour of the character map.
constexpr unsigned char kDigitRGB[3] = {0, 120, 40};

/// Builds the scene (pictures are made and cached on first use). Needs the view to be set.
Scene* createDemoScene();

/// Shows the demo scene on a 720x1280 design resolution with the game's policy choice.
class DemoApplication : public Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace demo
}  // namespace engine
