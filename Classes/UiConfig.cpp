/*
 * Loads the game's interface settings from one JSON file into the public members of a single
 * shared object and answers lookups on them. InitUiConfig parses the file and hands it to readAll,
 * which walks the top-level keys through a ConfigReader; the reader converts values and tracks the
 * current position for log messages. getInstance does not load anything, so InitUiConfig has to
 * run before the lookups can find entries. The lookups scan their lists in file order, which makes
 * the order of entries in the JSON part of its meaning. getMaxConfigLevel is separate: it counts
 * level files on disk and caches the result.
 */
#include "UiConfig.h"

#include <cstdint>

#include "DataText.h"
#include "JsonData.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace {
UiConfig* g_instance = nullptr;

using rapidjson::Value;

/// Reads the members of one file, naming the file and the entry in every complaint.
class ConfigReader {
 public:
  // The JsonFields object is tied to the file name, while where_ starts empty, meaning the root of
  // the document.
  explicit ConfigReader(const std::string& file) : file_(file), fields_(jsondata::fields(file)) {}

  // This and the other number readers pass 0 as the default, so a setting of 0 and an absent one
  // look alike to users of the config.
  int i(const Value& o, const char* name) { return fields_.getInt(o, name, where_, 0); }
  /// An integer that means something only within [min, max] (coins, counts, colours).
  int i(const Value& o, const char* name, int min, int max) {
    return fields_.getInt(o, name, where_, 0, min, max);
  }
  /// Coins and counts, never below 0.
  int n(const Value& o, const char* name) { return i(o, name, 0, INT32_MAX); }
  /// One channel of a colour.
  int rgb(const Value& o, const char* name) { return i(o, name, 0, 255); }
  float f(const Value& o, const char* name) { return fields_.getFloat(o, name, where_, 0.f); }
  /// Any number, its fraction cut off (the far ends of int32 where it is beyond them).
  int fi(const Value& o, const char* name) {
    const double d = fields_.getNumber(o, name, where_, 0.0);
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined in C++. So 2.9 gives 2, -2.9 gives -2 and 3e9 gives INT32_MAX.
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(d);
  }
  bool b(const Value& o, const char* name) { return fields_.getBool(o, name, where_, false); }
  std::string s(const Value& o, const char* name) {
    return fields_.requireString(o, name, where_);
  }
  const Value* array(const Value& o, const char* name) {
    return fields_.getArray(o, name, where_, false);
  }

  /// Empties `out` and refills it from the array member `name`; non-object elements are skipped.
  template <class Record, class Fill>
  void list(const Value& root, const char* name, std::vector<Record>& out, Fill fill) {
    // Cleared before the lookup, so a file without this array leaves an empty list and not the
    // entries of an earlier load.
    out.clear();
    const Value* array = this->array(root, name);
    if (!array) return;
    const std::string outer = where_;  // lists nest ("guid_param" holds "picarray")
    for (rapidjson::SizeType k = 0; k < array->Size(); ++k) {
      // Builds the position used in messages. The first picture of the third guide reads
      // "guid_param"[2]."picarray"[0], the part before the dot being the saved outer position.
      where_ = outer + (outer.empty() ? "" : ".") + "\"" + name + "\"[" + std::to_string(k) + "]";
      const Value& e = (*array)[k];
      if (!e.IsObject()) {
        engine::log("%s: %s is not an object, skipped", file_.c_str(), where_.c_str());
        continue;
      }
      // A fresh record for each element keeps values from leaking between entries. As skipped
      // elements add nothing, an index in `out` can be lower than the index in the file.
      Record r;
      fill(*this, e, r);
      out.push_back(std::move(r));
    }
    // Restores the enclosing position, so that members read after a nested list, such as "level"
    // after "picarray", are reported under their own entry.
    where_ = outer;
  }

  /// Resets `out` and fills it from the object member `name` when there is one.
  template <class Record, class Fill>
  void object(const Value& root, const char* name, Record& out, Fill fill) {
    // Resetting first means that a missing object yields the record's defaults, even on a reload.
    out = Record();
    const Value* o = fields_.getObject(root, name, where_, false);
    if (!o) return;
    where_ = std::string("\"") + name + "\"";
    fill(*this, *o, out);
    // Clears the position where list() would restore it, so this method suits members of the root
    // only; called inside a list entry, it would lose that entry's position.
    where_.clear();
  }

  const std::string& file() const { return file_; }
  const std::string& where() const { return where_; }

 private:
  std::string file_;
  engine::JsonFields fields_;
  std::string where_;
};

void fillSkillIt(ConfigReader& c, const Value& e, SKILLIT& r) {
  r.beishustr = c.s(e, "beishustr");
  r.beishunumber = c.fi(e, "beishunumber");
  r.goldstr = c.s(e, "goldstr");
  r.goldnumber = c.n(e, "goldnumber");
  r.picpath = c.s(e, "picpath");
  r.scal = c.f(e, "scal");
}

// Fills a record whose `param` has a fixed number of slots. Surplus entries in the file are logged
// and dropped, since writing past the last slot would corrupt memory.
void fillSkillItems(ConfigReader& c, const Value& e, SKILLITEMS& r) {
  if (const Value* param = c.array(e, "param")) {
    rapidjson::SizeType n = param->Size();
    if (n > r.param.size()) {
      engine::log("%s: %s has %u \"param\" entries, reading the first %zu", c.file().c_str(),
                  c.where().c_str(), n, r.param.size());
      n = static_cast<rapidjson::SizeType>(r.param.size());
    }
    for (rapidjson::SizeType k = 0; k < n; ++k) {
      // A non-object entry leaves its slot at the defaults but still counts in paramCount, so
      // later entries keep their positions: with a bad second entry out of three, paramCount is 3
      // and slot 1 is untouched. Complaints from here name the enclosing "skillitems" entry, as
      // where_ is not extended.
      if ((*param)[k].IsObject()) fillSkillIt(c, (*param)[k], r.param[k]);
    }
    r.paramCount = static_cast<int>(n);
  }
  r.skillth = c.i(e, "skillth");
}

// Shared by "selectedskill" and "mainskill", so a key added here is read for both objects.
void fillMainSkill(ConfigReader& c, const Value& e, MAINSKILL& r) {
  r.first = c.i(e, "first");
  r.fscal = c.f(e, "fscal");
  r.second = c.i(e, "second");
  r.sscal = c.f(e, "sscal");
  r.three = c.i(e, "three");
  r.tscal = c.f(e, "tscal");
}

void fillScoreParam(ConfigReader& c, const Value& e, SCOREPARAM& r) {
  // The odd spelling is also the key in the JSON, so renaming it on one side alone would make each
  // score read as 0.
  r.socre = c.i(e, "socre");
  r.setcolor = c.b(e, "setcolor");
  r.colorr = c.rgb(e, "colorr");
  r.colorg = c.rgb(e, "colorg");
  r.colorb = c.rgb(e, "colorb");
  r.displaytime = c.f(e, "displaytime");
  r.ydistance = c.f(e, "ydistance");
  r.scalx = c.f(e, "scalx");
  r.scaly = c.f(e, "scaly");
  r.atlaspng = c.s(e, "atlaspng");
  r.width = c.i(e, "width");
  r.height = c.i(e, "height");
}

// Copies the document into `u` key by key. Scalars are overwritten, lists emptied and objects
// reset, so a second load does not mix two files. maxConfigLevel is not touched here, so a count
// already cached survives a reload.
void readAll(ConfigReader& c, const Value& root, UiConfig& u) {
  u.debug = c.b(root, "debug");
  u.rated = c.i(root, "rated");
  u.noRate = c.i(root, "noRate");
  u.RateloseTime = c.i(root, "RateloseTime");
  u.initgold = c.n(root, "initgold");
  u.levelCount = c.n(root, "levelCount");
  c.list(root, "initskill", u.initskill, [](ConfigReader& c, const Value& e, INITSKILL& r) {
    r.skillth = c.i(e, "skillth");
    r.num = c.n(e, "num");
  });
  // Guides are the one nested case: the inner list() call fills the pictures of the record that
  // the outer call is still building.
  c.list(root, "guid_param", u.guid_param, [](ConfigReader& c, const Value& e, GUIDPARAM& r) {
    c.list(e, "picarray", r.picarray, [](ConfigReader& c, const Value& p, GUIDITEM& g) {
      g.picname = c.s(p, "picname");
      g.fontsize = c.i(p, "fontsize");
      g.noticestr = c.s(p, "noticestr");
    });
    r.level = c.i(e, "level");
  });
  c.list(root, "shop", u.shop, [](ConfigReader& c, const Value& e, SHOPCONFIG& r) {
    r.pricestr = c.s(e, "pricestr");
    r.price = c.f(e, "price");
    r.goldstr = c.s(e, "goldstr");
    r.goldnumber = c.n(e, "goldnumber");
    r.discountstr = c.s(e, "discountstr");
    r.adfree = c.b(e, "adfree");
  });
  c.list(root, "skillitems", u.skillitems, fillSkillItems);
  c.object(root, "selectedskill", u.selectedskill, fillMainSkill);
  c.object(root, "mainskill", u.mainskill, fillMainSkill);
  c.list(root, "goalmaps", u.goalmaps, [](ConfigReader& c, const Value& e, GOALMAP& r) {
    r.key = c.s(e, "key");
    r.name = c.s(e, "name");
    r.picpath = c.s(e, "picpath");
    r.scal = c.f(e, "scal");
    r.armscal = c.f(e, "armscal");
    r.delay = c.f(e, "delay");
    // The member carries a trailing underscore because `static` is a C++ keyword; the JSON key has
    // none.
    r.static_ = c.s(e, "static");
    r.fly = c.s(e, "fly");
    r.collect = c.s(e, "collect");
    r.remove = c.s(e, "remove");
    r.armpath = c.s(e, "armpath");
  });
  c.object(root, "mainadd5", u.mainadd5, [](ConfigReader& c, const Value& e, MAINADD5& r) {
    r.goldnumber = c.n(e, "goldnumber");
    r.addbubblenum = c.n(e, "addbubblenum");
  });
  c.list(root, "scrollviewbg", u.scrollviewbg,
         [](ConfigReader& c, const Value& e, SCROLLVIEWBG& r) {
           r.page = c.i(e, "page");
           r.bgpath = c.s(e, "bgpath");
         });
  c.list(root, "scrollmenupic", u.scrollmenupic,
         [](ConfigReader& c, const Value& e, SCROLLMENUPIC& r) {
           r.starnumber = c.i(e, "starnumber");
           r.picpath = c.s(e, "picpath");
         });
  c.list(root, "scoreparam", u.scoreparam, fillScoreParam);
  // A BIGSCOREPARAM binds to the SCOREPARAM reference, so both score tables use the same keys.
  // getScoreParam relies on the same relation to return either kind through one pointer type.
  c.list(root, "bigscoreparam", u.bigscoreparam,
         [](ConfigReader& c, const Value& e, BIGSCOREPARAM& r) { fillScoreParam(c, e, r); });
  c.list(root, "encourage", u.encourage, [](ConfigReader& c, const Value& e, ENCOURAGE& r) {
    r.num = c.i(e, "num");
    r.str = c.s(e, "str");
    r.colorr = c.rgb(e, "colorr");
    r.colorg = c.rgb(e, "colorg");
    r.colorb = c.rgb(e, "colorb");
    r.displaytime = c.f(e, "displaytime");
    r.ydistance = c.f(e, "ydistance");
    r.size = c.i(e, "size");
    r.scalx = c.f(e, "scalx");
    r.scaly = c.f(e, "scaly");
    r.fonttype = c.s(e, "fonttype");
  });
  c.object(root, "lavebubbleparam", u.lavebubbleparam,
           [](ConfigReader& c, const Value& e, LAVEBUBBLEPARAM& r) {
             r.atlaspng = c.s(e, "atlaspng");
             r.width = c.i(e, "width");
             r.height = c.i(e, "height");
             r.scal = c.f(e, "scal");
           });
  c.list(root, "lavebubblecolor", u.lavebubblecolor,
         [](ConfigReader& c, const Value& e, LAVEBUBBLECOLOR& r) {
           r.num = c.i(e, "num");
           r.colorr = c.rgb(e, "colorr");
           r.colorg = c.rgb(e, "colorg");
           r.colorb = c.rgb(e, "colorb");
           r.scalx = c.f(e, "scalx");
           r.scaly = c.f(e, "scaly");
         });
  c.list(root, "buy_notice", u.buy_notice, [](ConfigReader& c, const Value& e, BUYNOTICE& r) {
    r.skillth = c.i(e, "skillth");
    r.fontsize = c.i(e, "fontsize");
    r.noticestr = c.s(e, "noticestr");
  });
  c.list(root, "selected_notice", u.selected_notice,
         [](ConfigReader& c, const Value& e, SELECTEDNOTICE& r) {
           r.leveltype = c.i(e, "leveltype");
           r.fontsize = c.i(e, "fontsize");
           r.noticestr = c.s(e, "noticestr");
         });
  c.object(root, "mainlvparam", u.mainlvparam,
           [](ConfigReader& c, const Value& e, MAINLVPARAM& r) {
             r.fontsize = c.i(e, "fontsize");
             r.colorr = c.rgb(e, "colorr");
             r.colorg = c.rgb(e, "colorg");
             r.colorb = c.rgb(e, "colorb");
             r.fonttype = c.s(e, "fonttype");
           });
  c.list(root, "ComboFont", u.ComboFont, [](ConfigReader& c, const Value& e, COMBOFONT& r) {
    r.th = c.i(e, "th");
    r.width = c.i(e, "width");
    r.heigh = c.i(e, "heigh");
    r.picpath = c.s(e, "picpath");
  });
  c.list(root, "ComboFontParam", u.ComboFontParam,
         [](ConfigReader& c, const Value& e, COMBOFONTPARAM& r) {
           r.num = c.i(e, "num");
           r.armname = c.s(e, "armname");
           r.exchangebone = c.s(e, "exchangebone");
           r.scalx = c.f(e, "scalx");
           r.scaly = c.f(e, "scaly");
           r.addstr = c.s(e, "addstr");
           r.th = c.i(e, "th");
           r.displayname = c.s(e, "displayname");
           r.persetx = c.f(e, "persetx");
           r.persety = c.f(e, "persety");
         });
  c.list(root, "ComboArm", u.ComboArm, [](ConfigReader& c, const Value& e, COMBOARM& r) {
    r.th = c.i(e, "th");
    r.armpath = c.s(e, "armpath");
  });
  c.list(root, "ComboArmParam", u.ComboArmParam,
         [](ConfigReader& c, const Value& e, COMBOARMPARAM& r) {
           r.num = c.i(e, "num");
           r.current = c.b(e, "current");
           r.armname = c.s(e, "armname");
           r.displayname = c.s(e, "displayname");
           r.persetx = c.f(e, "persetx");
           r.persety = c.f(e, "persety");
         });
}

}  // namespace

UiConfig* UiConfig::getInstance() {
  if (!g_instance) g_instance = new UiConfig();
  return g_instance;
}

// Also ends the life of the entries that getScoreParam and getLaveBubbleColor point to.
void UiConfig::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

bool UiConfig::hasInstance() { return g_instance != nullptr; }

bool UiConfig::InitUiConfig(const std::string& path) {
  rapidjson::Document doc;
  // A failed load returns before any member is written, so the previous settings stay in force.
  if (!jsondata::loadObject(path, doc)) return false;
  ConfigReader reader(path);
  readAll(reader, doc, *this);
  return true;
}

// A page without its own entry gets the last background in the file. With entries for pages 1, 2
// and 3, page 7 shows the one for page 3.
std::string UiConfig::getScrollViewBg(int page) const {
  for (const SCROLLVIEWBG& e : scrollviewbg) {
    if (e.page == page) return e.bgpath;
  }
  return scrollviewbg.empty() ? std::string() : scrollviewbg.back().bgpath;
}

// Unlike the page backgrounds, an unmatched star count falls back to the first entry, so the
// file's first picture doubles as the default.
std::string UiConfig::getScrollMenuPic(int starCount) const {
  for (const SCROLLMENUPIC& e : scrollmenupic) {
    if (e.starnumber == starCount) return e.picpath;
  }
  return scrollmenupic.empty() ? std::string() : scrollmenupic.front().picpath;
}

bool UiConfig::getHaveGuid(int level) const {
  for (const GUIDPARAM& g : guid_param) {
    if (g.level == level) return true;
  }
  return false;
}

// Returns a copy, and for a level without a guide the first guide in the list. Callers have to ask
// getHaveGuid to tell a real match from this fallback.
GUIDPARAM UiConfig::getGuidPicArray(int level) const {
  for (const GUIDPARAM& g : guid_param) {
    if (g.level == level) return g;
  }
  return guid_param.empty() ? GUIDPARAM() : guid_param.front();
}

int UiConfig::getMaxConfigLevel(const std::string& pathPattern) {
  // Once a count is cached it is returned whatever pattern is passed, so a different pattern has
  // no effect after the first count.
  if (maxConfigLevel >= 0) return maxConfigLevel;
  // Returns without caching, so a later call with a real pattern can still count.
  if (pathPattern.empty()) return -1;
  engine::FileUtils& files = engine::FileUtils::instance();
  // A pattern without a placeholder names one file, which must not be counted forever.
  const bool numbered = datatext::formatIntPlaceholders(pathPattern, 1) !=
                        datatext::formatIntPlaceholders(pathPattern, 2);
  // Counts upwards from level 1 and stops at the first file that cannot be read. With levels 1, 2
  // and 4 present the result is 2, and the log names 3 as unreadable and 4 as there. Just one file
  // beyond the gap is checked, so levels 1, 2 and 5 end at 2 without a message.
  int count = 0;
  // Receives each file's contents merely to prove that it can be read; the data is not used.
  std::string bytes;
  while ((numbered || count == 0) && count < INT32_MAX &&
         files.getData(datatext::formatIntPlaceholders(pathPattern, count + 1), bytes)) {
    ++count;
  }
  // Without a first level the map has nothing to play; say which file is missing.
  if (count == 0) {
    engine::log("%s: cannot be read; no level files counted",
                datatext::formatIntPlaceholders(pathPattern, 1).c_str());
  } else if (numbered && files.isFileExist(datatext::formatIntPlaceholders(pathPattern, count + 2))) {
    // A gap with levels after it is a missing file, not the end of the levels.
    engine::log("%s: cannot be read; the levels end at %d although %s is there",
                datatext::formatIntPlaceholders(pathPattern, count + 1).c_str(), count,
                datatext::formatIntPlaceholders(pathPattern, count + 2).c_str());
  }
  // A count of 0 is cached too, so level files that appear later are not noticed by this instance.
  maxConfigLevel = count;
  return count;
}

const SCOREPARAM* UiConfig::getScoreParam(int score, bool big) const {
  // Takes the first entry whose socre reaches the score, so the list must be in ascending order.
  // With 10, 50 and 100, a score of 30 picks the 50 entry, and 500 picks the last one, 100. The
  // result points into the list and is invalid after the next InitUiConfig.
  auto pick = [score](const auto& list) -> const SCOREPARAM* {
    for (const auto& e : list) {
      if (e.socre >= score) return &e;
    }
    return list.empty() ? nullptr : &list.back();
  };
  return big ? pick(bigscoreparam) : pick(scoreparam);
}

// Picks the first entry whose num is strictly above the shots left, so ascending order matters
// here as well. With nums 5 and 10, 4 shots match the first entry, 5 shots the second, and 10 or
// more give nullptr, which callers must handle.
const LAVEBUBBLECOLOR* UiConfig::getLaveBubbleColor(int shotsLeft) const {
  for (const LAVEBUBBLECOLOR& e : lavebubblecolor) {
    if (e.num > shotsLeft) return &e;
  }
  return nullptr;
}
