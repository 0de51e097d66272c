#pragma once
// The expert player's look ahead. A match is deterministic for its seed and its inputs, so a
// move can be tried for real instead of guessed: the process forks, the child plays the move
// through the same touches a player makes and reports what the match looks like once the shot
// has come to rest, and the parent, untouched, plays the move whose report was best. The
// children are run one after another, so a search never occupies more than one core.

#include <sys/types.h>

#include <vector>

class GameBubbleLayer;
class atlasMapLayer;

/// One move of the expert: an aim, after a tap on the launcher when `swap` is set.
struct ExpertMove {
  bool swap = false;
  float angle = 0.f;
};

/// How the match stands, read from the grid and the goal counters.
struct MatchStanding {
  /// Goal items taken: removals that counted, or for a tile goal the tiles with no bubble on.
  int progress = 0;
  int goal = 0;
  /// Bubbles on the grid.
  int cells = 0;
  /// A goal of one colour whose colour is on neither the field nor the launcher while the goal
  /// is still open: the launcher only deals colours that hang low on the field, so the goal
  /// can no longer be met.
  bool goalColourGone = false;
};

MatchStanding standingOf(const atlasMapLayer& field, const GameBubbleLayer& hud);

/// True while the last shot is still flying or its effects still run: a shot in the air,
/// removal animations, a launcher or a scroll in motion. Bubbles falling into the jars do not
/// count; the grid is final without them.
bool shotStillWorking(const atlasMapLayer& field);

/// True while bubbles cut off by the last shot are still falling above the launcher: a shot
/// fired now may meet one of them and settle where it met it.
bool fallersInTheWay(const atlasMapLayer& field);

/// How many aims a search tries: for the bubble in hand, and for the next one behind a swap.
struct ExpertBreadth {
  size_t shotAims = 16;
  size_t swapAims = 8;
};

/// The moves worth trying: the planner's best aims for the shot in the launcher and, when
/// `swapAllowed` and the next bubble is of another sort, for the next bubble.
std::vector<ExpertMove> expertCandidates(const atlasMapLayer& field, const GameBubbleLayer& hud,
                                         bool swapAllowed, const ExpertBreadth& breadth);

/// The value of a lost match (and of a probe that could not be run); every lost position is
/// worth less than half of it.
constexpr double kLostPosition = -1e6;
/// Every won position is worth at least this much.
constexpr double kWonPosition = 1e6;

/// What the expert thinks of the match at rest after a move, given how it stood before: the
/// goal above all (and for a "pop N" goal, its colour still on the field: bubbles cut off
/// fall into the jars uncounted), then the field cleared, then what the next shot could do with
/// either bubble in the launcher. A won match is worth more the more shots it leaves (they
/// become bonus points), a trapped goal or a lost match the least.
double positionValue(const atlasMapLayer& field, const GameBubbleLayer& hud,
                     const MatchStanding& before, bool won);

/// A probe in a forked child. start() forks: it returns true in the child (which then plays
/// the move and must end with report()), false in the parent, which collects the child's value.
class ForkedProbe {
 public:
  /// False in the parent also when the fork failed (the probe's value is then the lowest).
  static bool start(ForkedProbe& probe);
  /// In the child: hands the value to the parent and ends the process.
  [[noreturn]] static void report(double value);
  /// In the parent: waits for the child and returns its value.
  double collect();
  /// True in a child: the process is itself a probe.
  static bool inChild();

 private:
  int readFd_ = -1;
  pid_t pid_ = -1;
};
