#pragma once
// A resizable desktop window: the design area is scaled to fit it and letterboxed. Hardware
// rendering where available, software otherwise.

#include <memory>
#include <string>

#include "engine/backend/SdlRenderer.h"

namespace engine {

class WindowRenderer : public SdlRenderer {
 public:
  /// Opens a window of `windowSize` screen units (shrunk to fit the desktop, keeping the
  /// aspect). nullptr when there is no display (SDL's reason in `error`).
  static std::unique_ptr<WindowRenderer> create(const std::string& title, Size windowSize,
                                                Size design, std::string& error);
  ~WindowRenderer() override;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return sdl(); }
  uint32_t windowId() const { return SDL_GetWindowID(window_); }
  /// A position in window coordinates (mouse events) as pixels of a `frame`-sized screen
  /// (origin top-left): undoes the window's scaling and letterbox.
  Vec2 windowToFrame(int x, int y, Size frame) const;
  bool isAccelerated() const { return accelerated_; }

 private:
  WindowRenderer(SDL_Window* window, SDL_Renderer* renderer, Size design, bool accelerated);
  void present() override;
  SDL_ScaleMode textureScaleMode() const override { return SDL_ScaleModeLinear; }
  SDL_Window* window_;
  bool accelerated_;
};

}  // namespace engine
