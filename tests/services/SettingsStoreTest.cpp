#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "support/TestSupport.h"

using engine::SettingsStore;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
  }
  void TearDown() override {
    store().close();
    engine::setLogSink(nullptr);
  }

  SettingsStore& store() { return SettingsStore::instance(); }
  std::string path() const { return dir_.file("profile/settings.db"); }
  void reopen() {
    store().close();
    ASSERT_TRUE(store().open(path()));
  }
  std::vector<std::string> setAsideFiles() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(fs::path(path()).parent_path())) {
      if (e.path().filename().string().find("settings.db.corrupt-") == 0) {
        found.push_back(e.path().string());
      }
    }
    return found;
  }
  bool logged(const std::string& part) const {
    for (const std::string& l : logLines_) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir_;
  std::vector<std::string> logLines_;
};

TEST_F(SettingsStoreTest, EveryKindOfValueSurvivesAReopen) {
  ASSERT_TRUE(store().open(path()));
  store().setBoolForKey("FIRST_TIME_VALUE", true);
  store().setIntegerForKey("HAVE_RATE_LEVEL", -12);
  store().setFloatForKey("SOUND_VOLUME_PERCENT", 0.1f);
  store().setStringForKey("USER_GOLD", "MTIz");
  store().setStringForKey("empty", "");
  ASSERT_TRUE(store().flush());
  reopen();
  EXPECT_TRUE(store().getBoolForKey("FIRST_TIME_VALUE"));
  EXPECT_EQ(store().getIntegerForKey("HAVE_RATE_LEVEL", 6), -12);
  EXPECT_EQ(store().getFloatForKey("SOUND_VOLUME_PERCENT"), 0.1f);
  EXPECT_EQ(store().getStringForKey("USER_GOLD"), "MTIz");
  EXPECT_TRUE(store().hasKey("empty"));
  EXPECT_EQ(store().getStringForKey("empty", "default"), "");
}

TEST_F(SettingsStoreTest, AbsentKeysReadAsTheirDefaults) {
  ASSERT_TRUE(store().open(path()));
  EXPECT_FALSE(store().hasKey("AD_FREE"));
  EXPECT_TRUE(store().getBoolForKey("SOUND_ON", true));
  EXPECT_EQ(store().getIntegerForKey("HAVE_RATE_LEVEL", 6), 6);
  EXPECT_EQ(store().getFloatForKey("x", 2.5f), 2.5f);
  EXPECT_EQ(store().getStringForKey("UNLOCK_LEVEL", "1"), "1");
}

TEST_F(SettingsStoreTest, WritesAreSeenAtOnceButStoredOnlyByFlush) {
  ASSERT_TRUE(store().open(path()));
  store().setIntegerForKey("kept", 1);
  store().flush();
  store().setIntegerForKey("kept", 2);
  store().setIntegerForKey("staged", 3);
  EXPECT_EQ(store().getIntegerForKey("kept"), 2);

  // Another connection sees only the committed state.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key='kept'", -1, &q,
                               nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(q, 0), 1);
  sqlite3_finalize(q);
  sqlite3_close(other);
}

TEST_F(SettingsStoreTest, RemovedKeyStaysRemovedAfterReopen) {
  ASSERT_TRUE(store().open(path()));
  store().setBoolForKey("HAVE_RATE", true);
  store().flush();
  store().removeKey("HAVE_RATE");
  store().flush();
  reopen();
  EXPECT_FALSE(store().hasKey("HAVE_RATE"));
}

// A write of the value already held commits nothing; any write that changes what a getter
// gives (the value, or only the kind it was written as) is committed. Each case writes a key,
// flushes, writes it again and flushes; another connection tells whether the second flush
// committed, and a reopen shows what the file holds.
TEST_F(SettingsStoreTest, OnlyWritesThatChangeAValueAreCommitted) {
  using Write = void (*)(SettingsStore&);
  struct Case {
    const char* name;
    Write first, second;
    bool commits;
    const char* textAfter;  // getStringForKey after a reopen
  };
  const Case cases[] = {
      {"same integer", [](SettingsStore& s) { s.setIntegerForKey("k", 12); },
       [](SettingsStore& s) { s.setIntegerForKey("k", 12); }, false, "12"},
      {"same text", [](SettingsStore& s) { s.setStringForKey("k", "MTI="); },
       [](SettingsStore& s) { s.setStringForKey("k", "MTI="); }, false, "MTI="},
      {"same bool", [](SettingsStore& s) { s.setBoolForKey("k", true); },
       [](SettingsStore& s) { s.setBoolForKey("k", true); }, false, "1"},
      {"other integer", [](SettingsStore& s) { s.setIntegerForKey("k", 12); },
       [](SettingsStore& s) { s.setIntegerForKey("k", 13); }, true, "13"},
      {"text one space longer", [](SettingsStore& s) { s.setStringForKey("k", "a"); },
       [](SettingsStore& s) { s.setStringForKey("k", "a "); }, true, "a "},
      {"same number as text, then as a float", [](SettingsStore& s) { s.setStringForKey("k", "1.50"); },
       [](SettingsStore& s) { s.setFloatForKey("k", 1.5f); }, true, "1.5"},
      {"removed, then written as it was", [](SettingsStore& s) { s.setIntegerForKey("k", 4); },
       [](SettingsStore& s) { s.removeKey("k"); s.flush(); s.setIntegerForKey("k", 4); }, true,
       "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store().close();
    fs::remove_all(fs::path(path()).parent_path());
    ASSERT_TRUE(store().open(path()));
    c.first(store());
    ASSERT_TRUE(store().flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    auto version = [other] {
      sqlite3_stmt* q = nullptr;
      sqlite3_prepare_v2(other, "PRAGMA data_version", -1, &q, nullptr);
      sqlite3_step(q);
      const long long v = sqlite3_column_int64(q, 0);
      sqlite3_finalize(q);
      return v;
    };
    const long long before = version();
    c.second(store());
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(version() != before, c.commits);
    sqlite3_close(other);

    reopen();
    EXPECT_EQ(store().getStringForKey("k", "absent"), c.textAfter);
  }
}

TEST_F(SettingsStoreTest, UsesAWriteAheadJournal) {
  ASSERT_TRUE(store().open(path()));
  store().setIntegerForKey("a", 1);
  store().flush();
  EXPECT_TRUE(fs::exists(path() + "-wal"));
}

TEST_F(SettingsStoreTest, ValuesSetBeforeOpeningAreKeptAndStored) {
  store().setIntegerForKey("early", 7);
  ASSERT_TRUE(store().open(path()));
  EXPECT_EQ(store().getIntegerForKey("early"), 7);
  store().flush();
  reopen();
  EXPECT_EQ(store().getIntegerForKey("early"), 7);
}

// The child commits one pair of keys per flush and reports each commit through a pipe; it is
// killed without warning while it keeps writing. Every reported commit must be there, and no
// flush may be half there.
TEST_F(SettingsStoreTest, KillingTheProcessLosesNoCommittedValue) {
  store().close();
  fs::create_directories(fs::path(path()).parent_path());
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    SettingsStore& s = SettingsStore::instance();
    if (!s.open(path())) _exit(2);
    for (int i = 0;; ++i) {
      s.setIntegerForKey("a_" + std::to_string(i), i);
      s.setStringForKey("b_" + std::to_string(i), std::string(300, char('a' + i % 26)));
      if (!s.flush()) _exit(3);
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  close(pipeFds[1]);
  int lastCommitted = -1;
  for (int got; lastCommitted < 40 && read(pipeFds[0], &got, sizeof got) == sizeof got;) {
    lastCommitted = got;
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
  ASSERT_GE(lastCommitted, 40);

  ASSERT_TRUE(store().open(path()));
  for (int i = 0; i <= lastCommitted; ++i) {
    EXPECT_EQ(store().getIntegerForKey("a_" + std::to_string(i), -1), i) << i;
  }
  for (int i = 0; i < lastCommitted + 1000; ++i) {
    std::string n = std::to_string(i);
    ASSERT_EQ(store().hasKey("a_" + n), store().hasKey("b_" + n)) << "half a flush at " << i;
    if (store().hasKey("b_" + n)) {
      EXPECT_EQ(store().getStringForKey("b_" + n).size(), 300u);
    }
  }
  EXPECT_TRUE(setAsideFiles().empty());
}

// A forked copy of the program (the expert player's probes are) lets go of the parent's file:
// what it writes stays in its memory, and a store it opens afterwards holds only its own
// writes. The statements of a commit are compiled once per open file; kept across the fork,
// they would run a later store's commit on the parent's connection, into the parent's file.
TEST_F(SettingsStoreTest, AForkedCopyThatLetsGoOfTheFileNeverWritesIntoIt) {
  ASSERT_TRUE(store().open(path()));
  store().setIntegerForKey("coins", 5);
  ASSERT_TRUE(store().flush());
  const std::string own = dir_.file("copy/settings.db");
  fs::create_directories(fs::path(own).parent_path());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SettingsStore& s = SettingsStore::instance();
    s.forgetFileAfterFork();
    s.setIntegerForKey("coins", 6);
    s.flush();
    if (s.getIntegerForKey("coins", -1) != 6) _exit(2);
    if (!s.open(own)) _exit(3);
    s.setIntegerForKey("probe", 1);
    _exit(s.flush() ? 0 : 4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  reopen();
  EXPECT_EQ(store().getIntegerForKey("coins", -1), 5);
  EXPECT_FALSE(store().hasKey("probe"));
  store().close();
  ASSERT_TRUE(store().open(own));
  EXPECT_EQ(store().getIntegerForKey("probe", -1), 1);
}

// A store with enough rows to span many pages, closed cleanly (journal folded into the file).
void writeLargeStore(const std::string& path) {
  SettingsStore& s = SettingsStore::instance();
  ASSERT_TRUE(s.open(path));
  for (int i = 0; i < 400; ++i) s.setStringForKey("LEVEL_SCORE_" + std::to_string(i), std::string(200, 'x'));
  s.close();
  ASSERT_FALSE(fs::exists(path + "-wal"));
}

struct Damage {
  const char* name;
  void (*apply)(const std::string& path);
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

const Damage kDamages[] = {
    {"garbage", [](const std::string& p) {
       testsupport::writeFile(p, std::string(5000, '\x5a') + "not a store");
     }},
    {"truncated to half", [](const std::string& p) {
       writeLargeStore(p);
       fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"truncated inside the first page", [](const std::string& p) {
       writeLargeStore(p);
       fs::resize_file(p, 700);
     }},
    {"page overwritten", [](const std::string& p) {
       writeLargeStore(p);
       std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
       f.seekp(4096 * 3);
       std::string junk(4096, '\xee');
       f.write(junk.data(), junk.size());
     }},
    {"another program's database", [](const std::string& p) {
       sqlite3* db = nullptr;
       sqlite3_open(p.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE settings (x)", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     }},
};

class DamagedStoreTest : public SettingsStoreTest,
                         public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsSetAsideWithALogLineAndReplacedByAnEmptyStore) {
  fs::create_directories(fs::path(path()).parent_path());
  GetParam().apply(path());
  logLines_.clear();

  EXPECT_TRUE(store().open(path()));
  EXPECT_TRUE(logged("moved aside")) << "no log line about " << path();
  EXPECT_TRUE(logged(path()));
  ASSERT_EQ(setAsideFiles().size(), 1u);
  EXPECT_FALSE(store().hasKey("LEVEL_SCORE_1"));

  // The fresh store works.
  store().setIntegerForKey("UNLOCK", 5);
  ASSERT_TRUE(store().flush());
  reopen();
  EXPECT_EQ(store().getIntegerForKey("UNLOCK"), 5);
  EXPECT_EQ(setAsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         testsupport::ParamName());

// Here the table vanishes under the open store (another program dropped it); the flush that
// finds out writes everything it holds into a new store.
TEST_F(SettingsStoreTest, StoreDamagedWhileOpenIsRebuiltFromMemoryAtTheNextFlush) {
  ASSERT_TRUE(store().open(path()));
  store().setIntegerForKey("UNLOCK_LEVEL", 12);
  ASSERT_TRUE(store().flush());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE settings", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  store().setIntegerForKey("USER_GOLD", 300);
  EXPECT_TRUE(store().flush());
  EXPECT_TRUE(logged("damaged while open"));
  EXPECT_EQ(setAsideFiles().size(), 1u);
  reopen();
  EXPECT_EQ(store().getIntegerForKey("UNLOCK_LEVEL"), 12);
  EXPECT_EQ(store().getIntegerForKey("USER_GOLD"), 300);
}

// SQLite goes on writing into a file that was deleted under it, so every later write was lost at
// exit. The flush that finds the file gone (or another file in its place) writes everything
// held in memory into a store at the path.
TEST_F(SettingsStoreTest, StoreDeletedOrReplacedWhileOpenIsWrittenAnewAtTheNextFlush) {
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "deleted");
    fs::remove_all(fs::path(path()).parent_path());
    logLines_.clear();
    ASSERT_TRUE(store().open(path()));
    store().setIntegerForKey("UNLOCK_LEVEL", 12);
    ASSERT_TRUE(store().flush());
    fs::remove(path());
    if (replaced) testsupport::writeFile(path(), "");
    store().setIntegerForKey("USER_GOLD", 300);
    EXPECT_TRUE(store().flush());
    EXPECT_TRUE(logged("deleted or replaced while open"));
    reopen();
    EXPECT_EQ(store().getIntegerForKey("UNLOCK_LEVEL"), 12);
    EXPECT_EQ(store().getIntegerForKey("USER_GOLD"), 300);
    store().close();
  }
}

// One program writes a store at a time. While another holds its lock, this one reads the
// store as it stands and keeps its own changes in memory, and says so.
TEST_F(SettingsStoreTest, AStoreAnotherProgramHoldsOpensAsAReadOnlyView) {
  ASSERT_TRUE(store().open(path()));
  store().setIntegerForKey("LEVEL_SCORE_2", 28545);
  store().close();

  const int other = ::open((path() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(store().open(path()));
  EXPECT_NE(store().readOnlyReason(), "");
  EXPECT_TRUE(logged("read-only"));
  EXPECT_EQ(store().getIntegerForKey("LEVEL_SCORE_2"), 28545);
  store().setIntegerForKey("LEVEL_SCORE_2", 16735);
  EXPECT_EQ(store().getIntegerForKey("LEVEL_SCORE_2"), 16735);  // this run sees its own play
  EXPECT_FALSE(store().flush()) << "a write that is not saved must not pass for one";
  store().close();
  ::close(other);

  ASSERT_TRUE(store().open(path()));
  EXPECT_EQ(store().readOnlyReason(), "");
  EXPECT_EQ(store().getIntegerForKey("LEVEL_SCORE_2"), 28545);
}

TEST_F(SettingsStoreTest, EmptyFileIsAnEmptyStoreNotDamage) {
  testsupport::writeFile(path(), "");
  EXPECT_TRUE(store().open(path()));
  EXPECT_TRUE(setAsideFiles().empty());
}

// A path that cannot be opened is not damage: nothing is moved, values live in memory.
TEST_F(SettingsStoreTest, UnopenablePathKeepsValuesInMemoryAndMovesNothing) {
  fs::create_directories(path());  // a folder where the file should be
  EXPECT_FALSE(store().open(path()));
  EXPECT_TRUE(logged("in memory only"));
  EXPECT_TRUE(fs::is_directory(path()));
  EXPECT_TRUE(setAsideFiles().empty());
  store().setIntegerForKey("k", 3);
  EXPECT_EQ(store().getIntegerForKey("k"), 3);
  EXPECT_TRUE(store().flush());
}

}  // namespace
