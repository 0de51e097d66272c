#pragma once
// State shared by the checks of one run: the folder, the problems found, and what the data
// checks learned that the player checks need (which armatures and movements the content uses).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/GameTypes.h"
#include "ContentChecker.h"
#include "engine/anim/ArmatureData.h"
#include "engine/ui/LayoutData.h"

namespace contentcheck {

/// One use of an armature by the game: the movements it plays and the events it needs.
struct ArmatureUse {
  std::set<std::string> movements;
  std::map<std::string, std::string> events;  // movement -> frame event it must raise
  std::set<std::string> oneEvent;             // removal movements: exactly one frame event
  std::set<std::string> bones;
  std::string why;                            // who uses it, for the message
};

struct CheckContext {
  std::string dir;
  std::vector<Problem> problems;
  std::string lastLog;  // the engine's last log line: a parser names the place of its fault

  void error(const std::string& file, const std::string& place, const std::string& message) {
    problems.push_back({file, place, message});
  }
  bool exists(const std::string& rel) const;
  /// Reads a content file; false (and a problem) when it is missing.
  bool read(const std::string& rel, std::string& out, const std::string& neededBy);
  /// Reports a missing picture named at (file, place).
  void picture(const std::string& rel, const std::string& file, const std::string& place);
  /// Reports a missing character map or one whose size does not fit `cells` glyphs of w x h.
  void charMap(const std::string& rel, int w, int h, int cells, const std::string& file,
               const std::string& place);

  // Catalogues, by key (the first row of a repeated key).
  std::map<std::string, BUBBLE_DATA> bubbles;
  std::map<std::string, OverlayRowData> overlays;
  std::map<std::string, OverlayRowData> tiles;
  std::set<std::string> launcherKeys;  // keys some level offers to the launcher
  std::set<int> gemColours;            // colours a gem can show

  // Filled by the data checks, read by the player checks.
  std::vector<std::string> armatureFiles;           // every armature file the game registers
  std::map<std::string, std::string> armatureFileWhy;
  std::map<std::string, ArmatureUse> armatureUses;  // armature name -> use
  std::set<std::string> guideWidgets;                // page widgets of the tutorial layout
  int levelCount = 0;
  struct MapButton {
    int level, page, row;  // row of CSV/Point.csv
  };
  std::vector<MapButton> mapButtons;

  // Filled by the player checks.
  std::map<std::string, std::pair<std::string, engine::ArmatureData>> armatures;  // name -> file
  std::map<std::string, engine::LayoutData> layouts;

  ArmatureUse& use(const std::string& armature, const std::string& why) {
    ArmatureUse& u = armatureUses[armature];
    if (u.why.empty()) u.why = why;
    return u;
  }
};

void checkCatalogues(CheckContext& c);
void checkLevels(CheckContext& c);
void checkConfiguration(CheckContext& c);
void checkSounds(CheckContext& c);
void checkArmatures(CheckContext& c);
void checkLayouts(CheckContext& c);
void checkShapes(CheckContext& c);
void checkFixedPictures(CheckContext& c);

}  // namespace contentcheck
