// bubblejar-sim: the autoplay bot plays levels headless and reports, per level, the win rate,
// mean stars, mean score, mean shots left at the win and mean frames per match. With --jobs
// the matches are shared out over worker processes; each match still runs alone in one
// process, so the results equal those of a run without --jobs.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/UiConfig.h"
#include "SimMatch.h"

namespace {

// Goes to stdout for --help and to stderr after a bad option. The defaults quoted here are set in
// Plan and main, so a change there must be repeated here.
const char* kUsage =
    "usage: bubblejar-sim [--level N | --levels A-B] [--games K] [--seed S] [--content DIR]\n"
    "                     [--frame-limit F] [--record-dir DIR] [--json | --per-game]\n"
    "                     [--jobs J] [--stop-at-goal] [--model casual|expert]\n"
    "                     [--boosters yes|no] [--proof-dir DIR]\n"
    "  --level N        play level N (default 1)\n"
    "  --levels A-B     play levels A to B\n"
    "  --games K        matches per level (default 10)\n"
    "  --seed S         seed of the first match; match i plays with S + i (default 1)\n"
    "  --content DIR    content folder (default: the build's); repeated, the folders are\n"
    "                   searched in the order given (a folder of changed files first)\n"
    "  --frame-limit F  give a match up after F frames\n"
    "  --record-dir DIR write each match's inputs as a replayable scenario into DIR\n"
    "  --json           one JSON line per level instead of the table\n"
    "  --per-game       one JSON line per match instead (level, seed and outcome)\n"
    "  --jobs J         play the matches in J worker processes (default 1)\n"
    "  --stop-at-goal   end a match when its goal is reached (no finale: shots left are\n"
    "                   counted, stars and score are not final)\n"
    "  --model M        the player: casual (greedy, the default) or expert (tries its best\n"
    "                   moves in forked copies of the match and plays the best)\n"
    "  --boosters no    the bot never taps a booster slot (plain shots only; default yes)\n"
    "  --proof-dir DIR  for each level, play the expert from seed S on, up to K games, until a\n"
    "                   match wins with three stars; write it as DIR/level_N.json (a level's\n"
    "                   proof, replayed by the proofs test). Exit status 1 when a level has\n"
    "                   none\n";

// Accepts text only if strtol consumes all of it: "12" passes, while "12x" leaves `end` on the x
// and an empty string fails the first test. `value` is overwritten even on failure, so callers
// must look at the result before using it.
bool number(const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return *text && end && *end == 0;
}

// The command line as parsed, read by both the statistics path and the proof path. Levels `first`
// to `last` are inclusive, and main rejects a range or count that would make the plan empty.
struct Plan {
  long first = 1, last = 1, games = 10, seed = 1, frameLimit = AutoplayBot::kDefaultFrameLimit;
  bool stopAtGoal = false;
  PlayerModel model = PlayerModel::Casual;
  bool boosters = true;
  std::vector<std::string> content;  // empty: the build's
  std::string recordDir, proofDir;
  // For levels 3 to 5 with 10 games each this is (5 - 3 + 1) * 10 = 30; match indexes run from 0
  // to one less.
  long matches() const { return (last - first + 1) * games; }
};

// One match's result; it travels from a worker as a line of plain numbers.
struct GameResult {
  long level = 0, seed = 0;
  // Flags are kept as 0 or 1 so that they print as plain numbers and can be added straight into
  // the level totals.
  int ended = 0, won = 0, stars = 0, score = 0, shotsLeft = 0, frames = 0, shots = 0;
  int shotsToGoal = 0, collapse = 0, trap = 0;
  double bestShare = 0;
};

// Field order must match fromLine exactly, since the line carries no names. The closing newline is
// what drain splits on.
std::string toLine(const GameResult& r) {
  char line[256];
  std::snprintf(line, sizeof line, "%ld %ld %d %d %d %d %d %d %d %d %d %d %.4f\n", r.level,
                r.seed, r.ended, r.won, r.stars, r.score, r.shotsLeft, r.frames, r.shots,
                r.shotsToGoal, r.collapse, r.trap, r.bestShare);
  return line;
}

// Thirteen is the number of fields; a line cut short converts fewer and is refused. A new field
// needs a change in both formats, both argument lists and this count.
bool fromLine(const std::string& line, GameResult& r) {
  return std::sscanf(line.c_str(), "%ld %ld %d %d %d %d %d %d %d %d %d %d %lf", &r.level,
                     &r.seed, &r.ended, &r.won, &r.stars, &r.score, &r.shotsLeft, &r.frames,
                     &r.shots, &r.shotsToGoal, &r.collapse, &r.trap, &r.bestShare) == 13;
}

// Match `index` of the plan: levels in order, `games` seeds each.
GameResult playOne(const Plan& plan, long index) {
  SimMatchOptions sim;
  sim.contentDirs = plan.content;
  if (sim.contentDirs.empty()) sim.contentDirs = {BJ_DEFAULT_CONTENT_DIR};
  // With first = 5, games = 10 and seed = 1, index 23 gives level 5 + 23 / 10 = 7 and seed 1 + 23
  // % 10 = 4. playInWorkers inverts this mapping, so the two must change together.
  sim.level = int(plan.first + index / plan.games);
  sim.seed = plan.seed + index % plan.games;
  sim.frameLimit = int(plan.frameLimit);
  sim.stopAtGoal = plan.stopAtGoal;
  sim.model = plan.model;
  sim.boosters = plan.boosters;
  if (!plan.recordDir.empty()) {
    sim.recordPath = plan.recordDir + "/level" + std::to_string(sim.level) + "-seed" +
                     std::to_string(sim.seed) + ".json";
  }
  MatchOutcome m = playSimMatch(sim);
  GameResult r;
  r.level = sim.level;
  r.seed = sim.seed;
  r.ended = m.ended ? 1 : 0;
  r.won = m.won ? 1 : 0;
  r.stars = m.stars;
  r.score = m.score;
  r.shotsLeft = m.shotsLeft;
  r.frames = m.frames;
  r.shots = m.shots;
  r.shotsToGoal = m.shotsToGoal;
  r.collapse = m.earlyCollapse ? 1 : 0;
  r.trap = m.goalColourTrap ? 1 : 0;
  r.bestShare = m.bestShotShare;
  return r;
}

// Reads whole lines from `fd` into `results`; false at the end of the stream.
bool drain(int fd, std::string& pending, std::vector<GameResult>& results) {
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  // A read error is treated like the end of the stream, so the caller closes the pipe in both
  // cases.
  if (n <= 0) return false;
  pending.append(buf, size_t(n));
  // A read can stop in the middle of a line. Complete lines are taken off the front, and the
  // unfinished rest stays in `pending` until the next read supplies its end.
  for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
    GameResult r;
    if (fromLine(pending.substr(0, nl), r)) results.push_back(r);
  }
  return true;
}

// Child k plays the matches k, k + jobs, k + 2 jobs, ... and writes a line per match into its
// pipe. A child that dies loses only its own matches, which are then reported missing.
std::vector<GameResult> playInWorkers(const Plan& plan, int jobs) {
  std::vector<int> fds;
  std::vector<pid_t> pids;
  for (int k = 0; k < jobs; ++k) {
    int p[2];
    if (pipe(p) != 0) break;
    // Text still in the stdio buffers would be copied into the child by fork and could then be
    // printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      close(p[0]);
      // With 3 jobs, child 1 plays matches 1, 4, 7 and so on. The stride shares each level among
      // the workers instead of giving whole levels to one.
      for (long i = k; i < plan.matches(); i += jobs) {
        const std::string line = toLine(playOne(plan, i));
        if (write(p[1], line.data(), line.size()) != ssize_t(line.size())) _exit(3);
      }
      // _exit leaves without running the parent's exit handlers or flushing the stdio buffers
      // copied by fork.
      _exit(0);
    }
    // The parent must give up its write end, or the pipe would never report end of file after the
    // child has gone.
    close(p[1]);
    // A failed fork, like a failed pipe above, stops the creation of workers but keeps those
    // already running; the matches of the others show up as missing at the end.
    if (pid < 0) {
      close(p[0]);
      break;
    }
    fds.push_back(p[0]);
    pids.push_back(pid);
  }
  std::vector<GameResult> results;
  // One buffer per worker, because halves of lines from different pipes must not be joined.
  std::vector<std::string> pending(fds.size());
  std::vector<bool> open(fds.size(), true);
  for (size_t left = fds.size(); left > 0;) {
    std::vector<pollfd> polls;
    // Closed pipes are left out of `polls`, so its positions drift from the worker numbers;
    // `which` maps them back.
    std::vector<size_t> which;
    for (size_t k = 0; k < fds.size(); ++k) {
      if (!open[k]) continue;
      polls.push_back(pollfd{fds[k], POLLIN, 0});
      which.push_back(k);
    }
    if (poll(polls.data(), polls.size(), -1) < 0) break;
    for (size_t j = 0; j < polls.size(); ++j) {
      // A finished child may show up only as a hang-up without readable data. drain then reads the
      // end of the stream, which is what closes the pipe and lets the loop finish.
      if (!(polls[j].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const size_t k = which[j];
      // One read per ready pipe and pass is enough: poll reports the pipe again while data remains
      // in it.
      if (!drain(fds[k], pending[k], results)) {
        close(fds[k]);
        open[k] = false;
        --left;
      }
    }
  }
  // Waiting comes after the reading, since a child blocked on a full pipe could not exit while the
  // parent waited for it.
  for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  // Back into plan order, so that the output does not depend on which worker was first.
  std::vector<GameResult> ordered(size_t(plan.matches()));
  // Tells a slot that was filled from one that merely holds default zeros.
  std::vector<bool> seen(ordered.size(), false);
  for (const GameResult& r : results) {
    // The inverse of the mapping in playOne: level 7, seed 4 with first = 5, seed = 1 and 10 games
    // gives 2 * 10 + 3 = 23.
    const long index = (r.level - plan.first) * plan.games + (r.seed - plan.seed);
    if (index < 0 || index >= plan.matches()) continue;
    ordered[size_t(index)] = r;
    seen[size_t(index)] = true;
  }
  std::vector<GameResult> out;
  for (size_t i = 0; i < ordered.size(); ++i)
    if (seen[i]) out.push_back(ordered[i]);
  if (long(out.size()) != plan.matches())
    std::fprintf(stderr, "bubblejar-sim: the workers reported %zu of %ld matches\n", out.size(),
                 plan.matches());
  return out;
}

// Running totals for one level. The doubles hold sums until printSummaries divides them by the
// number of games; the two vectors keep single values because quantiles need them.
struct LevelSummary {
  long level = 0;
  int games = 0, wins = 0, ended = 0, threeStars = 0, collapses = 0, traps = 0;
  double stars = 0, score = 0, shotsLeft = 0, frames = 0;
  std::vector<double> bestShares, shotsToGoal;
};

// The value below which a share `q` of the sorted `v` lies, interpolated between neighbours.
double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // For the sorted values 4, 8, 10, 20 and q = 0.25, `at` is 0.75, so the result is 4 * 0.25 + 8 *
  // 0.75 = 7. For q = 0.75 it is 2.25, giving 10 * 0.75 + 20 * 0.25 = 12.5.
  const double at = q * double(v.size() - 1);
  const size_t i = size_t(at);
  const double frac = at - double(i);
  // At q = 1 or with a single value there is no right neighbour, so the last value is returned as
  // it is.
  return i + 1 < v.size() ? v[i] * (1 - frac) + v[i + 1] * frac : v[i];
}

void printSummaries(const Plan& plan, const std::vector<GameResult>& results, bool json) {
  if (!json) {
    std::printf("%5s %6s %6s %8s %10s %8s %11s %11s %10s\n", "level", "games", "ended",
                "win rate", "mean stars", "3 stars", "mean score", "shots left", "frames");
  }
  for (long level = plan.first; level <= plan.last; ++level) {
    LevelSummary s;
    s.level = level;
    for (const GameResult& m : results) {
      if (m.level != level) continue;
      ++s.games;
      s.ended += m.ended;
      s.wins += m.won;
      s.threeStars += m.stars >= 3 ? 1 : 0;
      s.stars += m.stars;
      s.score += m.score;
      s.shotsLeft += m.shotsLeft;
      s.frames += m.frames;
      s.collapses += m.collapse;
      s.traps += m.trap;
      s.bestShares.push_back(m.bestShare);
      // Only wins count here, so the spread of shots to the goal says nothing about lost matches.
      // Without a win both quartiles are 0, and so is the printed spread.
      if (m.won) s.shotsToGoal.push_back(m.shotsToGoal);
    }
    // A level whose matches all went missing gets no row, which also keeps the divisions below
    // away from zero.
    if (s.games == 0) continue;
    const double n = s.games;
    if (json) {
      std::printf("{\"level\":%ld,\"games\":%d,\"ended\":%d,\"winRate\":%.3f,\"meanStars\":%.2f,"
                  "\"threeStars\":%d,\"meanScore\":%.1f,\"meanShotsLeft\":%.2f,"
                  "\"meanFrames\":%.1f,\"medianBestShotShare\":%.3f,\"earlyCollapses\":%d,"
                  "\"goalColourTraps\":%d,\"shotsToGoalIqr\":%.1f}\n",
                  s.level, s.games, s.ended, s.wins / n, s.stars / n, s.threeStars, s.score / n,
                  s.shotsLeft / n, s.frames / n, quantile(s.bestShares, 0.5), s.collapses,
                  s.traps, quantile(s.shotsToGoal, 0.75) - quantile(s.shotsToGoal, 0.25));
    } else {
      std::printf("%5ld %6d %6d %7.0f%% %10.2f %8d %11.1f %11.2f %10.1f\n", s.level, s.games,
                  s.ended, 100.0 * s.wins / n, s.stars / n, s.threeStars, s.score / n,
                  s.shotsLeft / n, s.frames / n);
    }
  }
}

// The expert plays `level` from the plan's seed on until it wins with three stars; the match is
// written as the level's proof. False when no game of the plan's count did.
bool findProof(const Plan& plan, long level) {
  // Proof and tracer are created anew for every try, so nothing of a failed match gets into the
  // next one's recording or trace.
  for (long g = 0; g < plan.games; ++g) {
    Proof proof;
    MatchTracer tracer;
    SimMatchOptions sim;
    sim.contentDirs = plan.content;
    if (sim.contentDirs.empty()) sim.contentDirs = {BJ_DEFAULT_CONTENT_DIR};
    sim.level = int(level);
    sim.seed = plan.seed + g;
    sim.frameLimit = int(plan.frameLimit);
    // The expert plays whatever --model says, and stopAtGoal stays off because stars and score are
    // final only after the finale.
    sim.model = PlayerModel::Expert;
    sim.boosters = plan.boosters;
    // The match writes its recording straight into the proof; only level, seed, result and trace
    // are left to fill in after a good match.
    sim.recording = &proof.scenario;
    sim.tracer = &tracer;
    const MatchOutcome m = playSimMatch(sim);
    if (!m.ended || !m.won || m.stars < 3) continue;
    proof.level = int(level);
    proof.seed = sim.seed;
    proof.result = ProofResult{m.won, m.stars, m.score};
    proof.trace = tracer.points();
    const std::string path = plan.proofDir + "/level_" + std::to_string(level) + ".json";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << writeProof(proof);
    // A stream that could not be opened fails the write as well, so this test covers both. The
    // search ends here, as another seed would go to the same path.
    if (!out) {
      std::fprintf(stderr, "bubblejar-sim: cannot write \"%s\"\n", path.c_str());
      return false;
    }
    std::printf("level %ld: proof from seed %ld, score %d, %d shots left\n", level, sim.seed,
                m.score, m.shotsLeft);
    // Needed in a worker process: it leaves through _exit, which would discard buffered output.
    std::fflush(stdout);
    return true;
  }
  std::printf("level %ld: no three-star win in %ld games\n", level, plan.games);
  std::fflush(stdout);
  return false;
}

// Levels are dealt to `jobs` worker processes (level first + k, first + k + jobs, ...).
int findProofs(const Plan& plan, int jobs) {
  std::vector<pid_t> pids;
  for (int k = 0; k < jobs; ++k) {
    std::fflush(nullptr);
    // With one job nothing is forked, and pid 0 sends this process itself through the worker
    // branch below.
    const pid_t pid = jobs > 1 ? fork() : 0;
    if (pid < 0) break;
    if (pid > 0) {
      pids.push_back(pid);
      continue;
    }
    bool all = true;
    for (long level = plan.first + k; level <= plan.last; level += jobs) {
      // findProof stands on the left so that it runs for every level; the other way round, the
      // first failure would skip the rest.
      all = findProof(plan, level) && all;
    }
    if (jobs == 1) return all ? 0 : 1;
    _exit(all ? 0 : 1);
  }
  int status = 0;
  for (pid_t pid : pids) {
    int st = 0;
    waitpid(pid, &st, 0);
    // A worker killed by a signal has no exit status, so it counts as a failure too.
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) status = 1;
  }
  // Fewer processes than jobs means some levels were never tried, which must not pass as success.
  return pids.size() == size_t(jobs) ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Plan plan;
  long jobs = 1;
  bool json = false, perGame = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Options without a value are handled before the test for a missing one, so --json may stand
    // last on the command line while --games may not.
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    bool ok = true;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--json") {
      json = true;
      continue;
    } else if (arg == "--per-game") {
      perGame = true;
      continue;
    } else if (arg == "--stop-at-goal") {
      plan.stopAtGoal = true;
      continue;
    } else if (!v) {
      ok = false;
    } else if (arg == "--level") {
      ok = number(v, plan.first) && plan.first > 0;
      plan.last = plan.first;
    } else if (arg == "--levels") {
      ok = std::sscanf(v, "%ld-%ld", &plan.first, &plan.last) == 2 && plan.first > 0 &&
           plan.last >= plan.first;
    } else if (arg == "--games") {
      ok = number(v, plan.games) && plan.games > 0;
    } else if (arg == "--seed") {
      ok = number(v, plan.seed);
    } else if (arg == "--frame-limit") {
      ok = number(v, plan.frameLimit) && plan.frameLimit > 0;
    } else if (arg == "--jobs") {
      ok = number(v, jobs) && jobs > 0 && jobs <= 64;
    } else if (arg == "--model") {
      const std::string m = v;
      ok = m == "casual" || m == "expert";
      plan.model = m == "expert" ? PlayerModel::Expert : PlayerModel::Casual;
    } else if (arg == "--boosters") {
      const std::string b = v;
      ok = b == "yes" || b == "no";
      plan.boosters = b == "yes";
    } else if (arg == "--content") {
      plan.content.push_back(v);
    } else if (arg == "--record-dir") {
      plan.recordDir = v;
    } else if (arg == "--proof-dir") {
      plan.proofDir = v;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "bubblejar-sim: bad or incomplete option \"%s\"\n%s", arg.c_str(),
                   kUsage);
      return 2;
    }
    // Steps over the value just used; the options without one skip this with `continue`.
    ++i;
  }

  // Proof mode replaces the statistics: --games becomes the number of tries per level, and --json,
  // --per-game, --record-dir and --stop-at-goal have no effect.
  if (!plan.proofDir.empty()) return findProofs(plan, int(jobs));
  std::vector<GameResult> results;
  if (jobs > 1) {
    results = playInWorkers(plan, int(jobs));
  } else {
    for (long i = 0; i < plan.matches(); ++i) results.push_back(playOne(plan, i));
  }
  if (perGame) {
    for (const GameResult& r : results) {
      std::printf("{\"level\":%ld,\"seed\":%ld,\"ended\":%s,\"won\":%s,\"stars\":%d,"
                  "\"score\":%d,\"shotsLeft\":%d,\"frames\":%d,\"shots\":%d,"
                  "\"shotsToGoal\":%d,\"bestShotShare\":%.4f,\"earlyCollapse\":%s,"
                  "\"goalColourTrap\":%s}\n",
                  r.level, r.seed, r.ended ? "true" : "false", r.won ? "true" : "false", r.stars,
                  r.score, r.shotsLeft, r.frames, r.shots, r.shotsToGoal, r.bestShare,
                  r.collapse ? "true" : "false", r.trap ? "true" : "false");
    }
  } else {
    printSummaries(plan, results, json);
  }
  // Lost worker matches make the exit status 1 even though the results that did arrive have been
  // printed.
  return long(results.size()) == plan.matches() ? 0 : 1;
}
