#pragma once
// How hard a level is for the autoplay bot: K seeded games of `bubblejar-sim`, each in its own
// process (the game keeps its state in process-wide objects, so one process plays one match
// at a time), started by worker threads so that the editor's frames never wait for them; and
// the same figures of the other levels from the last level report (docs/levels.md).

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace leveledit {

/// One game as bubblejar-sim --per-game reports it.
struct GameOutcome {
  long seed = 0;
  bool ended = false;
  bool won = false;
  int stars = 0;
  int shotsLeft = 0;  ///< when the goal was reached; 0 for a loss
};

/// Reads one line of bubblejar-sim --per-game; false for any other line.
bool parseGameLine(const std::string& line, GameOutcome& out);

struct EstimateFigures {
  int games = 0;
  int wins = 0;
  double winRate = 0;        ///< share of games won
  double meanStars = 0;      ///< over all games (a loss has 0)
  double threeStarShare = 0; ///< share of games won with three stars
  double meanShotsLeft = 0;  ///< over the won games
  /// Won games by shots left: shotsLeftCounts[n] games ended their goal with n shots in hand.
  std::vector<int> shotsLeftCounts;
};

EstimateFigures summarise(const std::vector<GameOutcome>& games);

/// The casual model's figures of every level in the report's table ("| level | ... | casual:
/// games | win rate | mean stars | 3 stars of wins | shots left | ... | expert: games | ..."),
/// by level; no histogram.
std::map<int, EstimateFigures> readLevelReport(const std::string& markdown);

/// K games of one level, played while the caller goes on.
class EstimateRun {
 public:
  struct Plan {
    std::string simProgram;                ///< path of bubblejar-sim
    std::vector<std::string> contentDirs;  ///< searched in order (the edited level first)
    int level = 1;
    int games = 30;
    long firstSeed = 1;  ///< game i plays seed firstSeed + i
    int threads = 0;     ///< 0: one per core but one, at most 8
  };

  /// Starts the workers at once.
  explicit EstimateRun(Plan plan);
  /// Cancels what still runs and waits for the workers.
  ~EstimateRun();
  EstimateRun(const EstimateRun&) = delete;
  EstimateRun& operator=(const EstimateRun&) = delete;

  int games() const { return plan_.games; }
  /// Games finished so far (a game whose process failed counts, without an outcome).
  int done() const { return done_.load(); }
  bool finished() const { return done_.load() >= plan_.games || (cancelled_ && running_ == 0); }
  bool cancelled() const { return cancelled_.load(); }
  /// Stops the games that run (their processes are ended) and starts no more.
  void cancel();
  std::vector<GameOutcome> outcomes() const;
  /// Games whose process ended without a result.
  int failures() const { return failures_.load(); }

 private:
  void work(int slot);
  bool playOne(int slot, long seed, GameOutcome& out);

  Plan plan_;
  std::atomic<int> next_{0}, done_{0}, failures_{0}, running_{0};
  std::atomic<bool> cancelled_{false};
  mutable std::mutex mutex_;
  std::vector<GameOutcome> outcomes_;
  std::vector<int> pids_;  // per worker: the process it waits for, 0 for none
  std::vector<std::thread> workers_;
};

}  // namespace leveledit
