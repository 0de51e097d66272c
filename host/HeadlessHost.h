#pragma once
// The game run by a host that drives the frames itself: a Java VM in the tests, or any other
// embedder with no window. There is no drawing and no sound; every frame is a fixed 1/60 s,
// and the engine clock follows the frames, so that a run repeats exactly. Touches are given in
// design points (origin bottom-left), through the same input queue a window feeds.
//
// start(), step(), stop() and the probes belong to the thread that called start() (the engine
// thread); touches and the back key may come from any thread, they are queued for the next
// frame.

#include <string>

#include "engine/base/Types.h"

namespace host {

struct HostOptions {
  /// The content folder (the relative paths of the game's files are looked up in it).
  std::string contentDir;
  /// Where the settings store and other writable files live.
  std::string writableDir;
  /// The screen in pixels, as the resolution policy sees it.
  int width = 720;
  int height = 1280;
  /// Seed of the game's random numbers.
  long seed = 1;
};

enum class TouchPhase { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

/// Brings the engine and the game up and shows the first scene. False, with a reason in
/// `error`, when a game is already running or the settings store cannot be opened.
bool start(const HostOptions& options, std::string& error);
/// Whether a game started by start() is running.
bool running();
/// Whether the calling thread is the one that started the game.
bool onEngineThread();
/// Runs `frames` frames.
void step(int frames);
/// Queues a touch of finger `id` at a point in design coordinates.
void touch(TouchPhase phase, int id, engine::Vec2 designPoint);
void backKey();
/// The application goes to the background (animation and music stop) and comes back.
void enterBackground();
void enterForeground();
/// Saves the store and brings the game and the engine down, the engine's singletons in their
/// order; a new start() may follow. A process that ends with the game still up (no stop()) lets
/// the game go with it: nothing is torn down at exit, and the store has already committed what
/// the game wrote.
void stop();

/// Where a finger touching the first visible node tagged `tag` lands (depth first in drawing
/// order, as engine::findVisibleByTag finds it); false when no such node is on the screen.
bool visibleNodeCentre(int tag, engine::Vec2& centre);
/// The same for the first visible node named `name` (a layout's widget names).
bool visibleNamedNodeCentre(const std::string& name, engine::Vec2& centre);
/// The player's coins as the settings store holds them.
int storedCoins();

}  // namespace host
