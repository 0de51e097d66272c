#pragma once
// Runs an engine::Application on the desktop: makes the view and the renderer, launches the
// application, and runs frames until the window closes or the frame budget is spent.

#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace engine {

class Application;

enum class Backend {
  /// A desktop window; frames are timed by the clock (delta time clamped to 0.1 s).
  Window,
  /// Software rendering into memory; fixed 1/60 s frames.
  Offscreen,
  /// No drawing at all; fixed 1/60 s frames.
  Null,
};

struct RunOptions {
  Backend backend = Backend::Window;
  /// The screen size in pixels that the view (and the resolution policy) sees.
  Size frameSize{720, 1280};
  /// Frames to run; 0 means until the window is closed (off-screen and null: 60).
  int frames = 0;
  /// Saved after the last frame when not empty (off-screen only).
  std::string screenshot;
  std::string title = "bubblejar";
  /// No sound even with a window (off-screen and null runs are always silent).
  bool silent = false;
  /// Window runs only: every frame gets the fixed 1/60 s step instead of the measured time, so a
  /// recorded game plays back frame for frame.
  bool fixedStep = false;
  /// Called before each frame with its number (0 first): may queue input for the frame or save
  /// a screenshot of the frame before (Director::getRenderer()); returning false ends the run
  /// there. With a hook, off-screen and null runs have no frame budget unless `frames` sets one.
  std::function<bool(int frame)> beforeFrame;
  /// Called once after the last frame with the number of frames run, while the scene is still
  /// on stage.
  std::function<void(int frames)> afterFrames;
};

/// Exit statuses of run().
enum RunResult { kRunOk = 0, kRunNoDisplay = 1, kRunFailed = 2 };

/// Runs the application as the options say; opens the audio device once the renderer is up.
/// With no display available for a window, logs
/// nothing and returns kRunNoDisplay with SDL's reason in `error`, so the caller can say it in
/// its own words.
int run(Application& app, const RunOptions& options, std::string& error);

/// Largest delta time one frame may receive: a stall (a dragged window, a debugger) must not
/// hand the game a huge step.
constexpr float kMaxFrameDelta = 0.1f;
/// The delta a frame receives for a measured interval.
inline float clampFrameDelta(double seconds) {
  if (seconds < 0) return 0.f;
  return seconds > kMaxFrameDelta ? kMaxFrameDelta : float(seconds);
}

}  // namespace engine
