#pragma once
// The calls a run makes around its frames, in the order they were added: a touch script, a
// scenario player, an input recorder, the autoplayer, a caller's timing. Each run builds one
// chain and hands it to the engine's run options.

#include <functional>
#include <vector>

#include "engine/backend/Runner.h"

namespace session {

class FrameHooks {
 public:
  using BeforeFrame = std::function<bool(int frame)>;
  using AfterRun = std::function<void(int frames)>;

  /// Called before each frame (0 first), after the hooks added earlier. Returning false ends the
  /// run there; the hooks after it are not called for that frame.
  void beforeEachFrame(BeforeFrame hook);
  /// Called once after the last frame with the number of frames run, after those added earlier.
  void afterRun(AfterRun hook);
  /// Adds every hook of `later` after these.
  void add(const FrameHooks& later);

  /// Hands the chain to `options`; the chain must outlive the run. A chain without hooks hands
  /// none: a headless run without a frame hook keeps its default frame budget.
  void installIn(engine::RunOptions& options) const;

 private:
  std::vector<BeforeFrame> before_;
  std::vector<AfterRun> after_;
};

}  // namespace session
