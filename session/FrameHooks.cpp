/*
 * Keeps two ordered lists of call-backs and folds each non-empty one into a single call-back of
 * the engine's run options.
 */
#include "session/FrameHooks.h"

namespace session {

void FrameHooks::beforeEachFrame(BeforeFrame hook) { before_.push_back(std::move(hook)); }

void FrameHooks::afterRun(AfterRun hook) { after_.push_back(std::move(hook)); }

void FrameHooks::add(const FrameHooks& later) {
  before_.insert(before_.end(), later.before_.begin(), later.before_.end());
  after_.insert(after_.end(), later.after_.begin(), later.after_.end());
}

void FrameHooks::installIn(engine::RunOptions& options) const {
  options.beforeFrame = nullptr;
  options.afterFrames = nullptr;
  if (!before_.empty()) {
    // Captures the chain, not a copy: a hook added later to a list that was not empty here is
    // called too.
    options.beforeFrame = [this](int frame) {
      for (const BeforeFrame& hook : before_) {
        if (!hook(frame)) return false;
      }
      return true;
    };
  }
  if (!after_.empty()) {
    options.afterFrames = [this](int frames) {
      for (const AfterRun& hook : after_) hook(frames);
    };
  }
}

}  // namespace session
