/*
 * Plays seeded games of one level in child processes and turns their outcomes into figures, and
 * reads comparable figures from a markdown report. The constructor starts the workers; each takes
 * the next game index, has playOne run the simulator and read its output, and stores the outcome
 * under `mutex_`. The same mutex guards the process ids that cancel signals, so a process is never
 * started unseen by it. summarise works on a plain list of outcomes, and readLevelReport is
 * independent of any run.
 */
#include "LevelEstimate.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

// POSIX leaves this declaration to the program; it hands the editor's environment on to the games.
extern char** environ;

namespace leveledit {

namespace {

constexpr int kGameNiceness = 5;
// The player model whose figures the editor compares with: the one its games are played by.
constexpr const char* kReportModel = "casual";

// Finds the exact text `"name":` and looks at the four characters right after it: "true" gives
// true, anything else false. The return value only tells whether the name was there.
bool flag(const std::string& line, const char* name, bool& out) {
  const std::string key = std::string("\"") + name + "\":";
  const size_t at = line.find(key);
  if (at == std::string::npos) return false;
  out = line.compare(at + key.size(), 4, "true") == 0;
  return true;
}

bool number(const std::string& line, const char* name, long& out) {
  const std::string key = std::string("\"") + name + "\":";
  const size_t at = line.find(key);
  return at != std::string::npos && std::sscanf(line.c_str() + at + key.size(), "%ld", &out) == 1;
}

// Splits a table line at its bars and trims spaces: "| level | 3 |" gives "level" and "3".
std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(row);
  std::getline(in, cell, '|');  // before the first bar
  while (std::getline(in, cell, '|')) {
    const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
    out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
  }
  // Spaces after the last bar would otherwise count as a column. An empty last cell goes too,
  // which makes its row shorter than the header, and readLevelReport skips such rows.
  if (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// The column `name` among the report model's columns: a header cell "MODEL: name" opens a
// model's columns, and the cells after it belong to that model until the next one opens.
int modelColumn(const std::vector<std::string>& header, const char* name) {
  // With the header "level", "casual: games", "win rate", "expert: games", "win rate", asking for
  // "win rate" gives 2, not 4. Columns before the first model belong to none.
  bool ours = false;
  for (size_t i = 0; i < header.size(); ++i) {
    std::string cell = header[i];
    const size_t colon = cell.find(": ");
    if (colon != std::string::npos) {
      ours = cell.compare(0, colon, kReportModel) == 0;
      cell.erase(0, colon + 2);
    }
    if (ours && cell == name) return int(i);
  }
  return -1;
}

}  // namespace

bool parseGameLine(const std::string& line, GameOutcome& out) {
  // Filled apart from `out`, which stays untouched when any of the five values is missing.
  GameOutcome g;
  long seed = 0, stars = 0, shotsLeft = 0;
  if (line.empty() || line[0] != '{') return false;
  if (!number(line, "seed", seed) || !flag(line, "ended", g.ended) || !flag(line, "won", g.won) ||
      !number(line, "stars", stars) || !number(line, "shotsLeft", shotsLeft))
    return false;
  g.seed = seed;
  g.stars = int(stars);
  g.shotsLeft = int(shotsLeft);
  out = g;
  return true;
}

EstimateFigures summarise(const std::vector<GameOutcome>& games) {
  EstimateFigures f;
  f.games = int(games.size());
  int threeStars = 0, stars = 0, shotsLeft = 0;
  for (const GameOutcome& g : games) {
    stars += g.stars;
    if (g.stars >= 3) ++threeStars;
    if (!g.won) continue;
    ++f.wins;
    shotsLeft += g.shotsLeft;
    // A negative count goes into slot 0 of the histogram, as it could not be an index.
    const size_t n = size_t(std::max(g.shotsLeft, 0));
    // The histogram grows on demand: a first win with 3 shots left makes it 0, 0, 0, 1.
    if (f.shotsLeftCounts.size() <= n) f.shotsLeftCounts.resize(n + 1, 0);
    ++f.shotsLeftCounts[n];
  }
  // Without games or without wins the means keep their 0 instead of dividing by zero.
  if (f.games > 0) {
    f.winRate = double(f.wins) / f.games;
    f.meanStars = double(stars) / f.games;
    f.threeStarShare = double(threeStars) / f.games;
  }
  if (f.wins > 0) f.meanShotsLeft = double(shotsLeft) / f.wins;
  return f;
}

std::map<int, EstimateFigures> readLevelReport(const std::string& markdown) {
  std::map<int, EstimateFigures> out;
  std::istringstream in(markdown);
  std::string line;
  std::vector<std::string> header;
  while (std::getline(in, line)) {
    if (line.rfind("| level |", 0) == 0) {
      header = cells(line);
      continue;
    }
    // Any line that is not a table row ends the table, and later rows are ignored until a new
    // header line.
    if (header.empty() || line.empty() || line[0] != '|') {
      header.clear();
      continue;
    }
    const std::vector<std::string> row = cells(line);
    const int level = int(std::find(header.begin(), header.end(), "level") - header.begin());
    const int games = modelColumn(header, "games"), win = modelColumn(header, "win rate"),
              stars = modelColumn(header, "mean stars"),
              three = modelColumn(header, "3 stars of wins"),
              left = modelColumn(header, "shots left");
    if (level >= int(header.size()) || games < 0 || win < 0 || stars < 0 || three < 0 ||
        left < 0 || row.size() != header.size())
      continue;
    EstimateFigures f;
    int n = 0;
    if (std::sscanf(row[level].c_str(), "%d", &n) != 1) continue;  // the |---| line
    if (std::sscanf(row[games].c_str(), "%d", &f.games) != 1 || f.games <= 0) continue;
    f.winRate = std::atof(row[win].c_str()) / 100.0;
    // The report has no count of wins, so it is rounded from the rate: 87% of 30 games is 26.1,
    // giving 26 wins.
    f.wins = int(f.winRate * f.games + 0.5);
    f.meanStars = std::atof(row[stars].c_str());
    // The report gives three-star wins as a share of the wins; here it is a share of the games.
    const int threeGames = int(std::atof(row[three].c_str()) / 100.0 * f.wins + 0.5);
    f.threeStarShare = double(threeGames) / f.games;
    f.meanShotsLeft = std::atof(row[left].c_str());
    out[n] = f;
  }
  return out;
}

EstimateRun::EstimateRun(Plan plan) : plan_(std::move(plan)) {
  int threads = plan_.threads;
  if (threads <= 0) {
    const int cores = int(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the number is unknown; the clamp then gives one
    // thread. Eight cores give seven.
    threads = std::clamp(cores - 1, 1, 8);
  }
  threads = std::max(1, std::min(threads, plan_.games));
  // Must have its full size before the first worker starts, as each worker writes to its own slot.
  pids_.assign(size_t(threads), 0);
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this, i] { work(i); });
}

// Cancelling first ends the running games, so the joins need not wait for them to be played out.
// Without the joins, destroying a running thread would terminate the editor.
EstimateRun::~EstimateRun() {
  cancel();
  for (std::thread& t : workers_) t.join();
}

void EstimateRun::cancel() {
  // Set before the lock is taken: a worker about to start a game either sees the flag or has
  // already stored its process id for the loop below.
  cancelled_ = true;
  std::lock_guard<std::mutex> lock(mutex_);
  for (int pid : pids_)
    if (pid > 0) kill(-pid, SIGTERM);
}

// Returns a copy in the order the games finished, not by seed; `seed` tells them apart.
std::vector<GameOutcome> EstimateRun::outcomes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outcomes_;
}

void EstimateRun::work(int slot) {
  ++running_;
  // The atomic increment gives each index to one worker only.
  for (int i = next_++; i < plan_.games && !cancelled_; i = next_++) {
    GameOutcome g;
    const bool played = playOne(slot, plan_.firstSeed + i, g);
    // A game cut short by a cancel counts neither as done nor as failed.
    if (cancelled_) break;
    if (played) {
      std::lock_guard<std::mutex> lock(mutex_);
      outcomes_.push_back(g);
    } else {
      ++failures_;
    }
    // Raised after the outcome is stored, so a caller that sees the count also finds the outcome.
    ++done_;
  }
  --running_;
}

bool EstimateRun::playOne(int slot, long seed, GameOutcome& out) {
  std::vector<std::string> args = {plan_.simProgram, "--level", std::to_string(plan_.level),
                                   "--games", "1", "--seed", std::to_string(seed), "--per-game",
                                   // as the level report plays: its figures stand beside these
                                   "--model", kReportModel, "--boosters", "no"};
  for (const std::string& dir : plan_.contentDirs) {
    args.push_back("--content");
    args.push_back(dir);
  }
  // The pointers lead into the strings of `args`, which must not change or go away until the
  // process is started.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps games started by other workers from inheriting the write end; holding it
  // open, they would delay the end of this game's output.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // A group of its own, so that a cancel reaches whatever the game's process started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  int spawned = 0;
  {
    // Under the lock, so that a cancel sees the process as soon as it exists.
    std::lock_guard<std::mutex> lock(mutex_);
    // posix_spawn returns 0 or an error number; -1 stands for a run cancelled before the start.
    spawned = cancelled_ ? -1 : posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    if (spawned == 0) pids_[size_t(slot)] = pid;
  }
  // The games yield to the editor: its frames must not wait for a time slice.
  if (spawned == 0) setpriority(PRIO_PROCESS, id_t(pid), kGameNiceness);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The editor's own write end must be closed, or the read below would never reach the end of the
  // output.
  close(pipeFds[1]);
  std::string output;
  if (spawned == 0) {
    char buf[512];
    // The output is read to its end before waiting for the process, which could otherwise block on
    // a full pipe and never exit.
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) output.append(buf, size_t(n));
  }
  close(pipeFds[0]);
  if (spawned != 0) return false;
  int status = 0;
  // Collects the ended process so that no zombie stays. The status is not used: the game line in
  // the output decides.
  waitpid(pid, &status, 0);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pids_[size_t(slot)] = 0;
  }
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (parseGameLine(line, out)) return true;
  return false;
}

}  // namespace leveledit
