#pragma once
// The interface and economy configuration (UI/ui_cfg.json), read once at start-up, and the count
// of level files. Screens read the record lists directly.

#include <string>
#include <vector>

#include "UiConfigTypes.h"

class UiConfig {
 public:
  /// The process-wide holder; created with the defaults on first call.
  static UiConfig* getInstance();
  static void destroyInstance();
  static bool hasInstance();

  /// Reads the file. A missing or malformed file keeps the current values (one log line).
  bool InitUiConfig(const std::string& path);

  /// The members of the file, all that InitUiConfig reads; the content checker wants each and
  /// names any other, so a member read here must be listed here.
  static constexpr const char* kFileMembers[] = {
      "debug",           "rated",           "noRate",          "RateloseTime",  "initgold",
      "levelCount",      "initskill",       "guid_param",      "shop",          "skillitems",
      "selectedskill",   "mainskill",       "goalmaps",        "mainadd5",      "scrollviewbg",
      "scrollmenupic",   "scoreparam",      "bigscoreparam",   "encourage",     "lavebubbleparam",
      "lavebubblecolor", "buy_notice",      "selected_notice", "mainlvparam",   "ComboFont",
      "ComboFontParam",  "ComboArm",        "ComboArmParam"};

  /// The "bgpath" of the map page; the last entry's when no entry has that page; "" when the
  /// list is empty.
  std::string getScrollViewBg(int page) const;
  /// The "picpath" for a star count; the first entry's when unlisted; "" when the list is empty.
  std::string getScrollMenuPic(int starCount) const;
  /// True when the level has tutorial pages.
  bool getHaveGuid(int level) const;
  /// The tutorial pages of the level; the first entry when the level has none; an empty record
  /// when there are no entries at all.
  GUIDPARAM getGuidPicArray(int level) const;
  /// The number of consecutive readable level files from level 1, counted once with `pathPattern`
  /// (one integer placeholder) and remembered. With no pattern: the remembered count, or -1
  /// when it has not been counted yet.
  int getMaxConfigLevel(const std::string& pathPattern = std::string());

  /// The score-label style of score s: the first entry whose bound is at least s, else the last
  /// entry; nullptr when the list is empty.
  const SCOREPARAM* getScoreParam(int score, bool big = false) const;
  /// The counter style for n shots left: the first entry whose bound is above n; nullptr when
  /// none is (the style does not change).
  const LAVEBUBBLECOLOR* getLaveBubbleColor(int shotsLeft) const;

  /// Shots granted by the three-bubble reward (continue offer and booster).
  static constexpr int kAddBubbleReward = 3;

  bool debug = false;
  int rated = 10;
  int noRate = 5;
  int RateloseTime = 10;
  int initgold = 0;
  int levelCount = 0;
  std::vector<INITSKILL> initskill;
  std::vector<GUIDPARAM> guid_param;
  std::vector<SHOPCONFIG> shop;
  std::vector<SKILLITEMS> skillitems;
  MAINSKILL selectedskill;
  MAINSKILL mainskill;
  std::vector<GOALMAP> goalmaps;
  MAINADD5 mainadd5;
  std::vector<SCROLLVIEWBG> scrollviewbg;
  std::vector<SCROLLMENUPIC> scrollmenupic;
  std::vector<SCOREPARAM> scoreparam;
  std::vector<BIGSCOREPARAM> bigscoreparam;
  std::vector<ENCOURAGE> encourage;
  LAVEBUBBLEPARAM lavebubbleparam;
  std::vector<LAVEBUBBLECOLOR> lavebubblecolor;
  std::vector<BUYNOTICE> buy_notice;
  std::vector<SELECTEDNOTICE> selected_notice;
  MAINLVPARAM mainlvparam;
  std::vector<COMBOFONT> ComboFont;
  std::vector<COMBOFONTPARAM> ComboFontParam;
  std::vector<COMBOARM> ComboArm;
  std::vector<COMBOARMPARAM> ComboArmParam;

 private:
  UiConfig() = default;
  int maxConfigLevel = -1;  // -1 until counted
};
