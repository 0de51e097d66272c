/*
 * Sets up a view, one of three renderers and the audio device around an application, then ticks
 * the director until the frame budget, a hook or a closed window ends the loop. Window runs go
 * through runWindowFrames, which pumps SDL events into the director's input queue and paces frames
 * by the performance counter. The other backends go through runFixedFrames, which has no events
 * and no waiting. After the loop come the afterFrames hook, the optional screenshot and the
 * teardown, in that order.
 */
#include "engine/backend/Runner.h"

#include <SDL.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/NullRenderer.h"
#include "engine/backend/OffscreenRenderer.h"
#include "engine/backend/WindowRenderer.h"
#include "engine/base/Ref.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"

namespace engine {
namespace {

constexpr float kFixedDelta = 1.f / 60.f;
constexpr int kDefaultHeadlessFrames = 60;

// Window events turned into the director's input queue and the application's life hooks.
class WindowEvents {
 public:
  WindowEvents(Application& app, WindowRenderer& window) : app_(app), window_(window) {}

  /// Drains SDL's queue; false when the window was closed.
  bool pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // A quit stops the draining at once; events behind it stay unread.
      if (!handle(e)) return false;
    }
    return true;
  }
  bool inBackground() const { return background_; }

 private:
  // Maps in two steps, window coordinates to frame pixels and those to design points. The first
  // step goes through the window renderer, so its design size must be current before events are
  // pumped.
  Vec2 designPoint(int x, int y) const {
    View* view = Director::instance().getView();
    Vec2 frame = window_.windowToFrame(x, y, view->getFrameSize());
    return view->screenToDesign(frame);
  }

  bool handle(const SDL_Event& e) {
    Director& d = Director::instance();
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_MOUSEBUTTONDOWN:
        // pressed_ makes the mouse act as a single finger with id 0: a second press is ignored,
        // motion counts only while it is down, and each queued begin is closed by one end or one
        // cancel.
        if (e.button.button == SDL_BUTTON_LEFT && !pressed_) {
          pressed_ = true;
          d.queueTouchBegan(0, designPoint(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (pressed_) d.queueTouchMoved(0, designPoint(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
          pressed_ = false;
          d.queueTouchEnded(0, designPoint(e.button.x, e.button.y));
        }
        break;
      case SDL_KEYDOWN:
        // Key repeat is skipped, so holding the key sends one back press, not a stream of them.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE ||
                              e.key.keysym.sym == SDLK_BACKSPACE ||
                              e.key.keysym.sym == SDLK_AC_BACK)) {
          d.queueBackKey();
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        enterBackground();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        enterForeground();
        break;
      case SDL_WINDOWEVENT:
        handleWindow(e.window);
        break;
      default:
        break;
    }
    return true;
  }

  void handleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
        enterBackground();
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
        enterForeground();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // A finger cannot stay down while the window is away.
        if (pressed_) {
          // Cleared here so that a button release arriving later does not queue an end for a touch
          // already cancelled.
          pressed_ = false;
          int x = 0, y = 0;
          // The focus event carries no position, so the mouse is asked for it.
          SDL_GetMouseState(&x, &y);
          Director::instance().queueTouchCancelled(0, designPoint(x, y));
        }
        break;
      default:
        break;
    }
  }

  void enterBackground() {
    // Minimising and the system's background event may both arrive for one change; the flag lets
    // the first through, so the two application hooks strictly alternate. In the same way, the
    // "shown" event of a new window does not count as a return to the foreground.
    if (background_) return;
    background_ = true;
    app_.applicationDidEnterBackground();
  }
  void enterForeground() {
    if (!background_) return;
    background_ = false;
    app_.applicationWillEnterForeground();
  }

  Application& app_;
  WindowRenderer& window_;
  bool pressed_ = false;
  bool background_ = false;
};

int runWindowFrames(Application& app, WindowRenderer& window, const RunOptions& options) {
  const int frames = options.frames;
  int n = 0;
  Director& d = Director::instance();
  WindowEvents events(app, window);
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  // Each break comes before n is raised, so n is the number of frames that were ticked, and a
  // budget of 0 or less means no limit.
  for (; frames <= 0 || n < frames; ++n) {
    window.setDesignSize(d.getWinSize());  // input is mapped through it too
    if (!events.pump()) break;
    if (options.beforeFrame && !options.beforeFrame(n)) break;
    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = double(now - last) / double(frequency);
    // Without vsync (software rendering), keep to the animation interval.
    double interval = d.getAnimationInterval();
    if (elapsed < interval) {
      // The cast cuts to whole milliseconds: with an interval of 16.67 ms and 10 ms gone it waits
      // 6 ms. The time is then measured again, because the delay may last longer than asked.
      SDL_Delay(Uint32((interval - elapsed) * 1000.0));
      now = SDL_GetPerformanceCounter();
      elapsed = double(now - last) / double(frequency);
    }
    last = now;
    // Measured time is limited on the way in: a stall of 0.25 s reaches the game as 0.1 s. The
    // waiting above applies to fixed steps too.
    d.tick(options.fixedStep ? kFixedDelta : clampFrameDelta(elapsed));
    // Frames keep ticking in the background, only slower; the extra 50 ms is part of the next
    // measured interval.
    if (events.inBackground()) SDL_Delay(50);
  }
  return n;
}

int runFixedFrames(SdlRenderer* sdlRenderer, const RunOptions& options) {
  Director& d = Director::instance();
  int frames = options.frames;
  // With neither a budget nor a hook nothing would end the loop, hence the default. With a hook, 0
  // stays and the hook decides.
  if (frames <= 0 && !options.beforeFrame) frames = kDefaultHeadlessFrames;
  int n = 0;
  // Fixed frames run much faster than real time: the clock follows the frames, so what the
  // game paces by it (queued sounds) keeps to the game and a run repeats exactly. A source
  // installed by the caller is left to it.
  const bool ownClock = !hasClockSource();
  if (ownClock) {
    const int64_t start = currentTimeMillis();
    // Takes n by reference, so the clock moves as the loop counts: frame 1 reads start + 16 ms,
    // frame 3 start + 50 ms. Multiplying before dividing keeps the rounding from adding up over
    // many frames.
    setClockSource([start, &n] { return start + int64_t(n) * 1000 / 60; });
  }
  for (; frames <= 0 || n < frames; ++n) {
    if (options.beforeFrame && !options.beforeFrame(n)) break;
    if (sdlRenderer) sdlRenderer->setDesignSize(d.getWinSize());
    d.tick(kFixedDelta);
  }
  // The source refers to the local n, so it must be removed before this function returns.
  if (ownClock) setClockSource(nullptr);
  return n;
}

}  // namespace

int run(Application& app, const RunOptions& options, std::string& error) {
  Director& director = Director::instance();
  director.setView(std::make_unique<View>(options.frameSize));

  std::unique_ptr<Renderer> renderer;
  WindowRenderer* window = nullptr;
  SdlRenderer* sdlRenderer = nullptr;
  if (options.backend == Backend::Window) {
    auto made = WindowRenderer::create(options.title, options.frameSize, options.frameSize, error);
    if (!made) return kRunNoDisplay;
    // These plain pointers only look at the object; ownership moves into `renderer`, and both stay
    // null for a backend they do not fit.
    window = made.get();
    sdlRenderer = window;
    renderer = std::move(made);
  } else if (options.backend == Backend::Offscreen) {
    auto made = OffscreenRenderer::create(int(options.frameSize.width),
                                          int(options.frameSize.height), options.frameSize);
    if (!made) {
      error = "cannot make the off-screen target";
      return kRunFailed;
    }
    sdlRenderer = made.get();
    renderer = std::move(made);
  } else {
    renderer = std::make_unique<NullRenderer>();
  }
  director.setRenderer(renderer.get());
  AudioEngine::initDevice(options.silent || options.backend != Backend::Window);

  int status = kRunOk;
  if (!app.applicationDidFinishLaunching()) {
    error = "the application declined to start";
    status = kRunFailed;
  } else {
    int ran = window ? runWindowFrames(app, *window, options) : runFixedFrames(sdlRenderer, options);
    if (options.afterFrames) options.afterFrames(ran);
  }

  if (status == kRunOk && !options.screenshot.empty()) {
    if (!renderer->saveScreenshot(options.screenshot)) {
      error = options.backend == Backend::Offscreen
                  ? "cannot save the screenshot \"" + options.screenshot + "\""
                  : "screenshots are taken off-screen only (use the off-screen option)";
      status = kRunFailed;
    }
  }

  SettingsStore::instance().flush();
  director.end();
  // The director got a plain pointer, while the local `renderer` owns the object and destroys it
  // on return. It therefore outlives end() and the pool drain, and the director lets go of it
  // first.
  director.setRenderer(nullptr);
  ReleasePool::instance().drain();
  return status;
}

}  // namespace engine
