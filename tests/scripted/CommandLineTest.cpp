// The desktop program given what a careless user or a script might give it: each must end
// with a clear line and its status, never run for ever or start on nothing.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

struct ProgramRun {
  int status = -1;
  std::string output;
};

// Runs the program with `args`; `asUser` >= 0 runs it as that user (when the test may).
ProgramRun runBubblejar(const std::vector<std::string>& args, const std::string& outputFile,
                 int asUser = -1) {
  pid_t child = fork();
  if (child == 0) {
    int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    if (asUser >= 0 && (setgid(asUser) != 0 || setuid(asUser) != 0)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(BJ_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(BJ_PROGRAM, argv.data());
    _exit(127);
  }
  ProgramRun r;
  int status = 0;
  waitpid(child, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(outputFile);
  std::stringstream s;
  s << in.rdbuf();
  r.output = s.str();
  return r;
}

struct BadRun {
  const char* name;
  std::vector<std::string> args;  // "SCRIPT" stands for the script file below
  const char* script;             // its lines, or nullptr
  const char* said;
};

TEST(CommandLine, EveryBadRunEndsWithStatusTwoAndSaysWhy) {
  testsupport::TempDir dir;
  const std::string content = testsupport::contentDir();
  const BadRun runs[] = {
      {"content folder that is not there", {"--headless", "--content", "/nonexistent"}, nullptr,
       "\"/nonexistent\" is not a folder"},
      {"content folder without the catalogues", {"--headless", "--content", dir.path()}, nullptr,
       "no game content"},
      {"tap on a tag beyond an int", {"--headless", "--content", content, "--script", "SCRIPT"},
       "10 tap @99999999999\n", "a touch needs x and y, or @tag"},
      {"scenario that never ends", {"--content", content, "--scenario", "/dev/zero"}, nullptr,
       "/dev/zero: is larger than"},
      {"script waiting for a node that never comes",
       {"--headless", "--fresh-profile", "--content", content, "--script", "SCRIPT"},
       "10 wait 123456\n", "waited for a node tagged 123456"},
  };
  for (const BadRun& r : runs) {
    std::vector<std::string> args = r.args;
    for (std::string& a : args) {
      if (a == "SCRIPT") a = dir.file("run.script");
    }
    if (r.script) {
      ASSERT_TRUE(testsupport::writeFile(dir.file("run.script"), r.script));
    }
    const ProgramRun run = runBubblejar(args, dir.file("out.txt"));
    EXPECT_EQ(run.status, 2) << r.name << "\n" << run.output;
    EXPECT_NE(run.output.find(r.said), std::string::npos) << r.name << "\n" << run.output;
  }
}

TEST(CommandLine, HelpStatesTheFrameLimitOfUnattendedRuns) {
  testsupport::TempDir dir;
  const ProgramRun run = runBubblejar({"--help"}, dir.file("out.txt"));
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("at most 216000 frames"), std::string::npos) << run.output;
}

// A profile whose folder cannot be written: the game shows the progress it holds and says, in
// those words, that it is read-only (it used to report only that the file could not be opened).
TEST(CommandLine, AReadOnlyProfileIsCalledReadOnly) {
  testsupport::TempDir dir;
  const std::string profile = dir.file("profile");
  ProgramRun seeded = runBubblejar({"--headless", "--frames", "2", "--profile", profile, "--content",
                             testsupport::contentDir()},
                            dir.file("seed.txt"));
  ASSERT_EQ(seeded.status, 0) << seeded.output;
  // Root writes anywhere: then the program runs as nobody, to whom the folder is closed.
  const int user = getuid() == 0 ? 65534 : -1;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(profile.c_str(), 0555), 0);
  const ProgramRun run = runBubblejar({"--headless", "--frames", "2", "--profile", profile, "--content",
                                testsupport::contentDir()},
                               dir.file("out.txt"), user);
  chmod(profile.c_str(), 0755);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("is read-only for this run (its folder is read-only)"),
            std::string::npos) << run.output;
}

}  // namespace
