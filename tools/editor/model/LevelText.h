#pragma once
// A level file (Level/Level_<n>.json) as the editor holds it: the game's own records in file
// order, read from and written to the file's text. Writing keeps the members in the order the
// content generator writes them and its layout, so a shipped level saved unchanged is
// byte-identical.

#include <string>
#include <vector>

#include "Classes/GameTypes.h"

namespace leveledit {

struct Level {
  std::vector<ObjChance> chances;  ///< "ObjChance": the launcher's candidates
  std::vector<LEVELDATA> bubbles;  ///< "bubble", in file order
  std::vector<UPATA> subs;         ///< "sub": stored, the game builds nothing from it
  std::vector<DOWNDATA> tiles;     ///< "tile", in file order
  int star1 = 0, star2 = 0, star3 = 0;
  int goalType = 0, goalNumber = 0;
  std::string goalKey;
  int shots = 0;  ///< "BallNumber"
};

bool operator==(const Level& a, const Level& b);
inline bool operator!=(const Level& a, const Level& b) { return !(a == b); }

/// Parses a level file's text. False, with the reason in `error`, when it is not a JSON
/// object; members of the wrong type read as the game reads them (0, "", an empty list), so
/// that the checks report what would be saved.
bool parseLevel(const std::string& text, Level& out, std::string& error);

/// The file's text, in the content generator's layout, ending with a line feed.
std::string writeLevel(const Level& level);

}  // namespace leveledit
