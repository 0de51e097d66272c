// Checks of the files the engine's players read: armatures (movements, frame events, bones,
// pictures), layouts (widgets, UI actions, pictures) and physics shape files; and the
// pictures the game names directly.

#include <cstdio>
#include <fstream>
#include <functional>

#include "CheckContext.h"
#include "engine/physics/ShapeData.h"

namespace contentcheck {

namespace {

// Replaces each "%d" with the number, so "main_star%d_1" with 2 becomes "main_star2_1". The extra
// step of the index passes over the "d"; a percent sign followed by something else is copied
// unchanged.
std::string withNumber(const std::string& pattern, int n) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
      out += std::to_string(n);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// Adds to the demands already gathered for the armature. Movements are kept in a set, so several
// catalogue rows may ask for the same one and it is checked once.
void need(CheckContext& c, const std::string& armature, const std::string& why,
          std::initializer_list<std::string> movements) {
  ArmatureUse& u = c.use(armature, why);
  for (const auto& m : movements) u.movements.insert(m);
}

// A removal movement is entered twice: among the movements, so that it must exist, and among those
// that must have exactly one frame event. The second entry alone would have no effect, as
// checkArmatures() goes through the movements.
void needRemoval(CheckContext& c, const std::string& armature, const std::string& why,
                 const std::string& movement) {
  ArmatureUse& u = c.use(armature, why);
  u.movements.insert(movement);
  u.oneEvent.insert(movement);
}

// What the game plays, from the catalogues and the levels' launcher candidates.
void collectUses(CheckContext& c) {
  // Uses the catalogues together with the launcher keys and gem colours that the level check adds,
  // so it has to run after both or demands would be left out.
  for (const auto& [key, b] : c.bubbles) {
    const std::string why = "CSV/Bubble.csv \"" + key + "\"";
    if (b.bodyKind == "0") {
      need(c, b.artName, why, {b.artName + "_Static"});
      needRemoval(c, b.artName, why, b.artName + "_Remove");
      // Bubbles that no level's launcher offers are spared the flying movements and the aim dots
      // picture; they need just the resting and removal movements.
      if (c.launcherKeys.count(key)) {
        need(c, b.artName, why + " in the launcher",
             {b.artName + "_Round", b.artName + "_Moving", b.artName + "_Add"});
        c.picture("Dots/" + b.artName + ".png", "CSV/Bubble.csv", why + " aim dots");
      }
      if (b.kind == 4)
        need(c, b.artName, why + " (black hole)",
             {"heidong_Hit", "heidong_Hit01", "heidong_Static01", "heidong_Static02"});
    } else if (b.bodyKind == "1") {
      // The gem art is combined with every collected colour, whether or not a level pairs the two:
      // art "a%d" with colours 1 and 3 asks for the armatures "a1" and "a3".
      for (int colour : c.gemColours) {
        const std::string name = withNumber(b.artName, colour);
        need(c, name, why + " colour " + std::to_string(colour), {name + "_Static"});
        needRemoval(c, name, why + " colour " + std::to_string(colour), name + "_Remove");
      }
    }
  }
  for (const auto& [key, o] : c.overlays) need(c, o.artName, "CSV/BubbleUp.csv \"" + key + "\"", {"yunduo_Remove"});
  for (const auto& [key, t] : c.tiles)
    need(c, t.artName, "CSV/BubbleDown.csv \"" + key + "\"", {t.artName + "_Static", "star_Hit", "star_Static"});
  for (const char* art : {"fireball", "zhadan", "caiqiu"}) {
    const std::string a = art;
    need(c, a, "the boosters", {a + "_Round", a + "_Static", a + "_Moving"});
    needRemoval(c, a, "the boosters", a + "_Remove");
  }
  for (const char* pet : {"maoqiu_lan", "maoqiu_huang", "maoqiu_hong"}) {
    const std::string p = pet;
    need(c, p, "the pets", {p + "_Static", p + "_Add", p + "_Add02", p + "_Hit", p + "_Remove"});
  }
  need(c, "tube", "the jars", {"tube_emit"});
  need(c, "lightball", "a settled shot", {"lightball"});
  need(c, "shandianEnd", "the level finale", {"shandianEnd_Add"});
  need(c, "glowEnd", "the bonus phase", {"glowEnd_run"});
  need(c, "coin", "the coin reward", {"coin_add"});
  need(c, "GoalStar", "the star bar", {"goalStar_add", "goalStar_fly", "goalStar_get"});
  // This extends the record made by the line above. The event is checked because "goalStar_add" is
  // among the movements listed there.
  c.use("GoalStar", "the star bar").events["goalStar_add"] = "to_fly";
  need(c, "win_star", "the result dialog", {"star_Light"});
  need(c, "tutorialFinger", "the tutorial guide", {"add"});
  need(c, "libaohe1", "the gift box", {"libaohe_Static", "Lizi", "Shuaxin"});
}

void checkDisplays(CheckContext& c, const std::string& file, const engine::ArmatureData& a) {
  for (const auto& bone : a.bones)
    for (size_t i = 0; i < bone.displays.size(); ++i)
      c.picture(bone.displays[i].picture, file,
                "armature \"" + a.name + "\" bone \"" + bone.name + "\" display " + std::to_string(i));
}

}  // namespace

// Works in two passes: first every registered file is read, then the uses are judged. A use does
// not say which file defines its armature, so judging it earlier could report one that a later
// file holds. The catalogue, level and configuration checks must have run before.
void checkArmatures(CheckContext& c) {
  collectUses(c);
  for (const std::string& file : c.armatureFiles) {
    std::string text;
    if (!c.read(file, text, c.armatureFileWhy[file])) continue;
    engine::ArmatureFileData data;
    if (!engine::parseArmatureFile(text, file, data)) {
      c.error(file, "", "is not a valid armature file: " + c.lastLog);
      // One bad file does not stop the run, but its armatures stay unknown, so uses of them are
      // reported as missing below as well.
      continue;
    }
    for (const auto& a : data.armatures) {
      checkDisplays(c, file, a);
      // Armatures are found by name alone, across files: if two files define the same name, the
      // one registered later takes its place.
      c.armatures[a.name] = {file, a};
    }
  }
  for (const auto& [name, u] : c.armatureUses) {
    auto it = c.armatures.find(name);
    if (it == c.armatures.end()) {
      // There is no file to blame, so the origin of the demand stands in the file's position of
      // the message.
      c.error(u.why, "armature \"" + name + "\"", "missing armature: no registered file defines it");
      continue;
    }
    const std::string& file = it->second.first;
    const engine::ArmatureData& a = it->second.second;
    for (const auto& m : u.movements) {
      const engine::MovementData* mv = a.findMovement(m);
      if (!mv) {
        c.error(file, "armature \"" + name + "\"", "missing movement \"" + m + "\" (used by " + u.why + ")");
        continue;
      }
      // An event is required only of movements that have an entry here, and it may stand among
      // others; it is the name that counts.
      auto ev = u.events.find(m);
      if (ev != u.events.end()) {
        bool found = false;
        for (const auto& e : mv->events) found = found || e.name == ev->second;
        if (!found)
          c.error(file, "armature \"" + name + "\" movement \"" + m + "\"",
                  "missing frame event \"" + ev->second + "\"");
      }
      // Zero events fail just as two do.
      if (u.oneEvent.count(m) && mv->events.size() != 1)
        c.error(file, "armature \"" + name + "\" movement \"" + m + "\"",
                "a removal movement needs exactly one frame event (it starts the goal flyer), has " +
                    std::to_string(mv->events.size()));
    }
    for (const auto& b : u.bones)
      if (a.findBone(b) < 0)
        c.error(file, "armature \"" + name + "\"", "missing bone \"" + b + "\" (used by " + u.why + ")");
  }
}

namespace {

// One layout file with what must be found in it. The kind after the colon has to be spelled as
// kindName() writes it, since the two are compared as text; a bare name asks only that the widget
// exists.
struct LayoutNeeds {
  const char* file;
  std::vector<std::string> widgets;  // "name" or "name:kind"
  std::vector<std::string> actions;
};

// Both ends are included: "win_%dstar" from 1 to 3 gives win_1star, win_2star and win_3star.
std::vector<std::string> numbered(const std::string& pattern, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(withNumber(pattern, i));
  return out;
}

// Lets a table entry mix names written out with numbered series; the parts are appended in the
// order given.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A widget or action that the game starts to look up by name must be added here, or its absence
// from the layout goes unnoticed. An empty last list means that no UI action is required of the
// file.
std::vector<LayoutNeeds> layoutNeeds() {
  return {
      {"UI/Game_UI.ExportJson",
       join({{"main_goal", "main_goal_pic:image", "AtlasLabel_num:digits", "main_score:digits",
              "main_progress_bar:loadingbar", "Image_40", "main_pause_bt:button"},
             numbered("main_star%d_1:image", 1, 3), numbered("main_star%d_2:image", 1, 3),
             numbered("main_skill%d_pic:image", 1, 3), numbered("main_skill%dnum_pic", 1, 3),
             numbered("main_skill%d_num:digits", 1, 3), numbered("main_skill%d_bt:button", 1, 3)}),
       {}},
      {"UI/Paused_UI.ExportJson",
       {"btn_menu:button", "btn_restart:button", "btn_resume:button", "Slider_music:slider",
        "Slider_sound:slider", "paused_panel", "Panel_btn_menu"},
       {"Add", "Remove"}},
      {"UI/Win_UI.ExportJson",
       join({{"win_panel", "btn_next:button", "Panel_btn_next", "Panel_star", "btn_menu:button", "score:digits"},
             numbered("win_%dstar", 1, 3), numbered("win_%dstar_2", 1, 3)}),
       {"Add", "star", "on", "Remove"}},
      {"UI/Lose_UI.ExportJson",
       {"lose_panel", "btn_restart:button", "Panel_btn_restart", "btn_menu:button", "score:digits"},
       {"Add", "Remove"}},
      {"UI/Reborn_UI.ExportJson", {"btn_free:button", "btn_close:button", "reborm_progress:loadingbar"}, {}},
      {"UI/Item_UI.ExportJson",
       {"item_btn_close:button", "btn_buy_1:button", "btn_buy_3:button", "btn_buy_9:button", "item_a:image",
        "item_b:image", "item_c:image", "AtlasLabel_1:digits", "AtlasLabel_3:digits", "AtlasLabel_9:digits",
        "btn_coins:button", "btn_add"},
       {"Add", "Remove"}},
      {"UI/guidUi_1.json",
       {"guid_notice:text", "guid_skip_pic", "guid_main_pannel_pic", "guid_finger_flag", "guid_main_pannel:panel",
        "guid_pannal_root"},
       {"Add", "Remove"}},
      {"UI/Rate_UI.ExportJson", {"btn_rate:button", "btn_close:button", "rate", "reborn", "reborm_progress:loadingbar"}, {}},
      {"UI/Play_UI.ExportJson", {"btn_close:button", "btn_ADplay:button", "AtlasLabel_level:digits", "play_panel"}, {}},
      {"UI/FreeCoins_UI.ExportJson", {"btn_free:button", "btn_close:button"}, {"Add", "Remove"}},
      {"UI/Level_UI.ExportJson", {"btn_coins:button", "btn_back:button", "btn_FreeCoins:button", "AtlasLabel_coins:digits"}, {}},
      {"UI/Main_UI.ExportJson",
       {"btn_play:button", "btn_like:button", "btn_share:button", "welcome_icon1", "CheckBox_music:checkbox",
        "CheckBox_sound:checkbox"},
       {}},
      {"UI/WelcomeUi_1.json", {"welcome_icon1"}, {"Run"}},
  };
}

const char* kindName(engine::WidgetKind k) {
  switch (k) {
    case engine::WidgetKind::Widget: return "widget";
    case engine::WidgetKind::Panel: return "panel";
    case engine::WidgetKind::Button: return "button";
    case engine::WidgetKind::CheckBox: return "checkbox";
    case engine::WidgetKind::Slider: return "slider";
    case engine::WidgetKind::LoadingBar: return "loadingbar";
    case engine::WidgetKind::Image: return "image";
    case engine::WidgetKind::Digits: return "digits";
    case engine::WidgetKind::Text: return "text";
  }
  // Reached only by a value outside the listed kinds. The text equals no kind in the table, so a
  // widget of that sort fails wherever a kind is demanded.
  return "?";
}

// Searches depth first, the widget itself before its children, and returns the first match, so of
// two widgets with one name the later is not seen. The pointer leads into the given tree and is
// valid only as long as that tree.
const engine::WidgetData* findWidget(const engine::WidgetData& w, const std::string& name) {
  if (w.name == name) return &w;
  for (const auto& child : w.children)
    if (const engine::WidgetData* f = findWidget(child, name)) return f;
  return nullptr;
}

void checkWidgetPictures(CheckContext& c, const std::string& file, const engine::WidgetData& w) {
  const std::string place = "widget \"" + w.name + "\"";
  // An empty path means that the widget has no such picture and is not a fault. This test is
  // needed because picture() would report an empty path as missing.
  for (const std::string* p : {&w.picture, &w.normal, &w.pressed, &w.disabled, &w.cross, &w.bar, &w.progress,
                               &w.thumb, &w.thumbPressed, &w.thumbDisabled})
    if (!p->empty()) c.picture(*p, file, place);
  // Digit widgets must offer 11 glyphs, one more than the digit pictures of the UI configuration.
  // The glyph size loses its fraction in the casts before the sheet is divided by it.
  if (w.kind == engine::WidgetKind::Digits)
    c.charMap(w.charMap, static_cast<int>(w.glyphSize.width), static_cast<int>(w.glyphSize.height), 11, file, place);
  for (const auto& child : w.children) checkWidgetPictures(c, file, child);
}

}  // namespace

void checkLayouts(CheckContext& c) {
  for (const LayoutNeeds& n : layoutNeeds()) {
    std::string text;
    if (!c.read(n.file, text, "the game")) continue;
    engine::LayoutData data;
    if (!engine::parseLayout(text, n.file, data)) {
      c.error(n.file, "", "is not a valid layout: " + c.lastLog);
      continue;
    }
    checkWidgetPictures(c, n.file, data.root);
    std::vector<std::string> widgets = n.widgets;
    // The guide pages name further widgets, which checkConfiguration() has collected; that check
    // must run first or they are not looked for. The file name is turned into a string so that the
    // text is compared and not the pointer.
    if (std::string(n.file) == "UI/guidUi_1.json")
      widgets.insert(widgets.end(), c.guideWidgets.begin(), c.guideWidgets.end());
    for (const std::string& spec : widgets) {
      const size_t colon = spec.find(':');
      // "main_goal_pic:image" splits into the name "main_goal_pic" and the kind "image". Without a
      // colon the position is npos, and substr() then returns the whole text as the name.
      const std::string name = spec.substr(0, colon);
      const engine::WidgetData* w = findWidget(data.root, name);
      if (!w) {
        c.error(n.file, "root", "missing widget \"" + name + "\"");
      } else if (colon != std::string::npos && spec.substr(colon + 1) != kindName(w->kind)) {
        c.error(n.file, "widget \"" + name + "\"",
                std::string("is a ") + kindName(w->kind) + ", the game needs a " + spec.substr(colon + 1));
      }
    }
    for (const std::string& a : n.actions)
      if (!data.findAction(a)) c.error(n.file, "actions", "missing UI action \"" + a + "\"");
    // Animation tracks refer to widgets by name, so renaming a widget in the tree leaves its track
    // without a target. This covers all actions of the file, also those the table does not ask
    // for.
    for (const auto& action : data.actions)
      for (const auto& track : action.tracks)
        if (!findWidget(data.root, track.widget))
          c.error(n.file, "action \"" + action.name + "\"", "animates a missing widget \"" + track.widget + "\"");
    // The layout is kept even if problems were found in it; only files that could not be read or
    // parsed are absent from the context.
    c.layouts[n.file] = data;
  }
}

void checkShapes(CheckContext& c) {
  struct Needed { const char* file; const char* body; bool polygonsOnly; };
  // A null body asks only for a valid shape file, whatever the shapes in it are called. The last
  // flag limits the shape to polygons; it is set for the three jar mouths and not for the jars'
  // collision shapes.
  const Needed needed[] = {{"box2d/bubble.plist", nullptr, false},
                           {"box2d/gem.plist", "gem", false},
                           {"box2d/jar_gold.plist", "jar_gold", true},
                           {"box2d/jar_green.plist", "jar_green", true},
                           {"box2d/jar_purple.plist", "jar_purple", true},
                           {"box2d/jar_gold_collide.plist", "jar_gold_collide", false},
                           {"box2d/jar_green_collide.plist", "jar_green_collide", false},
                           {"box2d/jar_purple_collide.plist", "jar_purple_collide", false}};
  for (const Needed& n : needed) {
    std::string text;
    if (!c.read(n.file, text, "the playfield")) continue;
    std::vector<engine::ShapeBody> bodies;
    if (!engine::parseShapeFile(text, n.file, bodies)) {
      c.error(n.file, "", "is not a valid shape file: " + c.lastLog);
      continue;
    }
    if (!n.body) continue;
    // The pointer leads into the list read for this file and is used within the same pass. The
    // loop does not stop at a match, so the last of several shapes with one name is examined.
    const engine::ShapeBody* body = nullptr;
    for (const auto& b : bodies)
      if (b.name == n.body) body = &b;
    if (!body) {
      c.error(n.file, "bodies", std::string("missing shape \"") + n.body + "\"");
      continue;
    }
    // A shape without fixtures needs its own message, because the polygon test below would pass
    // over it in silence.
    if (body->fixtures.empty()) c.error(n.file, std::string("shape \"") + n.body + "\"", "has no fixture");
    if (n.polygonsOnly)
      for (const auto& f : body->fixtures)
        if (f.type != engine::ShapeFixture::Type::Polygon)
          c.error(n.file, std::string("shape \"") + n.body + "\"",
                  "a jar mouth must be polygons (the jar rule tests the polygon side of a contact)");
  }
}

// These paths are written in the code and appear in no data file, so the other checks cannot find
// them. A picture newly named by the code has to be added here by hand.
void checkFixedPictures(CheckContext& c) {
  for (const char* p : {"UI/UI/bg/bg_game.jpg", "UI/UI/bg/bg_level.jpg", "UI/UI/bg/bg_main.jpg",
                        "UI/GameUI/transmit1.png", "top.png", "Dots/hong.png", "box2d/jar_gold.png",
                        "box2d/jar_green.png", "box2d/jar_purple.png", "box2d/jar_gold_collide.png",
                        "box2d/jar_green_collide.png", "box2d/jar_purple_collide.png",
                        "UI/UI/LevelUI/level_role.png", "UI/UI/level/level_lock.png",
                        "UI/UI/level/level_unlock.png", "UI/UI/level/level_star1.png",
                        "UI/UI/level/level_star2.png", "UI/UI/level/loading.png", "UI/UI/level/load_imge.png",
                        "UI/UI/ADplay/1.png", "UI/UI/ADplay/3.png", "UI/UI/ADplay/5.png",
                        "UI/coins_reward/coins_reward_bottom.png", "UI/coins_reward/coins.png"})
    c.picture(p, "the game", "named by the code");
  c.charMap("UI/UI/font/font_level.png", 41, 58, 10, "the game", "level map level numbers");
  c.charMap("UI/UI/font/font_score.png", 29, 44, 10, "the game", "level map best scores");
  // The reward text ":%d" needs a colon besides the ten digits, hence 11 glyphs.
  c.charMap("UI/coins_reward/coins_font.png", 34, 38, 11, "the game", "coin reward \":%d\"");
}

// --- the context and the driver ------------------------------------------------------------

bool CheckContext::exists(const std::string& rel) const {
  std::ifstream in(dir + "/" + rel, std::ios::binary);
  return in.good();
}

// Reports a missing file itself, so callers simply return or go on to the next file. An empty
// neededBy shortens the message. Binary mode keeps the bytes as stored, carriage returns included.
// An existing empty file counts as read and gives an empty text.
bool CheckContext::read(const std::string& rel, std::string& out, const std::string& neededBy) {
  std::ifstream in(dir + "/" + rel, std::ios::binary);
  if (!in) {
    error(rel, "", neededBy.empty() ? "missing file" : "missing file (needed by " + neededBy + ")");
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void CheckContext::picture(const std::string& rel, const std::string& file, const std::string& place) {
  // The empty path is tested first, because exists() would otherwise be asked about the data
  // folder itself.
  if (rel.empty() || !exists(rel)) error(file, place, "missing picture \"" + rel + "\"");
}

void CheckContext::charMap(const std::string& rel, int w, int h, int cells, const std::string& file,
                           const std::string& place) {
  std::ifstream in(dir + "/" + rel, std::ios::binary);
  // A PNG begins with an 8 byte signature, then the length and type of its header chunk, 4 bytes
  // each, then width and height. So 24 bytes are enough to learn the size without decoding. A file
  // shorter than that fails the read and is reported as missing.
  unsigned char head[24] = {};
  if (rel.empty() || !in.read(reinterpret_cast<char*>(head), sizeof head)) {
    error(file, place, "missing digit picture \"" + rel + "\"");
    return;
  }
  if (head[1] != 'P' || head[2] != 'N' || head[3] != 'G') {
    error(file, place, "digit picture \"" + rel + "\" is not a PNG");
    return;
  }
  // PNG stores its numbers with the highest byte first, so the four bytes are put together by
  // hand, independent of the machine's byte order: 00 00 01 22 gives 290.
  auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
  const int pw = be32(16), ph = be32(20);
  // The glyph size is tested before the divisions, which would otherwise divide by zero. The sheet
  // must split into whole cells: 290 x 44 with glyphs of 29 x 44 gives 10 x 1 = 10 cells, enough
  // for 10 but not for 11, while a width of 300 leaves a rest of 10 and fails. Several rows are
  // allowed: 145 x 88 gives 5 x 2.
  if (w <= 0 || h <= 0 || pw % w != 0 || ph % h != 0 || (pw / w) * (ph / h) < cells)
    error(file, place, "digit picture \"" + rel + "\" (" + std::to_string(pw) + " x " + std::to_string(ph) +
                           ") does not hold " + std::to_string(cells) + " glyphs of " + std::to_string(w) +
                           " x " + std::to_string(h));
}

}  // namespace contentcheck
