/*
 * Turns the JSON text of an armature file into plain structs and checks it on the way.
 * parseArmatureFile walks the armatures in order; each reads its bones before its movements,
 * because tracks refer to bones by index and their display numbers are checked against the bone's
 * display count. One JsonFields carries the failure state through all the readers: their loops
 * stop once it has failed, and parseArmatureFile turns that state into one log line and a false
 * result.
 */
#include "engine/anim/ArmatureData.h"

#include <algorithm>

#include "engine/base/JsonFields.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

using Value = rapidjson::Value;

// The array is optional: without it the pointer is null, the loop never starts and the bone simply
// has no displays.
void readDisplays(JsonFields& f, const Value& v, const std::string& place, BoneData& b) {
  const Value* displays = f.getArray(v, "displays", place, false);
  std::string base = JsonFields::at(place, "displays");
  for (rapidjson::SizeType i = 0; displays && i < displays->Size() && !f.failed(); ++i) {
    const Value& dv = (*displays)[i];
    std::string dp = JsonFields::at(base, i);
    if (!dv.IsObject()) {
      f.fail(dp, "expected a display object");
      return;
    }
    DisplayData d;
    d.picture = f.requireString(dv, "picture", dp);
    d.anchor = f.getPoint(dv, "anchor", dp, Vec2(0.5f, 0.5f));
    d.offset = f.getPoint(dv, "offset", dp, Vec2());
    b.displays.push_back(d);
  }
}

void readBone(JsonFields& f, const Value& v, const std::string& place, ArmatureData& a) {
  if (!v.IsObject()) {
    f.fail(place, "expected a bone object");
    return;
  }
  BoneData b;
  b.name = f.requireString(v, "name", place);
  // Names must be unique within an armature, since parents and tracks refer to bones by name and
  // findBone stops at the first match. The failed() test keeps a fault in the name itself from
  // being followed by a second one here.
  if (!f.failed() && a.findBone(b.name) >= 0) {
    f.fail(JsonFields::at(place, "name"), "bone \"" + b.name + "\" appears twice");
    return;
  }
  b.parent = f.getString(v, "parent", place);
  if (!b.parent.empty()) {
    // Only bones already pushed can be found, so a parent's index is lower than its child's. With
    // "hip" then "leg" (parent "hip"), leg gets parentIndex 0; in the reverse order the file is
    // refused. A bone naming itself is refused too, as it is pushed last.
    b.parentIndex = a.findBone(b.parent);
    if (b.parentIndex < 0 && !f.failed()) {
      f.fail(JsonFields::at(place, "parent"),
             "no earlier bone \"" + b.parent + "\" (parents come before their children)");
      return;
    }
  }
  b.position = f.getPoint(v, "position", place, Vec2());
  b.rotation = f.getFloat(v, "rotation", place, 0.f);
  b.scale = f.getScale(v, "scale", place, Vec2(1.f, 1.f));
  b.z = f.getInt(v, "z", place, 0);
  readDisplays(f, v, place, b);
  // Kept apart from the value so that Bone::create can tell a given size, even a zero one, from
  // none; without one it takes the first display's size.
  if (v.HasMember("size")) {
    b.hasSize = true;
    b.size = f.getSize(v, "size", place, Size());
  }
  a.bones.push_back(b);
}

// Splits each keyframe into one track per property. A key goes only into the tracks of the
// properties it names, so keyframes at 0 (position, scale) and 10 (position) give two position
// keys and one scale key.
void readKeyframes(JsonFields& f, const Value& list, const std::string& place, int duration,
                   int displays, BoneTrack& t) {
  // Below any legal frame, so that the first keyframe may be at frame 0.
  int last = -1;
  for (rapidjson::SizeType i = 0; i < list.Size() && !f.failed(); ++i) {
    const Value& k = list[i];
    std::string kp = JsonFields::at(place, i);
    if (!k.IsObject()) {
      f.fail(kp, "expected a keyframe object");
      return;
    }
    int frame = f.requireInt(k, "frame", kp, 0, duration);
    if (f.failed()) return;
    // Equal frames are refused as well: 0, 5, 5 fails at the third keyframe.
    if (frame <= last) {
      f.fail(JsonFields::at(kp, "frame"), "keyframes must be in increasing frames");
      return;
    }
    last = frame;
    float time = float(frame);
    Ease ease = f.getEase(k, "ease", kp);
    if (k.HasMember("position")) t.position.add(time, f.getPoint(k, "position", kp, {}), ease);
    if (k.HasMember("scale")) t.scale.add(time, f.getScale(k, "scale", kp, {1, 1}), ease);
    if (k.HasMember("rotation")) t.rotation.add(time, f.getFloat(k, "rotation", kp, 0), ease);
    if (k.HasMember("opacity"))
      t.opacity.add(time, float(f.getInt(k, "opacity", kp, 255, 0, 255)), ease);
    // Display -1 shows none. The upper limit is the bone's last display, so a bone without
    // displays accepts only -1.
    if (k.HasMember("display"))
      t.display.add(time, f.getInt(k, "display", kp, 0, -1, displays - 1), ease);
  }
}

// Needs the armature's bones to be complete, since each track name is resolved to an index here.
void readMovement(JsonFields& f, const Value& v, const std::string& place, ArmatureData& a) {
  if (!v.IsObject()) {
    f.fail(place, "expected a movement object");
    return;
  }
  MovementData m;
  m.name = f.requireString(v, "name", place);
  // At least one frame long. Keyframes and events may sit on the end frame itself: a duration of
  // 20 accepts frames 0 to 20.
  m.duration = f.requireInt(v, "duration", place, 1);
  m.loop = f.getBool(v, "loop", place, false);
  m.blend = f.getInt(v, "blend", place, 0, 0);
  if (const Value* bones = f.getObject(v, "bones", place, false)) {
    std::string base = JsonFields::at(place, "bones");
    for (auto it = bones->MemberBegin(); it != bones->MemberEnd() && !f.failed(); ++it) {
      std::string boneName(it->name.GetString(), it->name.GetStringLength());
      std::string bp = JsonFields::at(base, boneName.c_str());
      BoneTrack t;
      t.bone = a.findBone(boneName);
      if (t.bone < 0) {
        f.fail(bp, "no bone \"" + boneName + "\" in armature \"" + a.name + "\"");
        return;
      }
      if (!it->value.IsArray()) {
        f.fail(bp, "expected an array of keyframes");
        return;
      }
      int displays = int(a.bones[size_t(t.bone)].displays.size());
      readKeyframes(f, it->value, bp, m.duration, displays, t);
      m.tracks.push_back(std::move(t));
    }
  }
  const Value* events = f.getArray(v, "events", place, false);
  std::string ep = JsonFields::at(place, "events");
  for (rapidjson::SizeType i = 0; events && i < events->Size() && !f.failed(); ++i) {
    const Value& e = (*events)[i];
    std::string p = JsonFields::at(ep, i);
    if (!e.IsObject()) {
      f.fail(p, "expected an event object");
      return;
    }
    FrameEventData fe;
    fe.frame = f.requireInt(e, "frame", p, 0, m.duration);
    fe.name = f.requireString(e, "name", p);
    m.events.push_back(fe);
  }
  // Stable, so events on the same frame keep their file order: a at 5, b at 2, c at 5 become b, a,
  // c.
  std::stable_sort(
      m.events.begin(), m.events.end(),
      [](const FrameEventData& x, const FrameEventData& y) { return x.frame < y.frame; });
  a.movements.push_back(std::move(m));
}

void readArmature(JsonFields& f, const Value& v, const std::string& place, ArmatureData& a) {
  if (!v.IsObject()) {
    f.fail(place, "expected an armature object");
    return;
  }
  a.name = f.requireString(v, "name", place);
  const Value* bones = f.getArray(v, "bones", place, true);
  std::string bb = JsonFields::at(place, "bones");
  for (rapidjson::SizeType i = 0; bones && i < bones->Size() && !f.failed(); ++i)
    readBone(f, (*bones)[i], JsonFields::at(bb, i), a);
  // Skipped after a fault in the bones, so tracks are never checked against a partial bone list.
  const Value* movements = f.failed() ? nullptr : f.getArray(v, "movements", place, false);
  std::string mb = JsonFields::at(place, "movements");
  for (rapidjson::SizeType i = 0; movements && i < movements->Size() && !f.failed(); ++i)
    readMovement(f, (*movements)[i], JsonFields::at(mb, i), a);
}

}  // namespace

// The pointer leads into the movements vector and holds only while that vector is neither changed
// nor destroyed. The first match wins.
const MovementData* ArmatureData::findMovement(const std::string& name) const {
  for (const MovementData& m : movements)
    if (m.name == name) return &m;
  return nullptr;
}

int ArmatureData::findBone(const std::string& name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return int(i);
  return -1;
}

// Resets the result first, so nothing from an earlier parse stays in it. After a false return it
// may hold armatures read before the fault, the last one perhaps in part; go by the return value.
bool parseArmatureFile(const std::string& text, const std::string& file, ArmatureFileData& out) {
  JsonFields f("armature", file);
  rapidjson::Document doc;
  out = ArmatureFileData();
  out.file = file;
  if (f.parse(text, doc)) {
    std::string type = f.requireString(doc, "type", "");
    if (!f.failed() && type != "armature")
      f.fail("type", "expected \"armature\", found \"" + type + "\"");
    out.fps = f.getFloat(doc, "fps", "", 60.f);
    if (!f.failed() && out.fps <= 0.f) f.fail("fps", "must be above 0");
    const Value* list = f.failed() ? nullptr : f.getArray(doc, "armatures", "", true);
    for (rapidjson::SizeType i = 0; list && i < list->Size() && !f.failed(); ++i) {
      // Added first and filled in place; the reference stays good because the vector doesn't grow
      // until the next round.
      out.armatures.emplace_back();
      readArmature(f, (*list)[i], JsonFields::at("armatures", i), out.armatures.back());
    }
  }
  if (f.failed()) {
    log("%s", f.message().c_str());
    return false;
  }
  return true;
}

}  // namespace engine
