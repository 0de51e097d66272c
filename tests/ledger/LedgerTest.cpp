// The ledger: the program's own session (welcome screen, map, matches, dialogs, the desktop
// activity) run headless in a child process and played by a seeded random player, killed with
// SIGKILL at a random frame and started again on the same profile, over and over. The test
// keeps its own book of every coin, booster and gift shot the player was granted or spent, as
// the player saw it, and after every change and every kill compares it with what the store
// holds: nothing lost, nothing doubled, the unlocked level and the stars never going back, the
// music and sound switches untouched (the player never moves them).

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/DataText.h"
#include "session/DesktopActivity.h"
#include "app/DesktopOptions.h"
#include "app/DesktopSession.h"
#include "LedgerPlayer.h"
#include "session/FrameHooks.h"
#include "Classes/UserData.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "support/TestSupport.h"

namespace ledger {
namespace {

constexpr int kBoosters = 3;
constexpr int kLevels = 60;
// Runs per case (four cases). The sanitizer build is several times slower, so its runs are
// shorter and more: its four cases make 204 kills; the release cases 80 kills in longer runs,
// which get further into matches.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRuns = 63;
constexpr int kLongestRun = 900;
#else
constexpr int kRuns = 25;
constexpr int kLongestRun = 3000;
#endif
// Every fifth run is closed by the player instead of killed.
constexpr int kQuitEvery = 5;

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the player owns, as the test counts it.
struct Book {
  int coins = 0;
  int boosters[kBoosters] = {};
  int gift = 0;
  int unlocked = 1;
  int stars[kLevels + 1] = {};
  bool music = true, effects = true;
  bool operator==(const Book& o) const {
    if (coins != o.coins || gift != o.gift || music != o.music || effects != o.effects) return false;
    for (int b = 0; b < kBoosters; ++b)
      if (boosters[b] != o.boosters[b]) return false;
    return true;
  }
};

std::string describe(const Book& b) {
  std::ostringstream s;
  s << "coins " << b.coins << ", boosters " << b.boosters[0] << "/" << b.boosters[1] << "/"
    << b.boosters[2] << ", gift " << b.gift << ", music "
    << b.music << ", effects " << b.effects;
  return s.str();
}

// The store as another program reads it: its own connection to the file, committed rows only.
class StoreReader {
 public:
  explicit StoreReader(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) db_ = nullptr;
  }
  ~StoreReader() { sqlite3_close(db_); }
  std::optional<std::string> text(const std::string& key) {
    if (!db_) return std::nullopt;
    sqlite3_stmt* q = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &q, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(q) == SQLITE_ROW && sqlite3_column_text(q, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    }
    sqlite3_finalize(q);
    return out;
  }
  int encoded(const std::string& key, int absent) {
    auto t = text(key);
    if (!t) return absent;
    const std::string decoded = UserData::parseStr(*t);
    return decoded.empty() ? absent : datatext::leadingInt(decoded);
  }
  bool flag(const std::string& key, bool absent) {
    auto t = text(key);
    return t ? std::atoi(t->c_str()) != 0 : absent;
  }
  /// What the store says the player owns. A booster charged for an armed bubble not fired yet
  /// is still the player's.
  Book book() {
    Book b;
    b.coins = encoded("USER_GOLD", 0);
    for (int i = 0; i < kBoosters; ++i)
      b.boosters[i] = encoded("SKILL_NUM_" + std::to_string(i), 0) +
                      encoded("SKILL_ARMED_" + std::to_string(i), 0);
    b.gift = encoded("GIFT_BUBBLE_NUM", 0);
    b.unlocked = encoded("UNLOCK_LEVEL", 1);
    for (int l = 1; l <= kLevels; ++l) b.stars[l] = encoded("LEVEL_STAR_" + std::to_string(l), 0);
    b.music = flag("SOUND_ON", true);
    b.effects = flag("MUSIC_ON", true);
    return b;
  }

 private:
  sqlite3* db_ = nullptr;
};

class Ledger {
 public:
  Ledger(const std::string& content, const std::string& profile, unsigned seed)
      : content_(content), profile_(profile), rng_(seed), seed_(seed) {
    rapidjson::Document cfg;
    cfg.Parse(readText(content + "/UI/ui_cfg.json").c_str());
    book_.coins = cfg["initgold"].GetInt();
    for (const auto& s : cfg["initskill"].GetArray())
      if (s["skillth"].GetInt() < kBoosters) book_.boosters[s["skillth"].GetInt()] = s["num"].GetInt();
    for (int l = 1; l <= kLevels; ++l) {
      rapidjson::Document level;
      level.Parse(readText(content + "/Level/Level_" + std::to_string(l) + ".json").c_str());
      if (level.IsObject() && level.HasMember("BallNumber")) shots_[l] = level["BallNumber"].GetInt();
    }
  }

  /// One launch: played until killed at a random frame, or closed by the player.
  void run(int index) {
    int toTest[2], fromTest[2];
    ASSERT_EQ(pipe(toTest), 0);
    ASSERT_EQ(pipe(fromTest), 0);
    const bool quits = index % kQuitEvery == kQuitEvery - 1;
    const int lastFrame = std::uniform_int_distribution<int>(20, kLongestRun)(rng_);
    const pid_t child = fork();
    if (child == 0) {
      close(toTest[0]);
      close(fromTest[1]);
      play(index, toTest[1], fromTest[0], quits ? lastFrame : 1 << 30);
    }
    close(toTest[1]);
    close(fromTest[0]);
    FILE* lines = fdopen(toTest[0], "r");
    char buffer[256];
    bool killed = false;
    while (fgets(buffer, sizeof buffer, lines)) {
      if (std::getenv("BJ_LEDGER_TRACE") && buffer[0] != 'F') std::fprintf(stderr, "%d: %s", index, buffer);
      std::istringstream line(buffer);
      std::string what;
      line >> what;
      if (what == "F") {
        int frame = 0;
        line >> frame;
        if (!quits && frame >= lastFrame) {
          kill(child, SIGKILL);
          killed = true;
          break;
        }
      } else if (!take(what, line, fromTest[1], index)) {
        kill(child, SIGKILL);
        killed = true;
        break;
      }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // What the player wrote before it died is still in the pipe: the changes it had started or
    // seen belong in the book (they are checked against the store below, not one by one).
    while (killed && fgets(buffer, sizeof buffer, lines)) {
      std::istringstream line(buffer);
      std::string what;
      line >> what;
      if (what != "F") note(what, line, index);
    }
    fclose(lines);
    close(fromTest[1]);
    if (killed) {
      ++kills_;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << index << " status " << status;
    }
    settleAfterStop(index);
  }

  int kills() const { return kills_; }
  int matches() const { return matches_; }
  int changes() const { return changes_; }

 private:
  [[noreturn]] void play(int index, int out, int in, int quitAfter) {
    engine::setLogSink([](const std::string&) {});
    DesktopOptions o;
    o.backend = engine::Backend::Null;
    o.contentDirs = {content_};
    o.profileDir = profile_;
    o.hasSeed = true;
    o.seed = long(seed_) * 1000 + index;
    o.silent = true;
    o.activity.videoReady = false;  // every video is watched for coins
    o.activity.giftAdAvailable = true;
    int status = 0;
    {
      DesktopSession session(o);
      DesktopActivity activity(o.activity, nullptr);
      activity.install(engine::NativeRegistry::instance());
      LedgerPlayer player(seed_ * 7919u + unsigned(index), out, in);
      player.quitAfter = quitAfter;
      AppDelegate game;
      session::FrameHooks hooks;
      hooks.beforeEachFrame([&](int frame) {
        // The first launch opens a few levels, so that gift boxes (after level 5) come up.
        if (frame == 0 && index == 0) UserData::sharedUserData()->SetValueByKey("UNLOCK_LEVEL", "8");
        return player.beforeFrame(frame);
      });
      status = session.run(game, hooks);
    }
    _exit(status);
  }

  // The player's line `what`; false when the book and the store disagree.
  bool take(const std::string& what, std::istringstream& line, int ack, int index) {
    if (!note(what, line, index)) return false;
    if (what == "P" || what == "X" || what == "A") return true;
    ++changes_;
    const bool same = compare("after " + what + " in run " + std::to_string(index));
    const char ok = 1;
    if (write(ack, &ok, 1) != 1) return false;
    return same;
  }

  // Enters the player's line into the book; false when it cannot be right.
  bool note(const std::string& what, std::istringstream& line, int index) {
    if (what == "P") {
      line >> pending_;
      pendingArgs_.clear();
      rewardBooked_ = false;
      int v;
      while (line >> v) pendingArgs_.push_back(v);
      return true;
    }
    if (what == "X") {
      // A match that was asked for may still be on its way (a slow loading screen): until one
      // starts, a kill may find the gift spent.
      if (pending_ == "start") startAsked_ = true;
      pending_.clear();
      return true;
    }
    if (what == "A") {
      line >> armed_;
      return true;
    }
    if (what == "W") {
      int booster = -1;
      line >> booster;
      if (booster >= 0 && booster < kBoosters) book_.boosters[booster] -= 1;
      armed_ = -1;
    } else if (what == "D") {
      std::string kind;
      line >> kind;
      return apply(kind, line, index);
    }
    return true;
  }

  bool apply(const std::string& kind, std::istringstream& line, int index) {
    if (kind == "reward" && !pendingArgs_.empty()) {
      if (!rewardBooked_) book_.coins += pendingArgs_[0];
      rewardBooked_ = false;
    } else if (kind == "buy" && pendingArgs_.size() == 3) {
      // A pack sets the count held to its size; one armed on the launcher is held besides.
      book_.boosters[pendingArgs_[0]] = pendingArgs_[1] + (armed_ == pendingArgs_[0] ? 1 : 0);
      book_.coins -= pendingArgs_[2];
    } else if (kind == "gift") {
      line >> book_.gift;
    } else if (kind == "start") {
      int level = 0, shots = 0;
      line >> level >> shots;
      ++matches_;
      EXPECT_EQ(shots, shots_[level] + book_.gift)
          << "run " << index << ": level " << level << " started with the gift of " << book_.gift;
      if (shots != shots_[level] + book_.gift) return false;
      book_.gift = 0;
      armed_ = -1;
      startAsked_ = false;
      if (pending_ == "start") pending_.clear();
      return true;
    }
    pending_.clear();
    return true;
  }

  bool compare(const std::string& when) {
    StoreReader store(profile_ + "/settings.db");
    const Book stored = store.book();
    bookRewardIfCredited(stored);
    EXPECT_EQ(describe(stored), describe(book_)) << when;
    bool ok = stored == book_;
    ok &= progressKept(stored, when);
    return ok;
  }

  // A reward is credited as soon as it reaches the engine thread, which may be before the player
  // has seen it: another change compared meanwhile (a shot leaving with a booster) finds the
  // coins already there. Booked once, here or at the player's "D reward", never twice.
  void bookRewardIfCredited(const Book& stored) {
    if (pending_ != "reward" || pendingArgs_.empty() || rewardBooked_) return;
    Book credited = book_;
    credited.coins += pendingArgs_[0];
    if (stored == credited && !(stored == book_)) {
      book_ = credited;
      rewardBooked_ = true;
    }
  }

  // Unlocked level and stars only ever go up.
  bool progressKept(const Book& stored, const std::string& when) {
    bool ok = true;
    EXPECT_GE(stored.unlocked, book_.unlocked) << when;
    ok &= stored.unlocked >= book_.unlocked;
    book_.unlocked = std::max(book_.unlocked, stored.unlocked);
    for (int l = 1; l <= kLevels; ++l) {
      EXPECT_GE(stored.stars[l], book_.stars[l]) << when << ", stars of level " << l;
      ok &= stored.stars[l] >= book_.stars[l];
      book_.stars[l] = std::max(book_.stars[l], stored.stars[l]);
    }
    return ok;
  }

  // After a kill the change in flight may or may not have been made, and a shot may have left
  // with the armed booster; the store must hold one of those books, nothing else.
  void settleAfterStop(int index) {
    std::vector<Book> allowed = {book_};
    auto withEach = [&allowed](auto change) {
      const size_t n = allowed.size();
      for (size_t i = 0; i < n; ++i) {
        Book b = allowed[i];
        change(b);
        allowed.push_back(b);
      }
    };
    if (pending_ == "reward" && !pendingArgs_.empty() && !rewardBooked_) withEach([this](Book& b) { b.coins += pendingArgs_[0]; });
    if (pending_ == "buy" && pendingArgs_.size() == 3)
      withEach([this](Book& b) {
        b.boosters[pendingArgs_[0]] = pendingArgs_[1] + (armed_ == pendingArgs_[0] ? 1 : 0);
        b.coins -= pendingArgs_[2];
      });
    if (pending_ == "start" || startAsked_) withEach([](Book& b) { b.gift = 0; });
    if (pending_ == "gift")
      for (int g : {1, 3, 5}) {
        Book b = book_;
        b.gift = g;
        allowed.push_back(b);
      }
    if (armed_ >= 0 && armed_ < kBoosters) withEach([this](Book& b) { b.boosters[armed_] -= 1; });

    StoreReader store(profile_ + "/settings.db");
    const Book stored = store.book();
    bool found = false;
    for (const Book& b : allowed) found |= b == stored;
    EXPECT_TRUE(found) << "after run " << index << " the store holds " << describe(stored)
                       << "; the book says " << describe(book_) << " (in flight: "
                       << (pending_.empty() ? "nothing" : pending_) << ", armed " << armed_ << ")";
    progressKept(stored, "after run " + std::to_string(index));
    if (found) book_ = stored;
    pending_.clear();
    rewardBooked_ = false;
    armed_ = -1;
    startAsked_ = false;
  }

  std::string content_, profile_;
  std::mt19937 rng_;
  unsigned seed_;
  Book book_;
  std::map<int, int> shots_;
  std::string pending_;
  std::vector<int> pendingArgs_;
  int armed_ = -1;
  bool startAsked_ = false;
  // The pending reward's coins are in the book already (seen in the store before its "D").
  bool rewardBooked_ = false;
  int kills_ = 0, matches_ = 0, changes_ = 0;
};

class LedgerRun : public ::testing::TestWithParam<unsigned> {};

TEST_P(LedgerRun, NothingOwnedIsLostOrDoubledThroughKillsAndRestarts) {
  testsupport::TempDir profile;
  Ledger ledger(testsupport::contentDir(), profile.path(), GetParam());
  for (int i = 0; i < kRuns && !HasFailure(); ++i) ledger.run(i);
  std::printf("ledger: seed %u: %d runs, %d kills, %d matches started, %d changes compared\n",
              GetParam(), kRuns, ledger.kills(), ledger.matches(), ledger.changes());
  EXPECT_GT(ledger.matches(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LedgerRun, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace ledger
