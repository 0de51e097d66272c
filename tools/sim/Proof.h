#pragma once
// A level's proof: a recorded match that wins it with three stars, with the trace of what the
// match showed while it was played. Replaying the recording frame for frame must show the same
// trace; the first point where it does not names the frame at which the rules or the content
// changed what the recording does.

#include <string>
#include <vector>

#include "session/Scenario.h"

/// What a match shows at the start of one frame; a trace keeps a point whenever it changes.
struct TracePoint {
  int frame = 0;
  int score = 0;
  int shotsLeft = 0;
  /// The goal counter as shown.
  int goal = 0;
  /// Bubbles on the grid.
  int cells = 0;
  int stars = 0;
  bool sameStateAs(const TracePoint& o) const {
    return score == o.score && shotsLeft == o.shotsLeft && goal == o.goal && cells == o.cells &&
           stars == o.stars;
  }
};

/// Appends a point for the running match when its state differs from the last one kept.
class MatchTracer {
 public:
  void observe(int frame);
  const std::vector<TracePoint>& points() const { return points_; }

 private:
  std::vector<TracePoint> points_;
};

struct ProofResult {
  bool won = false;
  int stars = 0;
  int score = 0;
};

struct Proof {
  int level = 0;
  long seed = 0;
  ProofResult result;
  std::vector<TracePoint> trace;
  Scenario scenario;
};

/// The proof as JSON text, and back; false with a one-line `error` for a text that is not one.
std::string writeProof(const Proof& proof);
bool parseProof(const std::string& text, Proof& out, std::string& error);

/// Replays the proof's recording on the content in `contentDirs`; `trace` and `result` are
/// what the replay showed.
void replayProof(const Proof& proof, const std::vector<std::string>& contentDirs,
                 std::vector<TracePoint>& trace, ProofResult& result);

/// Where a replay departs from its proof: "" when it does not, else one line naming the first
/// frame that differs and what differs there, or the result that changed.
std::string proofDifference(const Proof& proof, const std::vector<TracePoint>& trace,
                            const ProofResult& result);
