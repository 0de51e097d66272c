/*
 * Plays a scenario's events into the running game frame by frame and reports the game state as
 * lines of JSON. beforeFrame goes through the due events in order. Inputs are queued at once but
 * reported a frame later, through owed_, when the game has had a frame to handle them; settle and
 * snapshot events report on the spot. finish adds the closing line.
 */
#include "ScenarioRunner.h"

#include "Classes/OpJni.h"
#include "MatchSnapshot.h"
#include "engine/core/Director.h"

ScenarioRunner::ScenarioRunner(const Scenario& scenario, std::ostream* report)
    : scenario_(scenario), report_(report) {}

bool ScenarioRunner::beforeFrame(int frame) {
  if (ended_) return false;
  for (size_t index : owed_) {
    snapshot(scenarioEventName(scenario_.events[index].type), int(index), frame, -1);
  }
  owed_.clear();
  while (next_ < scenario_.events.size()) {
    const ScenarioEvent& e = scenario_.events[next_];
    if (!settling_) {
      // A frame of 0 or more is absolute; otherwise the event counts from the one before it:
      // readyFrame_ 240 and after 30 make it due at 270.
      int due = e.frame >= 0 ? e.frame : readyFrame_ + e.after;
      if (due > frame) return true;
    }
    if (!fire(frame)) return true;
    if (ended_) return false;
  }
  if (owed_.empty()) {
    ended_ = true;
    return false;
  }
  return true;  // one more frame, to handle the last inputs
}

bool ScenarioRunner::fire(int frame) {
  const ScenarioEvent& e = scenario_.events[next_];
  engine::Director& d = engine::Director::instance();
  switch (e.type) {
    case ScenarioEventType::Down: d.queueTouchBegan(e.id, e.point); break;
    case ScenarioEventType::Move: d.queueTouchMoved(e.id, e.point); break;
    case ScenarioEventType::Up: d.queueTouchEnded(e.id, e.point); break;
    case ScenarioEventType::Cancel: d.queueTouchCancelled(e.id, e.point); break;
    case ScenarioEventType::Back: d.queueBackKey(); break;
    case ScenarioEventType::Reward:
      // The host's call after a watched video; the game takes it at the start of this frame.
      Java_com_vantrelle_MainActivity_coinsReward(nullptr, nullptr, e.amount);
      rewardFrames_.push_back(frame);
      rewardAmounts_.push_back(e.amount);
      break;
    case ScenarioEventType::Settle: {
      if (!settling_) {
        settling_ = true;
        settleStart_ = frame;
      }
      bool settled = gameIsSettled();
      // Started at frame 100 with a limit of 60, an unsettled game is checked again up to frame
      // 159 and reported as not settled at 160. Until then next_ stays here and holds back the
      // later events.
      if (!settled && frame - settleStart_ < e.limit) return false;
      settling_ = false;
      snapshot("settle", int(next_), frame, settled ? 1 : 0);
      readyFrame_ = frame;
      ++next_;
      return true;
    }
    case ScenarioEventType::Snapshot:
      snapshot("snapshot", int(next_), frame, -1);
      readyFrame_ = frame;
      ++next_;
      return true;
    case ScenarioEventType::End:
      ended_ = true;
      ++next_;
      return true;
  }
  // Only inputs get here. If an input and then a snapshot event fall on frame 5, the snapshot's
  // line comes first and the input's at frame 6; "index" ties each line to its event.
  owed_.push_back(next_);
  readyFrame_ = frame;
  ++next_;
  return true;
}

void ScenarioRunner::finish(int frames) { snapshot("end", -1, frames, gameIsSettled() ? 1 : 0); }

void ScenarioRunner::snapshot(const char* label, int eventIndex, int frame, int settled) {
  if (!report_) return;
  rapidjson::StringBuffer buffer;
  SnapshotWriter w(buffer);
  w.StartObject();
  w.Key("event");
  w.String(label);
  if (eventIndex >= 0) {
    w.Key("index");
    w.Int(eventIndex);
  }
  w.Key("frame");
  w.Int(frame);
  // -1 means that settling was not checked, and the member is left out.
  if (settled >= 0) {
    w.Key("settled");
    w.Bool(settled == 1);
  }
  writeGameState(w);
  w.EndObject();
  *report_ << buffer.GetString() << '\n';
  report_->flush();
}
