#pragma once
// Records of the interface and economy configuration (UI/ui_cfg.json), fields in file order.

#include <array>
#include <string>
#include <vector>

/// A starting booster count ("initskill").
struct INITSKILL {
  int skillth = 0;  // booster number
  int num = 0;
};

/// One tutorial page.
struct GUIDITEM {
  std::string picname;
  int fontsize = 0;
  std::string noticestr;
};

/// The tutorial pages of one level ("guid_param").
struct GUIDPARAM {
  std::vector<GUIDITEM> picarray;
  int level = 0;
};

/// A coin pack ("shop").
struct SHOPCONFIG {
  std::string pricestr;
  float price = 0.f;
  std::string goldstr;
  int goldnumber = 0;  // coins granted
  std::string discountstr;
  bool adfree = false;
};

/// One purchase offer of a booster.
struct SKILLIT {
  std::string beishustr;
  int beishunumber = 0;  // boosters granted
  std::string goldstr;
  int goldnumber = 0;  // price in coins
  std::string picpath;
  float scal = 0.f;
};

/// The offers of one booster ("skillitems"): up to three packs from "param".
struct SKILLITEMS {
  std::array<SKILLIT, 3> param;
  int paramCount = 0;  // how many of the three slots the file filled
  int skillth = 0;     // booster number
};

/// The three booster buttons of the match ("mainskill", "selectedskill").
struct MAINSKILL {
  int first = 0;  // booster of button 1 (its index in "skillitems")
  float fscal = 0.f;
  int second = 0;
  float sscal = 0.f;
  int three = 0;
  float tscal = 0.f;
};

/// Goal picture and animation per goal key ("goalmaps").
struct GOALMAP {
  std::string key;
  std::string name;  // armature name
  std::string picpath;
  float scal = 0.f;
  float armscal = 0.f;
  float delay = 0.f;
  std::string static_;  // movement names of the goal armature ("static" in the file)
  std::string fly;
  std::string collect;
  std::string remove;
  std::string armpath;
};

/// The extra-bubbles button of the match ("mainadd5").
struct MAINADD5 {
  int goldnumber = 0;
  int addbubblenum = 0;
};

/// Background picture of a map page ("scrollviewbg").
struct SCROLLVIEWBG {
  int page = 0;
  std::string bgpath;
};

/// Level-button picture per star count ("scrollmenupic").
struct SCROLLMENUPIC {
  int starnumber = 0;
  std::string picpath;
};

/// Style of a floating score label ("scoreparam"); used up to the score bound `socre`.
struct SCOREPARAM {
  int socre = 0;
  bool setcolor = false;
  int colorr = 0;
  int colorg = 0;
  int colorb = 0;
  float displaytime = 0.f;
  float ydistance = 0.f;
  float scalx = 0.f;
  float scaly = 0.f;
  std::string atlaspng;
  int width = 0;
  int height = 0;
};
/// The big score labels ("bigscoreparam") share the layout.
struct BIGSCOREPARAM : SCOREPARAM {};

/// An encouragement text ("encourage"); kept, not shown.
struct ENCOURAGE {
  int num = 0;
  std::string str;
  int colorr = 0;
  int colorg = 0;
  int colorb = 0;
  float displaytime = 0.f;
  float ydistance = 0.f;
  int size = 0;
  float scalx = 0.f;
  float scaly = 0.f;
  std::string fonttype;
};

/// Font of the remaining-shots counter ("lavebubbleparam").
struct LAVEBUBBLEPARAM {
  std::string atlaspng;
  int width = 0;
  int height = 0;
  float scal = 0.f;
};

/// Colour and scale of the remaining-shots counter below the shots bound `num`.
struct LAVEBUBBLECOLOR {
  int num = 0;
  int colorr = 0;
  int colorg = 0;
  int colorb = 0;
  float scalx = 0.f;
  float scaly = 0.f;
};

/// Text of the booster purchase dialog ("buy_notice").
struct BUYNOTICE {
  int skillth = 0;
  int fontsize = 0;
  std::string noticestr;
};

/// "selected_notice"; kept only.
struct SELECTEDNOTICE {
  int leveltype = 0;
  int fontsize = 0;
  std::string noticestr;
};

/// Level label style of the match ("mainlvparam").
struct MAINLVPARAM {
  int fontsize = 0;
  int colorr = 0;
  int colorg = 0;
  int colorb = 0;
  std::string fonttype;
};

/// A combo digit font ("ComboFont").
struct COMBOFONT {
  int th = 0;
  int width = 0;
  int heigh = 0;
  std::string picpath;
};

/// A combo label shown on an armature bone ("ComboFontParam").
struct COMBOFONTPARAM {
  int num = 0;
  std::string armname;
  std::string exchangebone;
  float scalx = 0.f;
  float scaly = 0.f;
  std::string addstr;
  int th = 0;  // index of the COMBOFONT used
  std::string displayname;
  float persetx = 0.f;
  float persety = 0.f;
};

/// A combo armature file ("ComboArm").
struct COMBOARM {
  int th = 0;
  std::string armpath;
};

/// A combo armature display ("ComboArmParam").
struct COMBOARMPARAM {
  int num = 0;
  bool current = false;
  std::string armname;
  std::string displayname;
  float persetx = 0.f;
  float persety = 0.f;
};
