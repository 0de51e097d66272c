/*
 * Plays timelines from layout data by running a UiTimelineAction on the root of a widget tree and
 * keeping a reference to it in running_. The action looks up its widgets once, at creation; its
 * steps then sample the tracks and write the values to those widgets. The player finds a run again
 * by file and action name, and drops finished entries when an action is started or stopped.
 */
#include "engine/ui/UiActionPlayer.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/services/Log.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LayoutRegistry.h"
#include "engine/ui/Widget.h"

namespace engine {

/// Applies the tracks of one UI action to the widgets of a tree as time passes.
class UiTimelineAction : public Action {
 public:
  static UiTimelineAction* create(const UiActionData& data, Widget* root,
                                  std::function<void()> onEnd) {
    UiTimelineAction* a = static_cast<UiTimelineAction*>((new UiTimelineAction())->autorelease());
    a->data_ = data;
    a->onEnd_ = std::move(onEnd);
    for (const UiTrack& t : data.tracks) {
      Widget* w = root->findWidget(t.widget);  // a missing widget is reported and skipped
      a->widgets_.push_back(w);
    }
    return a;
  }

  void startWithTarget(Node* target) override {
    Action::startWithTarget(target);
    elapsed_ = 0.f;
    done_ = false;
    apply(0.f);
  }

  void step(float dt) override {
    if (done_) return;
    elapsed_ += dt;
    float d = data_.duration;
    // Time wraps by subtraction, so the overshoot carries over: with d = 2, an elapsed 2.5 samples
    // at 0.5. Without the d > 0 test a zero length would subtract forever; such an action falls
    // through and ends on its first step.
    if (data_.loop && d > 0.f) {
      while (elapsed_ >= d) elapsed_ -= d;
      apply(elapsed_);
      return;
    }
    // Frame times add up in floating point: a hair short of the end counts as the end.
    if (elapsed_ < d - 1e-4f) {
      apply(elapsed_);
      return;
    }
    // Samples at exactly d, so a late frame still lands on the final values: 1.02 elapsed of 1
    // samples at 1.
    apply(d);
    done_ = true;
    if (onEnd_) {
      // done_ is set and the call-back moved to a local before it runs, because it may start the
      // same action again, which drops this one from running_. Nothing of this object is used
      // after cb().
      std::function<void()> cb = std::move(onEnd_);
      onEnd_ = nullptr;
      cb();
    }
  }

  bool isDone() const override { return done_; }
  /// Ended or stopped: the widgets are let go at once, not when the player next looks.
  void stop() override {
    widgets_.clear();
    onEnd_ = nullptr;
    done_ = true;
    Action::stop();
  }
  /// Stopped from outside: the end call-back is dropped.
  void cancel() {
    onEnd_ = nullptr;
    done_ = true;
  }
  // The copy drives the same widgets from time 0 but carries no end call-back.
  Action* clone() const override {
    UiTimelineAction* a = static_cast<UiTimelineAction*>((new UiTimelineAction())->autorelease());
    a->data_ = data_;
    a->widgets_ = widgets_;
    return a;
  }

 private:
  void apply(float time) {
    for (size_t i = 0; i < data_.tracks.size() && i < widgets_.size(); ++i) {
      Widget* w = widgets_[i].get();
      if (!w) continue;
      const UiTrack& t = data_.tracks[i];
      Vec2 v;
      float f = 0.f;
      bool b = true;
      // A sample() that returns false leaves that property of the widget as it is.
      if (t.position.sample(time, v, false)) w->setPosition(v);
      if (t.scale.sample(time, v, false)) {
        w->setScaleX(v.x);
        w->setScaleY(v.y);
      }
      if (t.rotation.sample(time, f, false)) w->setRotation(f);
      // Clamped, then rounded by adding a half before the cast cuts the fraction: 127.6 becomes
      // 128, and 300 becomes 255.
      if (t.opacity.sample(time, f, false))
        w->setOpacity(uint8_t(std::clamp(f, 0.f, 255.f) + 0.5f));
      if (t.visible.sample(time, b, false)) w->setVisible(b);
    }
  }

  UiActionData data_;
  std::vector<RefPtr<Widget>> widgets_;  // parallel to the tracks; null for a missing widget
  std::function<void()> onEnd_;
  float elapsed_ = 0.f;
  bool done_ = false;
};

UiActionPlayer& UiActionPlayer::instance() {
  static UiActionPlayer player;
  return player;
}

void UiActionPlayer::forgetFinished() {
  running_.erase(
      std::remove_if(running_.begin(), running_.end(),
                     [](const Running& r) { return r.action->isDone() || !r.action->getTarget(); }),
      running_.end());
}

bool UiActionPlayer::playAction(const std::string& file, const std::string& name,
                                std::function<void()> onEnd) {
  Widget* root = LayoutRegistry::instance().latestRoot(file);
  if (!root) {
    reportContentMiss("ui action", file + "/" + name);
    return false;
  }
  return playAction(root, name, std::move(onEnd));
}

bool UiActionPlayer::playAction(Widget* root, const std::string& name,
                                std::function<void()> onEnd) {
  const std::string file = root ? root->getLayoutFile() : std::string();
  return playAction(root, file, name, std::move(onEnd));
}

bool UiActionPlayer::playAction(Widget* root, const std::string& file, const std::string& name,
                                std::function<void()> onEnd) {
  const LayoutData* layout = file.empty() ? nullptr : LayoutReader::instance().layoutData(file);
  const UiActionData* data = layout ? layout->findAction(name) : nullptr;
  if (!data || !root) {
    reportContentMiss("ui action", file + "/" + name);
    return false;
  }
  // The look-up came first, so a failed request leaves a running action alone. Runs are keyed by
  // file and name, not by tree: this also stops the same action on another tree.
  stopAction(file, name);
  forgetFinished();
  UiTimelineAction* action = UiTimelineAction::create(*data, root, std::move(onEnd));
  running_.push_back({action, file, name});
  root->runAction(action);
  return true;
}

void UiActionPlayer::stopAction(const std::string& file, const std::string& name) {
  for (Running& r : running_) {
    if (r.file != file || r.name != name) continue;
    // cancel() marks the action done even when it has no target, so forgetFinished() below removes
    // it either way.
    r.action->cancel();
    if (Node* target = r.action->getTarget()) target->stopAction(r.action.get());
  }
  forgetFinished();
}

bool UiActionPlayer::isPlaying(const std::string& file, const std::string& name) const {
  for (const Running& r : running_)
    if (r.file == file && r.name == name && !r.action->isDone() && r.action->getTarget())
      return true;
  return false;
}

}  // namespace engine
