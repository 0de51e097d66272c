// bubblejar-sim: the autoplay bot plays levels headless and reports, per level, the win rate,
// mean stars, mean score, mean shots left at the win and mean frames per match. With --jobs
// the matches are shared out over worker processes; each match still runs alone in one
// process, so the results equal those of a run without --jobs.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/UiConfig.h"
#include "SimMatch.h"

namespace {

const char* kUsage =
    "usage: bubblejar-sim [--level N | --levels A-B] [--games K] [--seed S] [--content DIR]\n"
    "                     [--frame-limit F] [--record-dir DIR] [--json | --per-game]\n"
    "                     [--jobs J] [--stop-at-goal]\n"
    "  --level N        play level N (default 1)\n"
    "  --levels A-B     play levels A to B\n"
    "  --games K        matches per level (default 10)\n"
    "  --seed S         seed of the first match; match i plays with S + i (default 1)\n"
    "  --content DIR    content folder (default: the build's)\n"
    "  --frame-limit F  give a match up after F frames\n"
    "  --record-dir DIR write each match's inputs as a replayable scenario into DIR\n"
    "  --json           one JSON line per level instead of the table\n"
    "  --per-game       one JSON line per match instead (level, seed and outcome)\n"
    "  --jobs J         play the matches in J worker processes (default 1)\n"
    "  --stop-at-goal   end a match when its goal is reached (no finale: shots left are\n"
    "                   counted, stars and score are not final)\n";

bool number(const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return *text && end && *end == 0;
}

struct Plan {
  long first = 1, last = 1, games = 10, seed = 1, frameLimit = AutoplayBot::kDefaultFrameLimit;
  bool stopAtGoal = false;
  std::string content = BJ_DEFAULT_CONTENT_DIR, recordDir;
  long matches() const { return (last - first + 1) * games; }
};

// One match's result; it travels from a worker as a line of plain numbers.
struct GameResult {
  long level = 0, seed = 0;
  int ended = 0, won = 0, stars = 0, score = 0, shotsLeft = 0, frames = 0, shots = 0;
};

std::string toLine(const GameResult& r) {
  char line[200];
  std::snprintf(line, sizeof line, "%ld %ld %d %d %d %d %d %d %d\n", r.level, r.seed, r.ended,
                r.won, r.stars, r.score, r.shotsLeft, r.frames, r.shots);
  return line;
}

bool fromLine(const std::string& line, GameResult& r) {
  return std::sscanf(line.c_str(), "%ld %ld %d %d %d %d %d %d %d", &r.level, &r.seed, &r.ended,
                     &r.won, &r.stars, &r.score, &r.shotsLeft, &r.frames, &r.shots) == 9;
}

// Match `index` of the plan: levels in order, `games` seeds each.
GameResult playOne(const Plan& plan, long index) {
  SimMatchOptions sim;
  sim.contentDirs = {plan.content};
  sim.level = int(plan.first + index / plan.games);
  sim.seed = plan.seed + index % plan.games;
  sim.frameLimit = int(plan.frameLimit);
  sim.stopAtGoal = plan.stopAtGoal;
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
  return r;
}

// Reads whole lines from `fd` into `results`; false at the end of the stream.
bool drain(int fd, std::string& pending, std::vector<GameResult>& results) {
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  pending.append(buf, size_t(n));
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
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      close(p[0]);
      for (long i = k; i < plan.matches(); i += jobs) {
        const std::string line = toLine(playOne(plan, i));
        if (write(p[1], line.data(), line.size()) != ssize_t(line.size())) _exit(3);
      }
      _exit(0);
    }
    close(p[1]);
    if (pid < 0) {
      close(p[0]);
      break;
    }
    fds.push_back(p[0]);
    pids.push_back(pid);
  }
  std::vector<GameResult> results;
  std::vector<std::string> pending(fds.size());
  std::vector<bool> open(fds.size(), true);
  for (size_t left = fds.size(); left > 0;) {
    std::vector<pollfd> polls;
    std::vector<size_t> which;
    for (size_t k = 0; k < fds.size(); ++k) {
      if (!open[k]) continue;
      polls.push_back(pollfd{fds[k], POLLIN, 0});
      which.push_back(k);
    }
    if (poll(polls.data(), polls.size(), -1) < 0) break;
    for (size_t j = 0; j < polls.size(); ++j) {
      if (!(polls[j].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const size_t k = which[j];
      if (!drain(fds[k], pending[k], results)) {
        close(fds[k]);
        open[k] = false;
        --left;
      }
    }
  }
  for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  // Back into plan order, so that the output does not depend on which worker was first.
  std::vector<GameResult> ordered(size_t(plan.matches()));
  std::vector<bool> seen(ordered.size(), false);
  for (const GameResult& r : results) {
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

struct LevelSummary {
  long level = 0;
  int games = 0, wins = 0, ended = 0, threeStars = 0;
  double stars = 0, score = 0, shotsLeft = 0, frames = 0;
};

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
    }
    if (s.games == 0) continue;
    const double n = s.games;
    if (json) {
      std::printf("{\"level\":%ld,\"games\":%d,\"ended\":%d,\"winRate\":%.3f,\"meanStars\":%.2f,"
                  "\"threeStars\":%d,\"meanScore\":%.1f,\"meanShotsLeft\":%.2f,"
                  "\"meanFrames\":%.1f}\n",
                  s.level, s.games, s.ended, s.wins / n, s.stars / n, s.threeStars, s.score / n,
                  s.shotsLeft / n, s.frames / n);
    } else {
      std::printf("%5ld %6d %6d %7.0f%% %10.2f %8d %11.1f %11.2f %10.1f\n", s.level, s.games,
                  s.ended, 100.0 * s.wins / n, s.stars / n, s.threeStars, s.score / n,
                  s.shotsLeft / n, s.frames / n);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Plan plan;
  long jobs = 1;
  bool json = false, perGame = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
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
    } else if (arg == "--content") {
      plan.content = v;
    } else if (arg == "--record-dir") {
      plan.recordDir = v;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "bubblejar-sim: bad or incomplete option \"%s\"\n%s", arg.c_str(),
                   kUsage);
      return 2;
    }
    ++i;
  }

  std::vector<GameResult> results;
  if (jobs > 1) {
    results = playInWorkers(plan, int(jobs));
  } else {
    for (long i = 0; i < plan.matches(); ++i) results.push_back(playOne(plan, i));
  }
  if (perGame) {
    for (const GameResult& r : results) {
      std::printf("{\"level\":%ld,\"seed\":%ld,\"ended\":%s,\"won\":%s,\"stars\":%d,"
                  "\"score\":%d,\"shotsLeft\":%d,\"frames\":%d,\"shots\":%d}\n",
                  r.level, r.seed, r.ended ? "true" : "false", r.won ? "true" : "false", r.stars,
                  r.score, r.shotsLeft, r.frames, r.shots);
    }
  } else {
    printSummaries(plan, results, json);
  }
  return long(results.size()) == plan.matches() ? 0 : 1;
}
