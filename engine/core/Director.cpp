/*
 * Drives the program one frame at a time: posted work and queued input run first, then timers and
 * actions, then the scene is drawn, and finally retired nodes are thinned out, a pending scene is
 * swapped in and the release pool is drained. Work and input arrive through two mutex-guarded
 * queues; the other state has no lock and belongs to the thread that calls tick. A replacement
 * scene is only recorded when asked for, so code in the middle of a frame keeps its scene until
 * drawing is over.
 */
#include "engine/core/Director.h"

#include "engine/core/ActionManager.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/services/Log.h"
#include "engine/services/NotificationCenter.h"

namespace engine {
namespace {

constexpr Size kDefaultWinSize(720.f, 1280.f);

// The queue's kinds, in the order of Director::InputKind.
enum QueuedKind { kBegan, kMoved, kEnded, kCancelled, kBack };

}  // namespace

struct Director::InputEvent {
  int kind;
  int id;
  Vec2 point;
};

Director& Director::instance() {
  // Never destroyed: nodes released during the program's exit still find their managers.
  static Director* director = new Director();
  return *director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actions_(std::make_unique<ActionManager>()) {}

Director::~Director() { retired_.clear(); }

// ---- view ---------------------------------------------------------------------------------

void Director::setView(std::unique_ptr<View> view) { view_ = std::move(view); }

Size Director::getWinSize() const { return view_ ? view_->getDesignSize() : kDefaultWinSize; }

Size Director::getVisibleSize() const {
  return view_ ? view_->getVisibleSize() : kDefaultWinSize;
}

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

// ---- scenes -------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    log("director: runWithScene with no scene ignored");
    return;
  }
  // Only the first scene is entered on the spot; with one already running, the call becomes a
  // replacement and waits for the end of a tick.
  if (running_) {
    replaceScene(scene);
    return;
  }
  running_ = scene;
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    log("director: replaceScene with no scene ignored");
    return;
  }
  // The last request before the swap wins; an earlier one is dropped without ever being entered.
  next_ = scene;
}

void Director::swapScenesIfNeeded() {
  if (!next_) return;
  RefPtr<Scene> old = running_;
  RefPtr<Scene> incoming = next_;
  // Cleared before any scene callback runs, so a replaceScene made from onExit or onEnter stays
  // pending for the next swap instead of being wiped.
  next_.reset();
  if (old.get() == incoming.get()) return;
  if (old) {
    old->onExit();
    old->cleanup();
    // The queue's reference keeps the old tree from being freed in one go, which could make a
    // single frame long.
    retired_.push_back(RefPtr<Node>(old.get()));
  }
  running_ = incoming;
  incoming->onEnter();
  incoming->onEnterTransitionDidFinish();
}

// A retired node owned by nothing else is taken apart: its children join the queue before it
// goes, so its own destructor still runs before theirs, as when a whole tree goes at once. A
// node that something else keeps is left whole for its other owner.
void Director::releaseRetiredNodes(int budget) {
  // Each node taken from the queue costs one unit, even one that is left whole. With a budget of
  // 3, a scene with five childless children uses one unit on itself and two on children, leaving
  // three queued.
  for (; budget > 0 && !retired_.empty(); --budget) {
    RefPtr<Node> node = std::move(retired_.front());
    retired_.pop_front();
    if (node->referenceCount() != 1) continue;
    for (Node* child : node->getChildren()) retired_.push_back(RefPtr<Node>(child));
    // The queue already holds its own references, so the children outlive their removal here; the
    // node itself is freed when `node` goes out of scope.
    node->removeAllChildren(false);
  }
}

void Director::end() {
  retired_.clear();
  next_.reset();
  RefPtr<Scene> old = running_;
  // The running scene is unset before its exit callbacks, while `old` keeps it alive until cleanup
  // has returned.
  running_.reset();
  if (old) {
    old->onExit();
    old->cleanup();
  }
}

// ---- time ---------------------------------------------------------------------------------

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }
void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }

Scheduler& Director::getScheduler() { return *scheduler_; }
ActionManager& Director::getActionManager() { return *actions_; }

void Director::tick(float dt) {
  // A tick made from inside a frame is ignored, as the queues being run must not be entered twice.
  // While animation is stopped, posted work and input simply stay queued.
  if (!animating_ || inFrame_) return;
  if (!(dt > 0.f)) dt = 0.f;  // also catches NaN
  inFrame_ = true;
  drainPostedWork();
  drainInput();
  // Pausing holds back only timers and actions; input, posted work, drawing and scene swaps carry
  // on.
  if (!paused_) {
    scheduler_->update(dt);
    actions_->update(dt);
  }
  if (renderer_) {  // with no scene yet, the frame is cleared all the same
    renderer_->beginFrame(Color3B::black());
    if (running_) running_->visit(*renderer_, AffineTransform::identity(), 255, Color3B::white());
    renderer_->endFrame();
  }
  // Comes before the swap, so a scene retired in this frame is first taken apart in the next.
  releaseRetiredNodes(kRetiredNodesPerFrame);
  swapScenesIfNeeded();
  inFrame_ = false;
  ++frames_;
  ReleasePool::instance().drain();
}

// ---- input --------------------------------------------------------------------------------

void Director::queueInput(int kind, int id, Vec2 point) {
  std::lock_guard<std::mutex> lock(inputMutex_);
  input_.push_back(InputEvent{kind, id, point});
}

void Director::queueTouchBegan(int id, Vec2 p) { queueInput(kBegan, id, p); }
void Director::queueTouchMoved(int id, Vec2 p) { queueInput(kMoved, id, p); }
void Director::queueTouchEnded(int id, Vec2 p) { queueInput(kEnded, id, p); }
void Director::queueTouchCancelled(int id, Vec2 p) { queueInput(kCancelled, id, p); }
void Director::queueBackKey() { queueInput(kBack, 0, Vec2()); }

void Director::drainInput() {
  {
    std::lock_guard<std::mutex> lock(inputMutex_);
    if (input_.empty()) return;
    // Swapping under the lock lets the handlers run without it: they may queue more input, which
    // waits for the next drain.
    inputRunning_.swap(input_);
  }
  TouchDispatcher& touches = TouchDispatcher::instance();
  for (const InputEvent& e : inputRunning_) {
    if (inputObserver_) inputObserver_(static_cast<InputKind>(e.kind), e.id, e.point);
    switch (e.kind) {
      case kBegan: touches.touchBegan(e.id, e.point); break;
      case kMoved: touches.touchMoved(e.id, e.point); break;
      case kEnded: touches.touchEnded(e.id, e.point); break;
      case kCancelled: touches.touchCancelled(e.id, e.point); break;
      case kBack: touches.backKey(); break;
    }
  }
  inputRunning_.clear();
}

// ---- cross-thread work --------------------------------------------------------------------

void Director::runOnEngineThread(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Director::drainPostedWork() {
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    if (posted_.empty()) return;
    // The functions run after the lock is released, so one that calls runOnEngineThread does not
    // deadlock on this mutex.
    postedRunning_.swap(posted_);
  }
  // Work posted by this work runs in the next frame.
  for (auto& fn : postedRunning_) fn();
  postedRunning_.clear();
}

// ---- reset --------------------------------------------------------------------------------

void Director::reset() {
  end();
  TouchDispatcher::instance().removeAllDelegates();
  NotificationCenter::instance().clear();
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.clear();
  }
  {
    std::lock_guard<std::mutex> lock(inputMutex_);
    input_.clear();
  }
  inputObserver_ = nullptr;
  // Drained while the old scheduler and the actions are still in place, so destructors run from
  // here can still reach them.
  ReleasePool::instance().drain();
  actions_->removeAllActions();
  // Replacing the scheduler drops its timers, and a reference obtained from getScheduler before
  // the reset is dangling afterwards. The action manager is emptied but stays the same object.
  scheduler_ = std::make_unique<Scheduler>();
  view_.reset();
  renderer_ = nullptr;
  animationInterval_ = 1.0 / 60.0;
  paused_ = false;
  animating_ = true;
  displayStats_ = false;
  inFrame_ = false;
  frames_ = 0;
}

}  // namespace engine
