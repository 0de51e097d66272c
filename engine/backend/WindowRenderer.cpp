/*
 * Opens an SDL window with a renderer in steps that can each fail; a failing step releases what
 * the earlier ones acquired and leaves the reason in `error`. `create` looks for a display, starts
 * SDL video, opens the window, then tries a hardware renderer before a software one, so the
 * private constructor receives only handles that are not null. From then on the object owns the
 * window and one reference on SDL's video subsystem, and its destructor gives both back. Mouse
 * positions travel the opposite way to drawing: from window units through renderer pixels and the
 * design area to frame pixels.
 */
#include "engine/backend/WindowRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Log.h"

namespace engine {
namespace {

// Phone-sized frames are taller than most desktops: shrink to 90% of the usable area.
void fitToDesktop(int& w, int& h) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // The 1 in the list keeps a small window from being enlarged. A 1000x2000 window on a usable
  // area of 1920x1000 gets min(1, 1.728, 0.45) = 0.45 and becomes 450x900.
  float scale = std::min({1.f, 0.9f * float(usable.w) / float(w), 0.9f * float(usable.h) / float(h)});
  w = std::max(1, int(std::lround(float(w) * scale)));
  h = std::max(1, int(std::lround(float(h) * scale)));
}

// SDL falls back to drivers that draw nowhere ("offscreen", "dummy") when there is no
// display; a window there would run unseen. Asking for one explicitly (SDL_VIDEODRIVER) is
// fine: tests do.
bool noDisplay(std::string& error) {
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if (requested && *requested) return false;
#if defined(__linux__) && !defined(__ANDROID__)
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return true;
  }
#endif
  return false;
}

bool drawsNowhere(std::string& error) {
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if (requested && *requested) return false;
  // Needs video to be started, since SDL reports no driver before that; the null check matters
  // because a std::string cannot be built from null.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    error = "SDL found only its \"" + driver + "\" video driver";
    return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<WindowRenderer> WindowRenderer::create(const std::string& title, Size windowSize,
                                                       Size design, std::string& error) {
  if (noDisplay(error)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (drawsNowhere(error)) {
    // SDL counts subsystem starts, so each exit after the successful start needs its own matching
    // quit.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Fractions are cut off, and the floor of 1 keeps fitToDesktop from dividing by zero.
  int w = std::max(1, int(windowSize.width)), h = std::max(1, int(windowSize.height));
  fitToDesktop(w, h);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  bool accelerated = true;
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    // The error is logged before the second attempt, which could overwrite SDL's message.
    log("renderer: no hardware renderer (%s); drawing in software", SDL_GetError());
    accelerated = false;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<WindowRenderer>(new WindowRenderer(window, renderer, design, accelerated));
}

WindowRenderer::WindowRenderer(SDL_Window* window, SDL_Renderer* renderer, Size design,
                               bool accelerated)
    : SdlRenderer(renderer, design, /*letterbox=*/true), window_(window),
      accelerated_(accelerated) {}

WindowRenderer::~WindowRenderer() {
  // Must come before the window is destroyed, because an SDL renderer depends on its window; the
  // base class destructor runs only after this body.
  destroyRenderer();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::present() { SDL_RenderPresent(sdl()); }

Vec2 WindowRenderer::windowToFrame(int x, int y, Size frame) const {
  // On high-density screens the renderer has more pixels than the window has units.
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdl(), &pw, &ph);
  float px = float(x) * float(pw) / float(std::max(1, ww));
  float py = float(y) * float(ph) / float(std::max(1, wh));
  SDL_FRect area = designArea();
  // Without a design area there is nothing to scale by, so the renderer pixel is returned instead
  // of dividing by zero.
  if (area.w <= 0 || area.h <= 0) return Vec2(px, py);
  // With 400 units shown on 800 pixels, x = 100 becomes pixel 200; in an area starting at 50 and
  // 700 wide, a 1400-wide frame gives (200 - 50) * 1400 / 700 = 300. Nothing is clamped, so a
  // point on the letterbox bars comes out negative or beyond the frame.
  return Vec2((px - area.x) * frame.width / area.w, (py - area.y) * frame.height / area.h);
}

}  // namespace engine
