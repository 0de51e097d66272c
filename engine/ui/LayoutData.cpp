/*
 * Turns the JSON text of a layout into a tree of widgets and a list of named actions made of timed
 * tracks. parseLayout checks the type, then has the root read recursively and the actions one
 * after another. The readers return no status: they record errors in the one JsonFields they
 * share, the loops over children, tracks, frames and actions stop once it has failed, and
 * parseLayout logs the message at the end. The `place` passed down says where in the document a
 * value sits, for those messages.
 */
#include "engine/ui/LayoutData.h"

#include <algorithm>

#include "engine/base/JsonFields.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

using Value = rapidjson::Value;

// The match is exact, including case. On an unknown name `out` is left untouched and the caller
// reports the error.
bool parseKind(const std::string& text, WidgetKind& out) {
  static const struct {
    const char* name;
    WidgetKind kind;
  } kKinds[] = {{"widget", WidgetKind::Widget}, {"panel", WidgetKind::Panel},
                {"button", WidgetKind::Button}, {"checkbox", WidgetKind::CheckBox},
                {"slider", WidgetKind::Slider}, {"loadingbar", WidgetKind::LoadingBar},
                {"image", WidgetKind::Image},   {"digits", WidgetKind::Digits},
                {"text", WidgetKind::Text}};
  for (const auto& k : kKinds) {
    if (text == k.name) {
      out = k.kind;
      return true;
    }
  }
  return false;
}

bool isContainer(WidgetKind k) { return k == WidgetKind::Widget || k == WidgetKind::Panel; }

// Gives only the default; a "touchable" field in the layout overrides it.
bool touchableByDefault(WidgetKind k) {
  return k == WidgetKind::Button || k == WidgetKind::CheckBox || k == WidgetKind::Slider;
}

// Reads the fields specific to w.kind, which must be set before the call. Several kinds share
// members of WidgetData under different JSON names, so what a member holds depends on the kind.
void readKindFields(JsonFields& f, const Value& v, const std::string& place, WidgetData& w) {
  switch (w.kind) {
    case WidgetKind::Widget:
      break;
    case WidgetKind::Panel:
      w.picture = f.getString(v, "picture", place);
      // The flag tells a panel without a background from one whose colour happens to equal the
      // default.
      if (v.HasMember("background")) {
        w.hasBackground = true;
        w.background = f.getColor(v, "background", place, Color4B());
      }
      break;
    case WidgetKind::Image:
      w.picture = f.getString(v, "picture", place);
      break;
    case WidgetKind::Button:
      w.normal = f.getString(v, "normal", place);
      // The normal picture has to be read first, as it is the default for the pressed and disabled
      // ones.
      w.pressed = f.getString(v, "pressed", place, w.normal);
      w.disabled = f.getString(v, "disabled", place, w.normal);
      w.enabled = f.getBool(v, "enabled", place, true);
      w.bright = f.getBool(v, "bright", place, true);
      w.text = f.getString(v, "text", place);
      w.font = f.getString(v, "font", place);
      w.fontSize = f.getFloat(v, "fontSize", place, 20.f);
      {
        Color4B c = f.getColor(v, "textColor", place, Color4B(Color3B::white(), 255));
        // Only red, green and blue are kept; the alpha that was read is dropped.
        w.textColor = Color3B(c.r, c.g, c.b);
      }
      break;
    case WidgetKind::CheckBox:
      // The box picture is stored in `normal`, and the disabled picture below falls back to it.
      w.normal = f.getString(v, "box", place);
      w.cross = f.getString(v, "cross", place);
      w.disabled = f.getString(v, "disabled", place, w.normal);
      w.selected = f.getBool(v, "selected", place, false);
      w.enabled = f.getBool(v, "enabled", place, true);
      break;
    case WidgetKind::Slider:
      w.bar = f.getString(v, "bar", place);
      w.progress = f.getString(v, "progress", place);
      w.thumb = f.getString(v, "thumb", place);
      w.thumbPressed = f.getString(v, "thumbPressed", place, w.thumb);
      w.thumbDisabled = f.getString(v, "thumbDisabled", place, w.thumb);
      w.percent = f.getInt(v, "percent", place, 0, 0, 100);
      w.enabled = f.getBool(v, "enabled", place, true);
      break;
    case WidgetKind::LoadingBar: {
      w.picture = f.getString(v, "picture", place);
      // A loading bar without a percent gets 100, while a slider without one gets 0.
      w.percent = f.getInt(v, "percent", place, 100, 0, 100);
      std::string dir = f.getString(v, "direction", place, "left");
      if (dir != "left" && dir != "right")
        f.fail(JsonFields::at(place, "direction"), "expected \"left\" or \"right\"");
      w.fillFromRight = dir == "right";
      break;
    }
    case WidgetKind::Digits: {
      w.charMap = f.requireString(v, "charMap", place);
      // Absence is reported here because getSize is given a default and so is not relied on to
      // object.
      if (!v.HasMember("glyphSize")) f.fail(JsonFields::at(place, "glyphSize"), "missing");
      w.glyphSize = f.getSize(v, "glyphSize", place, Size());
      // Checked only while nothing has failed, so that a missing or malformed size is not reported
      // as too small as well.
      if (!f.failed() && (w.glyphSize.width < 1 || w.glyphSize.height < 1))
        f.fail(JsonFields::at(place, "glyphSize"), "glyphs must be at least 1 x 1");
      std::string start = f.getString(v, "startChar", place, "0");
      // The length is counted in bytes, so an empty string is refused, and so is a character that
      // takes two bytes in UTF-8. Past this test start[0] is the whole string.
      if (start.size() != 1)
        f.fail(JsonFields::at(place, "startChar"), "expected one character");
      else
        w.startChar = start[0];
      w.text = f.getString(v, "text", place);
      break;
    }
    case WidgetKind::Text: {
      w.text = f.getString(v, "text", place);
      w.font = f.getString(v, "font", place);
      w.fontSize = f.getFloat(v, "fontSize", place, 20.f);
      Color4B c = f.getColor(v, "color", place, Color4B(Color3B::white(), 255));
      w.textColor = Color3B(c.r, c.g, c.b);
      std::string align = f.getString(v, "align", place, "center");
      if (align == "left")
        w.align = TextAlignment::Left;
      else if (align == "right")
        w.align = TextAlignment::Right;
      else if (align == "center")
        w.align = TextAlignment::Center;
      else
        f.fail(JsonFields::at(place, "align"), "expected \"left\", \"center\" or \"right\"");
      break;
    }
  }
}

constexpr int kMaxDepth = 64;  // far beyond any screen; keeps the recursion bounded

// Fills `w` from one JSON object, then calls itself for the children. The root has depth 0, so a
// widget at depth 64 is still read and one at depth 65 fails the layout.
void readWidget(JsonFields& f, const Value& v, const std::string& place, bool isRoot,
                WidgetData& w, int depth = 0) {
  if (depth > kMaxDepth) {
    f.fail(place, "widgets nested more than " + std::to_string(kMaxDepth) + " deep");
    return;
  }
  if (!v.IsObject()) {
    f.fail(place, "expected a widget object");
    return;
  }
  std::string kind = f.requireString(v, "kind", place);
  // Stops here so that a missing kind is not reported a second time as an unknown one.
  if (f.failed()) return;
  if (!parseKind(kind, w.kind)) {
    f.fail(JsonFields::at(place, "kind"), "unknown kind \"" + kind + "\"");
    return;
  }
  w.name = f.getString(v, "name", place);
  w.tag = f.getInt(v, "tag", place, -1);
  w.position = f.getPoint(v, "position", place, Vec2());
  if (v.HasMember("percentPosition")) {
    // Presence is recorded apart from the value, because the default point could also be written
    // out in the layout. hasSize below does the same for the size.
    w.hasPercentPosition = true;
    w.percentPosition = f.getPoint(v, "percentPosition", place, Vec2());
  }
  if (v.HasMember("size")) {
    w.hasSize = true;
    const Value& s = v["size"];
    // Only the root may give the string "visible" in place of a size. That sets a flag and leaves
    // w.size unread; in a child the same string goes to getSize like any other value.
    if (isRoot && s.IsString() && std::string(s.GetString()) == "visible") {
      w.sizeIsVisible = true;
    } else {
      w.size = f.getSize(v, "size", place, Size());
    }
  }
  // Containers are placed by their (0, 0) corner and other kinds by their middle, so a button at
  // (100, 50) without an anchor has its centre there.
  Vec2 defaultAnchor = isContainer(w.kind) ? Vec2(0.f, 0.f) : Vec2(0.5f, 0.5f);
  w.anchor = f.getPoint(v, "anchor", place, defaultAnchor);
  w.scale = f.getScale(v, "scale", place, Vec2(1.f, 1.f));
  w.rotation = f.getFloat(v, "rotation", place, 0.f);
  w.visible = f.getBool(v, "visible", place, true);
  w.touchable = f.getBool(v, "touchable", place, touchableByDefault(w.kind));
  w.z = f.getInt(v, "z", place, 0);
  // The limits of 0 and 255 are those of uint8_t, which the cast relies on.
  w.opacity = uint8_t(f.getInt(v, "opacity", place, 255, 0, 255));
  Color4B c = f.getColor(v, "color", place, Color4B(Color3B::white(), 255));
  w.color = Color3B(c.r, c.g, c.b);
  readKindFields(f, v, place, w);

  if (const Value* children = f.getArray(v, "children", place, false)) {
    std::string base = JsonFields::at(place, "children");
    for (rapidjson::SizeType i = 0; i < children->Size() && !f.failed(); ++i) {
      // The child is added first and filled in place. The reference to it stays valid during the
      // call, which adds only to the child's own list.
      w.children.emplace_back();
      readWidget(f, (*children)[i], JsonFields::at(base, i), false, w.children.back(),
                 depth + 1);
    }
  }
}

// Adds one frame's keys to the track. `lastTime` carries the time of the track's previous frame in
// and this frame's time out.
void readFrame(JsonFields& f, const Value& v, const std::string& place, float& lastTime,
               UiTrack& t) {
  if (!v.IsObject()) {
    f.fail(place, "expected a frame object");
    return;
  }
  float time = f.requireFloat(v, "time", place);
  if (f.failed()) return;
  // Equal times are accepted: 0, 0.5, 0.5 passes, but a following 0.4 fails.
  if (time < 0.f || time < lastTime) {
    f.fail(JsonFields::at(place, "time"), "frames must be in increasing time from 0");
    return;
  }
  lastTime = time;
  Ease ease = f.getEase(v, "ease", place);
  // A key is added only for the properties the frame names, so each property has its own series of
  // times. The frame's ease goes with every key it adds.
  if (v.HasMember("position")) t.position.add(time, f.getPoint(v, "position", place, {}), ease);
  if (v.HasMember("scale")) t.scale.add(time, f.getScale(v, "scale", place, {1, 1}), ease);
  if (v.HasMember("rotation")) t.rotation.add(time, f.getFloat(v, "rotation", place, 0), ease);
  if (v.HasMember("opacity"))
    t.opacity.add(time, float(f.getInt(v, "opacity", place, 255, 0, 255)), ease);
  if (v.HasMember("visible")) t.visible.add(time, f.getBool(v, "visible", place, true), ease);
}

void readAction(JsonFields& f, const Value& v, const std::string& place, UiActionData& a) {
  if (!v.IsObject()) {
    f.fail(place, "expected an action object");
    return;
  }
  a.name = f.requireString(v, "name", place);
  a.loop = f.getBool(v, "loop", place, false);
  const Value* tracks = f.getArray(v, "tracks", place, true);
  float latest = 0.f;
  std::string base = JsonFields::at(place, "tracks");
  // `tracks` is null when the array could not be read, so it is tested before its size.
  for (rapidjson::SizeType i = 0; tracks && i < tracks->Size() && !f.failed(); ++i) {
    const Value& tv = (*tracks)[i];
    std::string tp = JsonFields::at(base, i);
    if (!tv.IsObject()) {
      f.fail(tp, "expected a track object");
      return;
    }
    a.tracks.emplace_back();
    UiTrack& t = a.tracks.back();
    t.widget = f.requireString(tv, "widget", tp);
    const Value* frames = f.getArray(tv, "frames", tp, true);
    // Each track starts again from time 0, while `latest` keeps the highest end time over all
    // tracks.
    float last = 0.f;
    std::string fp = JsonFields::at(tp, "frames");
    for (rapidjson::SizeType k = 0; frames && k < frames->Size() && !f.failed(); ++k)
      readFrame(f, (*frames)[k], JsonFields::at(fp, k), last, t);
    latest = std::max(latest, last);
  }
  // Tracks ending at 0.5 and 1.2 give a duration of 1.2 unless the layout states one. A stated
  // duration may be shorter or longer than the tracks; only a negative one is refused.
  a.duration = f.getFloat(v, "duration", place, latest);
  if (a.duration < 0.f) f.fail(JsonFields::at(place, "duration"), "must not be negative");
}

}  // namespace

// The first action of that name wins if there are several. The pointer leads into `actions`, so it
// holds only until that list changes or the layout goes away.
const UiActionData* LayoutData::findAction(const std::string& name) const {
  for (const UiActionData& a : actions)
    if (a.name == name) return &a;
  return nullptr;
}

bool parseLayout(const std::string& text, const std::string& file, LayoutData& out) {
  JsonFields f("layout", file);
  rapidjson::Document doc;
  // Whatever the caller's object held is cleared first. After a failure it may contain the part
  // read up to the error, so its content counts only when true is returned.
  out = LayoutData();
  out.file = file;
  if (f.parse(text, doc)) {
    std::string type = f.requireString(doc, "type", "");
    if (!f.failed() && type != "layout")
      f.fail("type", "expected \"layout\", found \"" + type + "\"");
    // Each stage is skipped once an earlier one has failed, so a wrong type keeps the root from
    // being read and a bad root keeps the actions from being read.
    const Value* root = f.failed() ? nullptr : f.getObject(doc, "root", "", true);
    if (root) readWidget(f, *root, "root", true, out.root);
    const Value* actions = f.failed() ? nullptr : f.getArray(doc, "actions", "", false);
    for (rapidjson::SizeType i = 0; actions && i < actions->Size() && !f.failed(); ++i) {
      out.actions.emplace_back();
      readAction(f, (*actions)[i], JsonFields::at("actions", i), out.actions.back());
    }
  }
  if (f.failed()) {
    // The message can quote text from the layout, so it is passed as an argument; a percent sign
    // in it would otherwise be taken as a format.
    log("%s", f.message().c_str());
    return false;
  }
  return true;
}

}  // namespace engine
