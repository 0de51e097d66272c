// The desktop program started headless on a copy of the content in which one file is damaged:
// cut short, overwritten with garbage, emptied or missing. A script of taps takes it from the
// welcome screen through the level map into a match of level 1, which the autoplay bot plays;
// then the result dialog's menu button leads back to the map. For every damaged file the run
// must end by itself within its frames, with no sanitizer report; a match that starts must
// reach its result or put the player back on the map; and the log must name the damaged file,
// unless the run went exactly as it goes on the undamaged content (the damage changed nothing
// the program could see).

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"

#ifdef BJ_BUBBLEJAR

namespace fs = std::filesystem;

namespace {

enum class Damage { CutEarly, CutLate, RandomBytes, Empty, Missing };

const char* damageName(Damage d) {
  switch (d) {
    case Damage::CutEarly: return "cut early";
    case Damage::CutLate: return "cut late";
    case Damage::RandomBytes: return "random bytes";
    case Damage::Empty: return "empty";
    default: return "missing";
  }
}

// The sanitizer build runs ten times slower: there a fixed sample of the damages stands for
// the full set, which the release build runs (docs/reliability.md).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSample = true;
#else
constexpr bool kSample = false;
#endif

std::vector<Damage> textDamages() {
  if (kSample) return {Damage::CutLate, Damage::RandomBytes, Damage::Missing};
  return {Damage::CutEarly, Damage::CutLate, Damage::RandomBytes, Damage::Empty, Damage::Missing};
}

// Of the generated pictures and sounds, every file in release, every third in the sample.
size_t generatedStride() { return kSample ? 3 : 1; }

// Play on the welcome screen, level 1 on the map; the bot plays the match; the result dialog's
// menu button (tag 20001) once the dialog (7777) is up; the map (40) again.
const char kScript[] =
    "120 tap 360 560\n"
    "220 tap 155 990\n"
    "300 wait 7777\n"
    "420 tap @20001\n"
    "440 wait 40\n"
    "460 end\n";
// Level 1 takes the bot about 1,100 frames; a match still on after this many never ends.
constexpr int kFrames = 5000;
// The analytics line of a match that has started.
const char kMatchStarted[] = "into_level level_id=1";
// The lines of a run that ended on the map without a result: a level refused before its match,
// a result dialog that could not be built.
const char* const kBackOnTheMap[] = {"cannot be played", "the match ends on the map"};
constexpr auto kTimeLimit = std::chrono::seconds(120);

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool isText(const std::string& relative) {
  for (const char* ext : {".csv", ".json", ".ExportJson", ".plist"}) {
    std::string e = ext;
    if (relative.size() >= e.size() && relative.compare(relative.size() - e.size(), e.size(), e) == 0)
      return true;
  }
  return false;
}

// Every file of the content folder, as relative paths in a stable order.
std::vector<std::string> contentFiles(const std::string& root, bool text) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string relative = fs::relative(it->path(), root).string();
    if (isText(relative) == text) files.push_back(relative);
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string damaged(const std::string& bytes, Damage d) {
  switch (d) {
    case Damage::CutEarly: return bytes.substr(0, bytes.size() / 4 + lrand48() % (bytes.size() / 4 + 1));
    case Damage::CutLate: return bytes.substr(0, bytes.size() - 1 - lrand48() % (bytes.size() / 4 + 1));
    case Damage::RandomBytes: {
      // Garbage, not a plausible edit: each run of random bytes starts with a byte that text
      // never holds (a control byte), so that every reader can tell.
      std::string out = bytes;
      int edits = 1 + static_cast<int>(lrand48() % 8);
      for (int e = 0; e < edits && !out.empty(); ++e) {
        size_t at = static_cast<size_t>(lrand48()) % out.size();
        size_t run = std::min<size_t>(out.size() - at, 1 + lrand48() % 16);
        for (size_t i = 0; i < run; ++i) out[at + i] = static_cast<char>(lrand48() % 256);
        out[at] = static_cast<char>(1 + lrand48() % 8);
      }
      return out;
    }
    default: return "";
  }
}

void linkAll(const std::string& from, const std::string& to, bool text) {
  for (const std::string& file : contentFiles(from, text)) {
    fs::create_directories(fs::path(to + "/" + file).parent_path());
    fs::create_symlink(from + "/" + file, to + "/" + file);
  }
}

// A content folder of links to the real one, in which one file at a time is replaced by its
// damaged copy (or removed).
class DamagedCopy {
 public:
  DamagedCopy(const std::string& from, const std::string& to) : from_(from), to_(to) {
    linkAll(from, to, true);
    linkAll(from, to, false);
  }
  ~DamagedCopy() { restore(); }
  void damage(const std::string& relative, Damage d) {
    restore();
    damaged_ = relative;
    fs::remove(to_ + "/" + relative);
    if (d != Damage::Missing) {
      ASSERT_TRUE(testsupport::writeFile(to_ + "/" + relative,
                                         damaged(slurp(from_ + "/" + relative), d)));
    }
  }

 private:
  void restore() {
    if (damaged_.empty()) return;
    std::error_code ec;
    fs::remove(to_ + "/" + damaged_, ec);
    fs::create_symlink(from_ + "/" + damaged_, to_ + "/" + damaged_, ec);
    damaged_.clear();
  }
  std::string from_, to_, damaged_;
};

struct RunResult {
  bool finished = false;
  int status = 0;
  std::string output;
};

// Runs the program headless on `content` with a fresh profile; stops it at the time limit.
RunResult runHeadless(const std::string& content, const std::string& outputFile) {
  RunResult result;
  const std::string script = outputFile + ".script";
  testsupport::writeFile(script, kScript);
  pid_t child = fork();
  if (child == 0) {
    int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    std::string frames = std::to_string(kFrames);
    execl(BJ_BUBBLEJAR, BJ_BUBBLEJAR, "--headless", "--frames", frames.c_str(), "--fresh-profile",
          "--seed", "14", "--autoplay", "--script", script.c_str(), "--content", content.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child, &result.status, WNOHANG) == child) {
      result.finished = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!result.finished) {
    kill(child, SIGKILL);
    waitpid(child, &result.status, 0);
  }
  result.output = slurp(outputFile);
  return result;
}

// The run's log with the places that change from run to run (the content copy's folder) taken
// out, so that two runs that went the same way read the same.
std::string normalised(std::string output, const std::string& contentCopy) {
  for (size_t at; (at = output.find(contentCopy)) != std::string::npos;)
    output.replace(at, contentCopy.size(), "CONTENT");
  return output;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

/// What the figures of the damaged runs count, for the summary each case prints.
struct Tally {
  int runs = 0, sanitizer = 0, stuck = 0, unnamed = 0;
};

// One damaged run and every check on it. `baseline` is the normalised log of the same run on
// the undamaged copy.
void expectCleanRun(const std::string& relative, Damage d, DamagedCopy& copy,
                    const std::string& copyDir, const std::string& outputFile,
                    const std::string& baseline, Tally& tally) {
  copy.damage(relative, d);
  RunResult r = runHeadless(copyDir, outputFile);
  ++tally.runs;
  const std::string what = relative + " (" + damageName(d) + ")";
  ASSERT_TRUE(r.finished) << what << ": still running after the time limit\n" << r.output;
  ASSERT_TRUE(WIFEXITED(r.status)) << what << ": killed by signal " << WTERMSIG(r.status) << "\n"
                                   << r.output;
  const bool sanitizer = contains(r.output, "Sanitizer") || contains(r.output, "runtime error");
  tally.sanitizer += sanitizer;
  EXPECT_FALSE(sanitizer) << what << "\n" << r.output;

  // Exit 0: the script played out, through a result back to the map. Exit 2 while it waited for
  // the result dialog: only if no match started or the run said it ended on the map.
  const bool played = WEXITSTATUS(r.status) == 0;
  const bool waitedForResult = WEXITSTATUS(r.status) == 2 && contains(r.output, "tagged 7777");
  bool onMap = !contains(r.output, kMatchStarted);
  for (const char* line : kBackOnTheMap) onMap = onMap || contains(r.output, line);
  const bool bounded = played || (waitedForResult && onMap);
  tally.stuck += !bounded;
  EXPECT_TRUE(bounded) << what << ": neither a result nor back on the map (status "
                       << WEXITSTATUS(r.status) << ")\n" << r.output;

  const bool unchanged = normalised(r.output, copyDir) == baseline;
  const bool named = contains(r.output, relative.c_str());
  tally.unnamed += !unchanged && !named;
  EXPECT_TRUE(unchanged || named) << what << ": the run changed, yet no log line names the file\n"
                                  << r.output;
}

void printTally(const Tally& t) {
  std::printf("damaged runs: %d, sanitizer reports: %d, stuck: %d, unnamed damages: %d\n", t.runs,
              t.sanitizer, t.stuck, t.unnamed);
}

TEST(UndamagedContentRun, PlaysLevelOneToItsResultAndBackToTheMap) {
  testsupport::TempDir dir;
  RunResult r = runHeadless(testsupport::contentDir(), dir.file("out.txt"));
  ASSERT_TRUE(r.finished && WIFEXITED(r.status)) << r.output;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.output;
  EXPECT_NE(r.output.find(kMatchStarted), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("autoplay: level 1 "), std::string::npos) << r.output;
}

// The damaged runs of one test share a copy of the content and the log of the same run on it
// undamaged.
class DamagedRuns {
 public:
  explicit DamagedRuns(const testsupport::TempDir& dir)
      : dir_(dir), copy_(testsupport::contentDir(), dir.file("content")) {
    RunResult r = runHeadless(dir.file("content"), dir.file("out.txt"));
    baseline_ = normalised(r.output, dir.file("content"));
  }
  ~DamagedRuns() { printTally(tally_); }
  void run(const std::string& relative, Damage d) {
    expectCleanRun(relative, d, copy_, dir_.file("content"), dir_.file("out.txt"), baseline_,
                   tally_);
  }

 private:
  const testsupport::TempDir& dir_;
  DamagedCopy copy_;
  std::string baseline_;
  Tally tally_;
};

class DamagedContentRun : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(testsupport::contentDir() + "/" + GetParam()))
        << "the build's content lacks " << GetParam();
  }
  testsupport::TempDir dir_;
};

// Text content: every file (level files by sample), every damage.
TEST_P(DamagedContentRun, EveryDamageOfATextFileEndsCleanlyAndIsNamed) {
  srand48(static_cast<long>(std::hash<std::string>()(GetParam()) % 100000));
  DamagedRuns runs(dir_);
  for (Damage d : textDamages()) runs.run(GetParam(), d);
}

// The goal type of a level file ("LevelType": {"Type": N}), or -1 when it has none.
int goalType(const std::string& text) {
  const size_t at = text.find("\"Type\"");
  if (at == std::string::npos) return -1;
  const size_t colon = text.find(':', at);
  return colon == std::string::npos ? -1 : std::atoi(text.c_str() + colon + 1);
}

int levelNumber(const std::string& relative) {
  return std::atoi(relative.c_str() + std::string("Level/Level_").size());
}

// Every text file except the level files, of which a sample stands for the rest: the first
// level, and the first and the last level of each goal type (the level files share one
// format and one loader; damaging sixty of them would only repeat the same runs).
std::vector<std::string> textFiles() {
  const std::string root = testsupport::sourceDir() + "/content";
  std::vector<std::string> files, levels;
  for (const std::string& f : contentFiles(root, true))
    (f.rfind("Level/Level_", 0) == 0 ? levels : files).push_back(f);
  std::sort(levels.begin(), levels.end(), [](const std::string& a, const std::string& b) {
    return levelNumber(a) < levelNumber(b);
  });
  std::map<int, std::vector<std::string>> byGoal;
  for (const std::string& f : levels) byGoal[goalType(slurp(root + "/" + f))].push_back(f);
  std::set<std::string> sample;
  if (!levels.empty()) sample.insert(levels.front());
  for (const auto& goal : byGoal) {
    sample.insert(goal.second.front());
    sample.insert(goal.second.back());
  }
  files.insert(files.end(), sample.begin(), sample.end());
  return files;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  return testsupport::testName(info.param);
}

INSTANTIATE_TEST_SUITE_P(TextContent, DamagedContentRun, ::testing::ValuesIn(textFiles()), testName);

// Generated pictures and sounds: each file once, the kind of damage taking turns. Sharded so
// that CTest runs them side by side.
class DamagedGeneratedContentRun : public ::testing::TestWithParam<int> {
 protected:
  testsupport::TempDir dir_;
};

constexpr int kShards = 16;

TEST_P(DamagedGeneratedContentRun, EachPictureAndSoundDamagedOnceEndsCleanlyAndIsNamed) {
  std::vector<std::string> files = contentFiles(testsupport::contentDir(), false);
  ASSERT_FALSE(files.empty());
  srand48(GetParam());
  DamagedRuns runs(dir_);
  const Damage kinds[] = {Damage::RandomBytes, Damage::CutEarly, Damage::Empty, Damage::CutLate,
                          Damage::Missing};
  for (size_t i = GetParam(); i < files.size(); i += kShards * generatedStride()) {
    runs.run(files[i], kinds[(i / kShards) % 5]);
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, DamagedGeneratedContentRun, ::testing::Range(0, kShards));

}  // namespace

#endif  // BJ_BUBBLEJAR
