/*
 * Turns the text of a level file into a Level and back, and compares two levels field by field.
 * parseLevel is lenient below the top: its small lookup helpers put a default in place of a
 * missing or mistyped member, so only text that is not a JSON object fails. writeLevel builds a
 * new document with its members in a fixed order and leaves the layout to formatContentJson. A new
 * field has to go into parseLevel, writeLevel and operator== alike, or it is lost on saving or its
 * changes go unnoticed in a comparison.
 */
#include "LevelText.h"

#include <rapidjson/document.h>

#include "ContentJson.h"

namespace leveledit {

namespace {

using Json = rapidjson::Value;
using Alloc = rapidjson::Document::AllocatorType;

// IsInt holds only for whole numbers that fit an int: 25 reads as 25, while 25.0, "25" and
// 3000000000 read as 0. List entries arrive here unchecked, and FindMember may only be called on
// an object, hence the test before it.
int intOf(const Json& obj, const char* name) {
  if (!obj.IsObject()) return 0;
  auto it = obj.FindMember(name);
  return it != obj.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

// `absent` is returned for a member of the wrong type as well as for a missing one. Passing the
// length keeps text that contains a zero character whole.
std::string textOf(const Json& obj, const char* name, const char* absent = "") {
  if (!obj.IsObject()) return absent;
  auto it = obj.FindMember(name);
  return it != obj.MemberEnd() && it->value.IsString()
             ? std::string(it->value.GetString(), it->value.GetStringLength())
             : absent;
}

// `obj` must be an object, which parseLevel has made sure of for the document. Null makes the
// caller skip its loop, so the list stays empty.
const Json* listOf(const Json& obj, const char* name) {
  auto it = obj.FindMember(name);
  return it != obj.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

const Json& objectOf(const Json& obj, const char* name) {
  // Static, because the function returns a reference that has to outlive the call; looking up
  // anything in it gives the defaults.
  static const Json none(rapidjson::kObjectType);
  auto it = obj.FindMember(name);
  return it != obj.MemberEnd() && it->value.IsObject() ? it->value : none;
}

// The allocator makes this a copy, so the JSON value does not depend on `s` staying alive.
Json text(const std::string& s, Alloc& a) {
  return Json(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a);
}

}  // namespace

// Order counts: the same two bubbles listed the other way round make the levels different, as they
// would make the files different.
bool operator==(const Level& a, const Level& b) {
  auto sameBubbles = [](const std::vector<LEVELDATA>& x, const std::vector<LEVELDATA>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (x[i].key != y[i].key || x[i].x != y[i].x || x[i].y != y[i].y || x[i].T != y[i].T ||
          x[i].I != y[i].I || x[i].C != y[i].C || x[i].F != y[i].F)
        return false;
    return true;
  };
  // Generic because subs and tiles are of different types that share these four fields.
  auto samePlaces = [](const auto& x, const auto& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (x[i].key != y[i].key || x[i].x != y[i].x || x[i].y != y[i].y || x[i].T != y[i].T)
        return false;
    return true;
  };
  if (a.chances.size() != b.chances.size()) return false;
  for (size_t i = 0; i < a.chances.size(); ++i)
    if (a.chances[i].Key != b.chances[i].Key || a.chances[i].P != b.chances[i].P) return false;
  return sameBubbles(a.bubbles, b.bubbles) && samePlaces(a.subs, b.subs) &&
         samePlaces(a.tiles, b.tiles) && a.star1 == b.star1 && a.star2 == b.star2 &&
         a.star3 == b.star3 && a.goalType == b.goalType && a.goalNumber == b.goalNumber &&
         a.goalKey == b.goalKey && a.shots == b.shots;
}

bool parseLevel(const std::string& source, Level& out, std::string& error) {
  rapidjson::Document doc;
  doc.Parse(source.c_str(), source.size());
  if (doc.HasParseError() || !doc.IsObject()) {
    error = "is not a JSON object";
    return false;
  }
  // Filled on the side and moved to `out` at the end, so a failed parse leaves the caller's level
  // untouched.
  Level level;
  if (const Json* list = listOf(doc, "ObjChance"))
    for (const Json& e : list->GetArray()) {
      ObjChance c;
      c.Key = textOf(e, "Key");
      c.P = intOf(e, "P");
      level.chances.push_back(c);
    }
  if (const Json* list = listOf(doc, "bubble"))
    for (const Json& e : list->GetArray()) {
      LEVELDATA b;
      b.key = textOf(e, "key", "N");
      b.x = intOf(e, "x");
      b.y = intOf(e, "y");
      b.T = intOf(e, "T");
      b.I = intOf(e, "I");
      b.C = intOf(e, "C");
      // "N" is the value for no overlay, so a bubble without "F" must not read as "".
      b.F = textOf(e, "F", "N");
      level.bubbles.push_back(b);
    }
  auto places = [&doc](const char* name, auto& into) {
    if (const Json* list = listOf(doc, name))
      for (const Json& e : list->GetArray()) {
        typename std::decay_t<decltype(into)>::value_type p;
        p.key = textOf(e, "key");
        p.x = intOf(e, "x");
        p.y = intOf(e, "y");
        p.T = intOf(e, "T");
        into.push_back(p);
      }
  };
  places("sub", level.subs);
  places("tile", level.tiles);
  const Json& star = objectOf(doc, "Star");
  level.star1 = intOf(star, "star1");
  level.star2 = intOf(star, "star2");
  level.star3 = intOf(star, "star3");
  const Json& goal = objectOf(doc, "LevelType");
  level.goalType = intOf(goal, "Type");
  level.goalNumber = intOf(goal, "Number");
  level.goalKey = textOf(goal, "Key");
  level.shots = intOf(doc, "BallNumber");
  out = std::move(level);
  return true;
}

std::string writeLevel(const Level& level) {
  rapidjson::Document doc(rapidjson::kObjectType);
  Alloc& a = doc.GetAllocator();
  Json chances(rapidjson::kArrayType);
  for (const ObjChance& c : level.chances) {
    Json e(rapidjson::kObjectType);
    e.AddMember("Key", text(c.Key, a), a).AddMember("P", c.P, a);
    chances.PushBack(e, a);
  }
  Json bubbles(rapidjson::kArrayType);
  for (const LEVELDATA& b : level.bubbles) {
    Json e(rapidjson::kObjectType);
    e.AddMember("key", text(b.key, a), a).AddMember("x", b.x, a).AddMember("y", b.y, a);
    e.AddMember("T", b.T, a).AddMember("I", b.I, a).AddMember("C", b.C, a);
    e.AddMember("F", text(b.F, a), a);
    bubbles.PushBack(e, a);
  }
  auto places = [&a](const auto& list) {
    Json out(rapidjson::kArrayType);
    for (const auto& p : list) {
      Json e(rapidjson::kObjectType);
      e.AddMember("key", text(p.key, a), a).AddMember("x", p.x, a).AddMember("y", p.y, a);
      e.AddMember("T", p.T, a);
      out.PushBack(e, a);
    }
    return out;
  };
  Json star(rapidjson::kObjectType);
  star.AddMember("star1", level.star1, a).AddMember("star2", level.star2, a);
  star.AddMember("star3", level.star3, a);
  Json goal(rapidjson::kObjectType);
  goal.AddMember("Type", level.goalType, a).AddMember("Number", level.goalNumber, a);
  goal.AddMember("Key", text(level.goalKey, a), a);
  // AddMember appends, so the order of these calls is the order in the file. It also moves the
  // value out, leaving `chances` and the others null afterwards.
  doc.AddMember("ObjChance", chances, a);
  doc.AddMember("bubble", bubbles, a);
  doc.AddMember("sub", places(level.subs), a);
  doc.AddMember("tile", places(level.tiles), a);
  doc.AddMember("Star", star, a);
  doc.AddMember("LevelType", goal, a);
  doc.AddMember("BallNumber", level.shots, a);
  return formatContentJson(doc);
}

}  // namespace leveledit
