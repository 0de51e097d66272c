#pragma once
// The level being played, read from its level file (Level/Level_<n>.json). Readers use the
// fields directly; only InitLveleData changes them.

#include <string>
#include <vector>

#include "GameTypes.h"

class planeData {
 public:
  /// The process-wide holder; created empty on first call.
  static planeData* getInstance();
  static void destroyInstance();
  static bool hasInstance();

  /// Replaces the held description by the file of `level`. A missing, unreadable or malformed
  /// file changes nothing (one log line) and returns false. Entries that are malformed, outside
  /// the grid, or that repeat a cell of their list are dropped with a log line each.
  bool InitLveleData(int level);

  /// The file that holds a level: "Level/Level_<level>.json".
  static std::string levelFilePath(int level);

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

 private:
  planeData() = default;
};
