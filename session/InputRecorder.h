#pragma once
// Records every input the game handles, with the number of the frame that handled it, as
// scenario events (a recording is replayed as a scenario).

#include <vector>

#include "Scenario.h"
#include "session/FrameHooks.h"

class InputRecorder {
 public:
  ~InputRecorder() { stop(); }
  /// Starts observing the director's input.
  void start();
  void stop();
  /// The number of the frame about to run.
  void setFrame(int frame) { frame_ = frame; }
  /// Adds the hook that tells the recorder each frame's number.
  void addTo(session::FrameHooks& hooks);
  const std::vector<ScenarioEvent>& events() const { return events_; }
  /// Merges reward events (frames and amounts) into `events`, keeping frame order.
  static void addRewards(const std::vector<int>& frames, const std::vector<int>& amounts,
                         std::vector<ScenarioEvent>& events);

 private:
  bool started_ = false;
  int frame_ = 0;
  std::vector<ScenarioEvent> events_;
};
