#pragma once
// The level being played, read from its level file (Level/Level_<n>.json). Readers use the
// fields directly; only InitLveleData changes them.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameTypes.h"

struct LevelRead;

/// What a level file describes: the launcher's odds, the field, its overlays and tiles, the
/// goal, the shot budget and the star scores.
struct LevelDescription {
  std::vector<UPATA> sub;
  std::vector<::ObjChance> ObjChance;
  int Type = 0;
  int Number = 0;
  std::string Key;
  int BallNumber = 0;
  std::vector<LEVELDATA> bubble;
  std::vector<DOWNDATA> tile;
  int star1 = 0;
  int star2 = 0;
  int star3 = 0;
};

class planeData : public LevelDescription {
 public:
  /// The process-wide holder; created empty on first call.
  static planeData* getInstance();
  static void destroyInstance();
  static bool hasInstance();

  /// Replaces the held description by the file of `level`. A missing, unreadable or malformed
  /// file changes nothing (one log line) and returns false. Entries that are malformed, outside
  /// the grid, or that repeat a cell of their list are dropped with a log line each. The same
  /// text as the last read that had nothing to log is not parsed again: what it gave is kept
  /// (a match's level is read when it is tapped, when the loading screen leaves and when the
  /// match is built; a large level takes milliseconds to parse).
  bool InitLveleData(int level);

  /// The members of a level file, all that InitLveleData reads; the content checker names any
  /// other, so a member read here must be listed here.
  static constexpr const char* kFileMembers[] = {"ObjChance", "bubble", "sub",       "tile",
                                                 "Star",      "LevelType", "BallNumber"};

  /// Bounds of the numbers a level file holds; a value outside is clamped with a log line.
  static constexpr int kMaxShots = 999;
  static constexpr int kMaxStarScore = 100000000;
  static constexpr int kMaxGoalNumber = 9999;

  /// Reads `level` and says whether a match of it could be played to its end: the file must be
  /// readable, give shots, and name a launcher candidate the bubble catalogue can build. A
  /// level that cannot is refused with a log line naming its file and the reason.
  bool checkPlayable(int level);

  /// The file that holds a level: "Level/Level_<level>.json".
  static std::string levelFilePath(int level);

 private:
  planeData() = default;
  std::set<int> audited_;  // levels whose keys checkPlayable has named
  std::shared_ptr<const LevelRead> lastRead_;  // the last read that logged nothing
};
