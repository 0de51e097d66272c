// bubblejar-sim: the autoplay bot plays levels headless and reports, per level, the win rate,
// mean stars, mean score, mean shots left at the win and mean frames per match.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SimMatch.h"
#include "UiConfig.h"

namespace {

const char* kUsage =
    "usage: bubblejar-sim [--level N | --levels A-B] [--games K] [--seed S] [--content DIR]\n"
    "                     [--frame-limit F] [--record-dir DIR] [--json]\n"
    "  --level N        play level N (default 1)\n"
    "  --levels A-B     play levels A to B\n"
    "  --games K        matches per level (default 10)\n"
    "  --seed S         seed of the first match; match i plays with S + i (default 1)\n"
    "  --content DIR    content folder (default: the build's)\n"
    "  --frame-limit F  give a match up after F frames\n"
    "  --record-dir DIR write each match's inputs as a replayable scenario into DIR\n"
    "  --json           one JSON line per level instead of the table\n";

bool number(const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return *text && end && *end == 0;
}

struct LevelSummary {
  int level = 0, games = 0, wins = 0, ended = 0;
  double stars = 0, score = 0, shotsLeft = 0, frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
  long first = 1, last = 1, games = 10, seed = 1, frameLimit = AutoplayBot::kDefaultFrameLimit;
  std::string content = BJ_DEFAULT_CONTENT_DIR, recordDir;
  bool json = false;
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
    } else if (!v) {
      ok = false;
    } else if (arg == "--level") {
      ok = number(v, first) && first > 0;
      last = first;
    } else if (arg == "--levels") {
      ok = std::sscanf(v, "%ld-%ld", &first, &last) == 2 && first > 0 && last >= first;
    } else if (arg == "--games") {
      ok = number(v, games) && games > 0;
    } else if (arg == "--seed") {
      ok = number(v, seed);
    } else if (arg == "--frame-limit") {
      ok = number(v, frameLimit) && frameLimit > 0;
    } else if (arg == "--content") {
      content = v;
    } else if (arg == "--record-dir") {
      recordDir = v;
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

  std::vector<LevelSummary> summaries;
  for (long level = first; level <= last; ++level) {
    LevelSummary sum;
    sum.level = int(level);
    for (long g = 0; g < games; ++g) {
      SimMatchOptions sim;
      sim.contentDirs = {content};
      sim.level = int(level);
      sim.seed = seed + g;
      sim.frameLimit = int(frameLimit);
      if (!recordDir.empty()) {
        sim.recordPath = recordDir + "/level" + std::to_string(level) + "-seed" +
                         std::to_string(sim.seed) + ".json";
      }
      MatchOutcome m = playSimMatch(sim);
      ++sum.games;
      sum.ended += m.ended ? 1 : 0;
      sum.wins += m.won ? 1 : 0;
      sum.stars += m.stars;
      sum.score += m.score;
      sum.shotsLeft += m.shotsLeft;
      sum.frames += m.frames;
    }
    summaries.push_back(sum);
  }

  if (!json) {
    std::printf("%5s %6s %6s %8s %10s %11s %11s %10s\n", "level", "games", "ended", "win rate",
                "mean stars", "mean score", "shots left", "frames");
  }
  for (const LevelSummary& s : summaries) {
    double n = s.games;
    if (json) {
      std::printf("{\"level\":%d,\"games\":%d,\"ended\":%d,\"winRate\":%.3f,\"meanStars\":%.2f,"
                  "\"meanScore\":%.1f,\"meanShotsLeft\":%.2f,\"meanFrames\":%.1f}\n",
                  s.level, s.games, s.ended, s.wins / n, s.stars / n, s.score / n,
                  s.shotsLeft / n, s.frames / n);
    } else {
      std::printf("%5d %6d %6d %7.0f%% %10.2f %11.1f %11.2f %10.1f\n", s.level, s.games, s.ended,
                  100.0 * s.wins / n, s.stars / n, s.score / n, s.shotsLeft / n, s.frames / n);
    }
  }
  return 0;
}
