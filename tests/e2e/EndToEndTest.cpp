// The whole game through the desktop program, off-screen, as a player meets it: a fresh
// profile, the welcome screen, the map and level 1 reached through touches, the match played to
// a win by the autoplayer through touches, the result dialog's menu button back to the map,
// where level 2 opens; then the program started again on the same profile, which shows and
// keeps what was won.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "Classes/UserData.h"
#include "engine/services/SettingsStore.h"
#include "support/TestSupport.h"

#ifdef BJ_PROGRAM

namespace {

// The screen the program draws: a quarter of the design width, so that software drawing stays
// cheap (it takes most of a run's time); touches are given by tag all the same.
constexpr int kScreenWidth = 180;
constexpr int kScreenHeight = 320;
constexpr float kPixelsPerPoint = kScreenWidth / 720.f;
// Coins a watched video grants in these runs.
constexpr int kVideoReward = 70;

struct ProgramRun {
  int status = -1;
  std::string log;
};

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A box in design points (origin bottom-left), as the screenshots show it.
struct Box {
  float left, bottom, width, height;
};

// Where the map shows a level: its row, the slot of each of its three stars and its best score.
// The list opens at its top while fewer than 4 levels are open: its top edge is 420 points
// above the middle of the screen, rows are 140 points high, the stars 66.6 points apart.
float rowMiddle(int level) { return 1060.f - 140.f * level + 70.f; }
Box mapRow(int level) { return {100.f, rowMiddle(level) - 50.f, 520.f, 100.f}; }
Box starSlot(int level, int star) {
  return {416.f + 66.6f * star, rowMiddle(level) - 24.f, 56.f, 56.f};
}
Box bestScore(int level) { return {200.f, rowMiddle(level) - 30.f, 180.f, 50.f}; }

// A screenshot's pixels.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool loaded() const { return surface_ != nullptr; }
  /// Share of the pixels of box `a` that differ clearly from the same place in box `b` of
  /// `other` (the boxes have the same size).
  double differenceBetween(const Box& a, const Picture& other, const Box& b) const {
    const int w = int(a.width * kPixelsPerPoint), h = int(a.height * kPixelsPerPoint);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Uint8* p = pixel(a, x, y);
        const Uint8* q = other.pixel(b, x, y);
        int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
        if (d > 48) ++differing;
      }
    }
    return double(differing) / double(w * h);
  }

 private:
  // Pixel (x, y) counted from the box's top-left corner.
  const Uint8* pixel(const Box& box, int x, int y) const {
    const int left = int(box.left * kPixelsPerPoint);
    const int top = int((1280.f - box.bottom - box.height) * kPixelsPerPoint);
    const auto* bytes = static_cast<const Uint8*>(surface_->pixels);
    return bytes + (top + y) * surface_->pitch + (left + x) * 4;
  }

  SDL_Surface* surface_ = nullptr;
};

// What the program's log says of the match the autoplayer played.
struct PlayedMatch {
  bool found = false;
  int stars = 0;
  int score = 0;
};

PlayedMatch wonMatch(const std::string& log, int level) {
  PlayedMatch m;
  const std::string head = "autoplay: level " + std::to_string(level) + " won, ";
  size_t at = log.find(head);
  if (at == std::string::npos) return m;
  m.found = std::sscanf(log.c_str() + at + head.size(), "%d star(s), score %d", &m.stars,
                        &m.score) == 2;
  return m;
}

// What a player keeps: the highest open level, level 1's stars and best score, the coins.
struct Progress {
  int unlocked, stars, bestScore, coins;
  bool operator==(const Progress& o) const {
    return unlocked == o.unlocked && stars == o.stars && bestScore == o.bestScore &&
           coins == o.coins;
  }
};
std::ostream& operator<<(std::ostream& out, const Progress& p) {
  return out << "unlocked " << p.unlocked << ", stars " << p.stars << ", best score "
             << p.bestScore << ", coins " << p.coins;
}

class EndToEndTest : public ::testing::Test {
 protected:
  /// Runs the program on the test's profile with a script; returns its status and its log.
  ProgramRun play(const std::string& name, const std::string& script, bool autoplay) {
    std::string scriptFile = dir.file(name + ".txt");
    EXPECT_TRUE(testsupport::writeFile(scriptFile, script));
    std::string logFile = dir.file(name + ".log");
    // The frame budget only stops a run whose script waits for something that never comes.
    std::string command = std::string(BJ_PROGRAM) + " --content " + testsupport::contentDir() +
                          " --profile " + dir.file("profile") + " --offscreen --window " +
                          std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) +
                          " --seed 3 --frames 8000 --video-reward " +
                          std::to_string(kVideoReward) + " --script " + scriptFile +
                          (autoplay ? " --autoplay" : "") + " > " + logFile + " 2>&1";
    ProgramRun run;
    run.status = std::system(command.c_str());
    run.log = readText(logFile);
    return run;
  }
  /// Reads the progress the program stored, with the game's own decoding.
  Progress stored() {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    EXPECT_TRUE(store.open(dir.file("profile/settings.db")));
    UserData* user = UserData::sharedUserData();
    Progress p{user->GetUnlockLevel(), user->GetLevelStarNum(1), user->GetLevelScore(1),
               user->GetUserGold()};
    store.close();
    return p;
  }
  /// The coins a new player starts with.
  static int startingCoins() {
    rapidjson::Document config;
    config.Parse(readText(testsupport::contentDir() + "/UI/ui_cfg.json").c_str());
    return config.IsObject() && config.HasMember("initgold") && config["initgold"].IsInt()
               ? config["initgold"].GetInt()
               : -1;
  }
  std::string shot(const std::string& name) { return dir.file(name + ".png"); }
  void TearDown() override { UserData::destroyInstance(); }

  testsupport::TempDir dir;
};

TEST_F(EndToEndTest, LevelOneWonThroughTouchesOpensLevelTwoAndARestartKeepsTheProgress) {
  // Welcome, map, level 1; the autoplayer plays the match (tutorial guide included) to its
  // result dialog; its menu button leads back to the map, where a video earns coins and level
  // 2's row starts level 2. Tags: 19991 "play", 6000 + n level n's button, 7777 the result
  // dialog, 20001 its menu button, 40 the map, 199982 the free-coins button, 41 a match.
  const std::string won = "60 tap @19991\n"
                          "110 tap @6001\n"
                          "200 wait 7777\n"
                          "300 screenshot " + shot("result") + "\n"
                          "310 tap @20001\n"
                          "320 wait 40\n"
                          "350 screenshot " + shot("map_won") + "\n"
                          "360 tap @199982\n"
                          "900 tap @6002\n"
                          "910 wait 41\n"
                          "920 end\n";
  ProgramRun first = play("first", won, true);
  ASSERT_EQ(first.status, 0) << first.log;
  const PlayedMatch match = wonMatch(first.log, 1);
  ASSERT_TRUE(match.found) << first.log;
  EXPECT_GE(match.stars, 1);
  EXPECT_NE(first.log.find("onEvent win_level level_id=1"), std::string::npos) << first.log;
  EXPECT_NE(first.log.find("into_level level_id=2"), std::string::npos) << first.log;

  // What the win stored: the next level, the stars and best score the match ended with, and
  // the coins the video earned on top of a new player's.
  const Progress kept = stored();
  EXPECT_EQ(kept, (Progress{2, match.stars, match.score, startingCoins() + kVideoReward}));

  // The map after the win: level 2's row is open (it differs from the locked row 3); row 1
  // shows as many lit stars as were won and a best score (its star slots and score differ from
  // those of row 2, which has neither).
  Picture mapWon(shot("map_won"));
  ASSERT_TRUE(mapWon.loaded()) << SDL_GetError();
  EXPECT_GT(mapWon.differenceBetween(mapRow(2), mapWon, mapRow(3)), 0.2);
  for (int star = 0; star < 3; ++star) {
    const double lit = mapWon.differenceBetween(starSlot(1, star), mapWon, starSlot(2, star));
    if (star < match.stars) {
      EXPECT_GT(lit, 0.1) << "star " << star + 1;
    } else {
      EXPECT_LT(lit, 0.02) << "star " << star + 1;
    }
  }
  EXPECT_GT(mapWon.differenceBetween(bestScore(1), mapWon, bestScore(2)), 0.05);

  // Started again on the same profile: the map shows the same rows, the locked row 3 starts
  // nothing, level 2 starts, and nothing is seeded again.
  const std::string again = "60 tap @19991\n"
                            "110 wait 40\n"
                            "140 screenshot " + shot("map_again") + "\n"
                            "150 tap @6003\n"
                            "200 tap @6002\n"
                            "210 wait 41\n"
                            "220 end\n";
  ProgramRun second = play("second", again, false);
  ASSERT_EQ(second.status, 0) << second.log;
  EXPECT_EQ(second.log.find("into_level level_id=3"), std::string::npos) << second.log;
  EXPECT_NE(second.log.find("into_level level_id=2"), std::string::npos) << second.log;
  Picture mapAgain(shot("map_again"));
  ASSERT_TRUE(mapAgain.loaded()) << SDL_GetError();
  for (int level = 1; level <= 3; ++level) {
    EXPECT_LT(mapAgain.differenceBetween(mapRow(level), mapWon, mapRow(level)), 0.01)
        << "row " << level;
  }
  EXPECT_EQ(stored(), kept);
}

}  // namespace

#endif
