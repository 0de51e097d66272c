#pragma once
// The director: owns the view, the scheduler and the action manager, runs the scene stack, and
// runs one frame per tick().
//
// A frame (tick) runs, in order: the work posted from other threads, the queued input events
// (touches, back key), the scheduler (timers, per-frame updates, then actions), the drawing of
// the running scene, a pending scene replacement, and the drain of the release pool.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/View.h"

namespace engine {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;

class Director {
 public:
  static Director& instance();

  // ---- view -------------------------------------------------------------------------------
  /// Installs the view (the platform runner does this before the application launches).
  void setView(std::unique_ptr<View> view);
  View* getView() const { return view_.get(); }
  /// The design size after the policy (720 x 1280 while no view is installed).
  Size getWinSize() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;

  // ---- renderer ---------------------------------------------------------------------------
  /// The renderer used by tick(); nullptr draws nothing. Not owned.
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* getRenderer() const { return renderer_; }
  void setDisplayStats(bool on) { displayStats_ = on; }

  // ---- scenes -----------------------------------------------------------------------------
  /// The first scene; it enters the stage at once.
  void runWithScene(Scene* scene);
  /// Replaces the running scene at the end of the current frame (or of the next tick, if
  /// called between frames). The old scene exits then (its timers, actions and touches end at
  /// once); its nodes are released over the next frames, a few hundred a frame, parents
  /// before children, so that the frame of the swap does not pay for tearing down a large tree.
  void replaceScene(Scene* scene);
  /// Nodes of scenes replaced earlier that are still to be released.
  int retiredNodeCount() const { return static_cast<int>(retired_.size()); }
  /// Nodes released per frame from replaced scenes.
  static constexpr int kRetiredNodesPerFrame = 256;
  Scene* getRunningScene() const { return running_.get(); }
  /// Ends the running scene and clears the stage (used on shutdown and by tests).
  void end();

  // ---- time -------------------------------------------------------------------------------
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  /// Paused: timers, updates and actions stop; the scene is still drawn.
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  /// Animation stopped (application in the background): tick() does nothing.
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return animating_; }
  /// Runs one frame of `dt` seconds.
  void tick(float dt);
  /// Number of frames run so far.
  unsigned long getFrameCount() const { return frames_; }

  Scheduler& getScheduler();
  ActionManager& getActionManager();

  // ---- input queue (filled by the platform runner, drained at the start of a frame) --------
  void queueTouchBegan(int id, Vec2 designPoint);
  void queueTouchMoved(int id, Vec2 designPoint);
  void queueTouchEnded(int id, Vec2 designPoint);
  void queueTouchCancelled(int id, Vec2 designPoint);
  void queueBackKey();
  /// What an input event was, as the observer sees it.
  enum class InputKind { Began, Moved, Ended, Cancelled, Back };
  using InputObserver = std::function<void(InputKind kind, int id, Vec2 designPoint)>;
  /// Sees every input event as it is handed to the touch dispatcher, in the frame that handles
  /// it (getFrameCount() is that frame's number). Empty: no observer. Used to record a game.
  void setInputObserver(InputObserver observer) { inputObserver_ = std::move(observer); }

  // ---- cross-thread work ------------------------------------------------------------------
  /// Thread-safe: `fn` runs on the engine thread at the start of the next frame.
  void runOnEngineThread(std::function<void()> fn);

  /// Resets everything to a fresh state (scenes ended, queues emptied, dispatcher cleared). For
  /// tests and for the program's shutdown.
  void reset();

 private:
  Director();
  ~Director();
  struct InputEvent;
  void drainPostedWork();
  void drainInput();
  void swapScenesIfNeeded();
  void releaseRetiredNodes(int budget);
  void queueInput(int kind, int id, Vec2 point);

  std::unique_ptr<View> view_;
  Renderer* renderer_ = nullptr;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actions_;
  RefPtr<Scene> running_;
  RefPtr<Scene> next_;
  std::deque<RefPtr<Node>> retired_;  // off the stage, cleaned up, to be released
  double animationInterval_ = 1.0 / 60.0;
  bool paused_ = false;
  bool animating_ = true;
  bool displayStats_ = false;
  bool inFrame_ = false;
  unsigned long frames_ = 0;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> postedRunning_;  // reused, so a frame does not allocate
  std::mutex inputMutex_;
  std::vector<InputEvent> input_;
  std::vector<InputEvent> inputRunning_;
  InputObserver inputObserver_;
};

}  // namespace engine
