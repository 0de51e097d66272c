/*
 * Turns the director's input call-backs into scenario events stamped with the current frame
 * number. The hook from addTo sets that number before each frame, and the observer set by start
 * appends events until stop removes it. addRewards merges separately kept rewards into such a
 * list.
 */
#include "InputRecorder.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace {
ScenarioEventType eventTypeOf(engine::Director::InputKind kind) {
  switch (kind) {
    case engine::Director::InputKind::Began: return ScenarioEventType::Down;
    case engine::Director::InputKind::Moved: return ScenarioEventType::Move;
    case engine::Director::InputKind::Ended: return ScenarioEventType::Up;
    case engine::Director::InputKind::Cancelled: return ScenarioEventType::Cancel;
    case engine::Director::InputKind::Back: break;
  }
  return ScenarioEventType::Back;
}
}  // namespace

void InputRecorder::start() {
  started_ = true;
  // The observer holds this, so it must not outlive the recorder; the destructor calls stop for
  // that reason.
  engine::Director::instance().setInputObserver(
      [this](engine::Director::InputKind kind, int id, engine::Vec2 point) {
        ScenarioEvent e;
        e.type = eventTypeOf(kind);
        e.frame = frame_;
        e.id = id;
        e.point = point;
        events_.push_back(e);
      });
}

void InputRecorder::stop() {
  // A recorder that was not started leaves the director's observer alone.
  if (!started_) return;
  started_ = false;
  engine::Director::instance().setInputObserver(nullptr);
}

void InputRecorder::addRewards(const std::vector<int>& frames, const std::vector<int>& amounts,
                               std::vector<ScenarioEvent>& events) {
  // The shorter list sets the count: three frames with two amounts give two rewards.
  for (size_t i = 0; i < frames.size() && i < amounts.size(); ++i) {
    ScenarioEvent e;
    e.type = ScenarioEventType::Reward;
    e.frame = frames[i];
    e.amount = amounts[i];
    events.push_back(e);
  }
  // Inputs of one frame keep their order; a reward goes after them (the game sees posted work
  // before input, whichever comes first in the file).
  std::stable_sort(events.begin(), events.end(),
                   [](const ScenarioEvent& a, const ScenarioEvent& b) { return a.frame < b.frame; });
}

void InputRecorder::addTo(session::FrameHooks& hooks) {
  hooks.beforeEachFrame([this](int frame) {
    setFrame(frame);
    return true;
  });
}
