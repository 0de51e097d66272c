// Two copies of the desktop program on one profile. The store used to be written by both from
// their own copies of it, so the one that saved last wrote over the other's results with what
// it had read at its start (a best of 28545 and three stars came back as 16735 and one star).
// Now the first copy holds the profile: the second says so, plays on a read-only view and
// saves nothing, and the first one's results are all there.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Classes/DataSingletons.h"
#include "Classes/UserData.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "support/TestSupport.h"

#ifdef BJ_BUBBLEJAR

namespace {

// Play on the welcome screen, level 1 on the map; the bot plays the match; then the result
// dialog's menu button, and the map again.
const char kScript[] =
    "120 tap 360 560\n"
    "220 tap 155 990\n"
    "300 wait 7777\n"
    "420 tap @20001\n"
    "440 wait 40\n"
    "460 end\n";

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

pid_t start(const std::string& profile, const std::string& script, long seed,
            const std::string& output) {
  pid_t child = fork();
  if (child == 0) {
    int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    const std::string seedText = std::to_string(seed);
    const std::string content = testsupport::contentDir();
    execl(BJ_BUBBLEJAR, BJ_BUBBLEJAR, "--headless", "--frames", "6000", "--profile",
          profile.c_str(), "--content", content.c_str(), "--seed", seedText.c_str(),
          "--autoplay", "--script", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

int finish(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits (at most 20 s) until someone holds the store's lock.
bool lockTaken(const std::string& store) {
  for (int i = 0; i < 2000; ++i) {
    int fd = open((store + ".lock").c_str(), O_RDWR);
    if (fd >= 0) {
      const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
      close(fd);  // releases it again when it was ours
      if (!free) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Level 1's best score and stars and the unlocked level, as the store file holds them.
struct Progress {
  int score, stars, unlocked;
};
Progress storedProgress(const std::string& store) {
  destroyDataSingletons(nullptr);
  engine::SettingsStore::instance().open(store);
  UserData* u = UserData::sharedUserData();
  Progress p{u->GetLevelScore(1), u->GetLevelStarNum(1), u->GetUnlockLevel()};
  engine::SettingsStore::instance().close();
  destroyDataSingletons(nullptr);
  return p;
}

TEST(TwoCopiesOnOneProfile, TheSecondRunsReadOnlyAndTheFirstKeepsItsResults) {
  testsupport::TempDir dir;
  engine::setLogSink([](const std::string&) {});
  const std::string profile = dir.file("profile");
  const std::string store = profile + "/settings.db";
  const std::string script = dir.file("play.script");
  ASSERT_TRUE(testsupport::writeFile(script, kScript));

  const pid_t first = start(profile, script, 1, dir.file("first.txt"));
  ASSERT_TRUE(lockTaken(store)) << "the first copy never held the profile\n"
                                << slurp(dir.file("first.txt"));
  kill(first, SIGSTOP);  // it keeps the profile while the second copy plays a whole match

  const pid_t second = start(profile, script, 2, dir.file("second.txt"));
  EXPECT_EQ(finish(second), 0) << slurp(dir.file("second.txt"));
  const std::string said = slurp(dir.file("second.txt"));
  EXPECT_NE(said.find("read-only for this run (another copy of the program has it open)"),
            std::string::npos) << said;
  EXPECT_NE(said.find("autoplay: level 1 won"), std::string::npos) << said;

  kill(first, SIGCONT);
  EXPECT_EQ(finish(first), 0) << slurp(dir.file("first.txt"));
  const std::string played = slurp(dir.file("first.txt"));
  const size_t won = played.find("autoplay: level 1 won, ");
  ASSERT_NE(won, std::string::npos) << played;
  int stars = 0, score = 0;
  ASSERT_EQ(std::sscanf(played.c_str() + won, "autoplay: level 1 won, %d star(s), score %d",
                        &stars, &score), 2);

  const Progress p = storedProgress(store);
  EXPECT_EQ(p.score, score);
  EXPECT_EQ(p.stars, stars);
  EXPECT_EQ(p.unlocked, 2);
  engine::setLogSink(nullptr);
}

}  // namespace

#endif  // BJ_BUBBLEJAR
