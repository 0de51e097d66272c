// A program killed without warning while it saves progress through the game's own facade keeps
// every value it had committed, and its store opens at the next launch.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/UserData.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

enum class What { Gold, Score, Stars, Booster };

// The n-th write of the saving program; the test knows the whole sequence.
struct Write {
  What what;
  int index;
  int value;
};

Write nthWrite(int n) {
  switch (n % 4) {
    case 0: return {What::Gold, 0, n * 7};
    case 1: return {What::Score, n % 12 + 1, n * 10};
    case 2: return {What::Stars, n % 12 + 1, n % 4};
    default: return {What::Booster, n % 3, n};
  }
}

void apply(UserData* user, const Write& w) {
  switch (w.what) {
    case What::Gold: user->SetUserGold(w.value); break;
    case What::Score: user->SetLevelScore(w.index, w.value); break;
    case What::Stars: user->SetLevelStarNum(w.index, w.value); break;
    case What::Booster: user->SetXXSkillNum(w.index, w.value); break;
  }
}

int readBack(UserData* user, What what, int index) {
  switch (what) {
    case What::Gold: return user->GetUserGold();
    case What::Score: return user->GetLevelScore(index);
    case What::Stars: return user->GetLevelStarNum(index);
    default: return user->GetXXSkillNum(index);
  }
}

using Model = std::map<std::pair<What, int>, int>;

Model afterWrites(int count) {
  Model m;
  for (int n = 0; n < count; ++n) {
    Write w = nthWrite(n);
    m[{w.what, w.index}] = w.value;
  }
  return m;
}

// The saving program: writes the sequence forever, reporting each write once it is committed.
[[noreturn]] void saveUntilKilled(const std::string& path, int reportFd) {
  engine::setLogSink([](const std::string&) {});
  engine::SettingsStore& store = engine::SettingsStore::instance();
  store.close();
  if (!store.open(path)) _exit(2);
  UserData* user = UserData::sharedUserData();
  for (int n = 0;; ++n) {
    apply(user, nthWrite(n));  // every setter flushes
    if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
  }
}

// Kills one saving program `delayUs` after it has reported `waitFor` commits and returns how
// many writes it reported in all.
int runAndKill(const std::string& path, int waitFor, useconds_t delayUs) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    saveUntilKilled(path, fds[1]);
  }
  close(fds[1]);
  int reported = 0;
  for (int n; reported < waitFor && read(fds[0], &n, sizeof n) == sizeof n;) reported = n + 1;
  usleep(delayUs);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "saving program ended by itself: " << WEXITSTATUS(status);
  for (int n; read(fds[0], &n, sizeof n) == sizeof n;) reported = n + 1;
  close(fds[0]);
  return reported;
}

TEST(KilledWhileSaving, EveryCommittedValueIsThereAndTheStoreOpens) {
  testsupport::TempDir dir;
  srand48(14);
  engine::setLogSink([](const std::string&) {});
  int killedMidRun = 0;
  for (int run = 0; run < 40; ++run) {
    const std::string path = dir.file("run" + std::to_string(run) + "/settings.db");
    fs::create_directories(fs::path(path).parent_path());
    // Mostly in the middle of the writes; every fourth run at any moment from the start, which
    // may be before the store is even open.
    bool fromStart = run % 4 == 0;
    int waitFor = fromStart ? 0 : static_cast<int>(lrand48() % 30);
    auto delay = static_cast<useconds_t>(fromStart ? lrand48() % 30000 : lrand48() % 3000);
    int reported = runAndKill(path, waitFor, delay);
    if (reported > 0) ++killedMidRun;

    engine::SettingsStore& store = engine::SettingsStore::instance();
    ASSERT_TRUE(store.open(path)) << "run " << run;
    UserData* user = UserData::sharedUserData();
    // The write in flight at the kill may or may not have been committed, but nothing else.
    const Model committed = afterWrites(reported);
    const Model inFlight = afterWrites(reported + 1);
    bool matchesCommitted = true, matchesInFlight = true;
    for (const auto& [key, value] : inFlight) {
      int stored = readBack(user, key.first, key.second);
      auto c = committed.find(key);
      matchesCommitted = matchesCommitted && stored == (c == committed.end() ? 0 : c->second);
      matchesInFlight = matchesInFlight && stored == value;
    }
    EXPECT_TRUE(matchesCommitted || matchesInFlight)
        << "run " << run << ": the store lost or mixed writes after " << reported << " commits";
    store.close();
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) {
      EXPECT_EQ(e.path().filename().string().find("settings.db.corrupt-"), std::string::npos)
          << "run " << run << " set its store aside";
    }
  }
  UserData::destroyInstance();
  engine::setLogSink(nullptr);
  EXPECT_GE(killedMidRun, 25) << "too few runs were killed in the middle of their writes";
}

}  // namespace
