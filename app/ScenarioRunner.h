#pragma once
// Plays a scenario's events into the running game, one frame at a time, and writes the report:
// one JSON line after each event (once the frame that handled it has run) and one at the end.

#include <ostream>
#include <string>
#include <vector>

#include "session/Scenario.h"

class ScenarioRunner {
 public:
  /// `report` may be null (no report). Both must outlive the runner.
  ScenarioRunner(const Scenario& scenario, std::ostream* report);

  /// The run's frame hook: fires the events due before frame `frame`; false once the scenario
  /// has ended.
  bool beforeFrame(int frame);
  /// The end snapshot, after `frames` frames.
  void finish(int frames);
  /// Frames (numbers of the frames that handled them) of the rewards the scenario fired.
  const std::vector<int>& rewardFrames() const { return rewardFrames_; }
  const std::vector<int>& rewardAmounts() const { return rewardAmounts_; }

 private:
  /// Fires event `next_` before frame `frame`; false when it holds the run (a settle not done).
  bool fire(int frame);
  void snapshot(const char* label, int eventIndex, int frame, int settled);

  const Scenario& scenario_;
  std::ostream* report_;
  size_t next_ = 0;
  /// The frame from which the next event's `after` counts.
  int readyFrame_ = 0;
  /// Events fired before the frame that is running now; their snapshots follow it.
  std::vector<size_t> owed_;
  bool settling_ = false;
  int settleStart_ = 0;
  bool ended_ = false;
  std::vector<int> rewardFrames_;
  std::vector<int> rewardAmounts_;
};
