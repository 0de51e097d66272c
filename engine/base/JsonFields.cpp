/*
 * Reads typed values out of parsed JSON and turns whatever does not fit into fault records. A
 * getter looks its member up with `find`, checks the type before touching the value, and falls
 * back to a default when the check fails. Complaints all pass through `fault`, which counts them,
 * keeps the first for `message` and applies the caller's policy. Getters return a plain value even
 * after a fault, so a caller that refuses bad files has to ask `failed` before using what it read.
 */
#include "engine/base/JsonFields.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// A bound as the file would write it: whole bounds without a fraction.
std::string number(double d) {
  // The limit of 1e18 keeps the cast inside the range of long long. 255.0 prints as "255" and 0.5
  // as "0.5", while the largest double takes the %g path and prints as 1.79769e+308.
  if (d == std::floor(d) && std::fabs(d) < 1e18) return std::to_string(static_cast<long long>(d));
  char text[32];
  std::snprintf(text, sizeof text, "%g", d);
  return text;
}

JsonFault memberFault(JsonFault::Kind kind, const std::string& place, const char* key,
                      JsonType expected, double min = 0.0, double max = 0.0) {
  JsonFault f;
  f.kind = kind;
  f.place = place;
  f.member = key;
  f.expected = expected;
  f.min = min;
  f.max = max;
  return f;
}

}  // namespace

JsonFields::JsonFields(std::string what, std::string file)
    : JsonFields(std::move(what), std::move(file), JsonPolicy()) {}

JsonFields::JsonFields(std::string what, std::string file, JsonPolicy policy)
    : what_(std::move(what)), file_(std::move(file)), policy_(std::move(policy)) {}

bool JsonFields::parse(const std::string& text, rapidjson::Document& doc) {
  std::string error;
  if (!parseJson(text, doc, policy_.syntax, error)) {
    JsonFault f;
    f.kind = JsonFault::Kind::Syntax;
    // parseJson writes "offset N: reason", and the first ": " splits it: "offset 12: nested more
    // than ..." gives the place "offset 12" and the rest as detail. The two functions must keep
    // the same separator.
    const size_t colon = error.find(": ");
    f.place = error.substr(0, colon);
    f.detail = error.substr(colon + 2);
    fault(std::move(f));
    return false;
  }
  if (!doc.IsObject()) {
    JsonFault f;
    f.kind = JsonFault::Kind::NotAnObject;
    fault(std::move(f));
    return false;
  }
  return true;
}

// Under Refuse a later fault is dropped here without being counted or reported, until clearFaults.
// The state is updated before the callback runs, so a report that asks the reader already sees
// this fault included.
void JsonFields::fault(JsonFault f) {
  const bool refuse = policy_.onFault == JsonPolicy::OnFault::Refuse;
  if (refuse && failed_) return;
  ++faults_;
  // A flag apart from `failed_` is needed because under ReadDefault faults can pile up while the
  // file is still accepted. clearFaults resets the flag but not `first_`, which the next fault
  // then overwrites.
  if (!faulted_) {
    first_ = f;
    faulted_ = true;
  }
  if (refuse || f.kind == JsonFault::Kind::Syntax || f.kind == JsonFault::Kind::NotAnObject)
    failed_ = true;
  if (policy_.report) policy_.report(f);
}

void JsonFields::fail(const std::string& place, const std::string& message) {
  JsonFault f;
  f.kind = JsonFault::Kind::Invalid;
  f.place = place;
  f.detail = message;
  fault(std::move(f));
}

std::string JsonFields::describe(const JsonFault& f) {
  using Kind = JsonFault::Kind;
  switch (f.kind) {
    case Kind::Syntax:
    case Kind::Invalid: return f.detail;
    case Kind::NotAnObject: return "not a JSON object";
    case Kind::Missing: return "missing";
    case Kind::OutOfRange: return "out of range " + number(f.min) + " to " + number(f.max);
    case Kind::UnknownMember: return "unknown member";
    // Only a wrong type needs the second switch, where the wording depends on what the getter
    // wanted.
    case Kind::WrongType: break;
  }
  switch (f.expected) {
    case JsonType::String: return "expected a string";
    case JsonType::Integer: return "expected an integer";
    case JsonType::Number: return "expected a number";
    case JsonType::Bool: return "expected true or false";
    case JsonType::Array: return "expected an array";
    case JsonType::Object: return "expected an object";
    case JsonType::Point: return "expected [x, y]";
    case JsonType::Size: return "expected [width, height], not negative";
    case JsonType::Scale: return "expected a number or [sx, sy]";
    case JsonType::Color: return "expected [r, g, b] or [r, g, b, a], each 0 to 255";
  }
  return "of the wrong type";
}

// A fault with a member joins it to the place: "layout", "a.json", place "root.children[2]" and a
// missing "size" give "layout a.json: root.children[2].size: missing". A syntax fault has no
// member, so its offset stands alone.
std::string JsonFields::message() const {
  std::string place;
  if (first_.kind == JsonFault::Kind::NotAnObject) {
    place = "top";
  } else {
    place = first_.member.empty() ? first_.place : at(first_.place, first_.member.c_str());
  }
  return what_ + " " + file_ + ": " + place + ": " + describe(first_);
}

// The top of the file has an empty place, so "root" there stays "root" and not ".root".
std::string JsonFields::at(const std::string& place, const char* key) {
  return place.empty() ? std::string(key) : place + "." + key;
}

std::string JsonFields::at(const std::string& place, size_t index) {
  return place + "[" + std::to_string(index) + "]";
}

// The result points into the document and lasts only as long as that value does. A value that is
// not an object counts as lacking the key: optional getters give their default without a fault,
// required ones report it missing. Of duplicate keys the first wins.
const JsonFields::Value* JsonFields::find(const Value& obj, const char* key) const {
  if (!obj.IsObject()) return nullptr;
  // The first member of that name, as FindMember gives it, without its temporary value and its
  // call per member: a level file asks for seven short names in each of hundreds of entries.
  const std::size_t length = std::strlen(key);
  for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it) {
    const Value& name = it->name;
    // Equal lengths must be settled first, because memcmp reads `length` bytes from both strings.
    if (name.GetStringLength() != length) continue;
    const char* text = name.GetString();
    if (length > 0 && text[0] != key[0]) continue;
    if (std::memcmp(text, key, length) == 0) return &it->value;
  }
  return nullptr;
}

void JsonFields::wrongType(const std::string& place, const char* key, JsonType expected,
                           double min, double max) {
  fault(memberFault(JsonFault::Kind::WrongType, place, key, expected, min, max));
}

double JsonFields::outOfRange(const std::string& place, const char* key, JsonType expected,
                              double value, double min, double max, double def) {
  JsonFault f = memberFault(JsonFault::Kind::OutOfRange, place, key, expected, min, max);
  f.value = value;
  fault(std::move(f));
  // With a range of 0 to 255, ReadDefault turns 300 into 255 and -5 into 0. Refuse returns the
  // default, as the file is already rejected.
  if (policy_.onFault == JsonPolicy::OnFault::Refuse) return def;
  return value < min ? min : max;
}

std::string JsonFields::getString(const Value& obj, const char* key, const std::string& place,
                                  const std::string& def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  if (!v->IsString()) {
    wrongType(place, key, JsonType::String);
    return def;
  }
  // Passing the length keeps text after an embedded zero character, which a plain C string would
  // cut off.
  return std::string(v->GetString(), v->GetStringLength());
}

std::string JsonFields::requireString(const Value& obj, const char* key, const std::string& place) {
  const Value* v = find(obj, key);
  if (!v) {
    fault(memberFault(JsonFault::Kind::Missing, place, key, JsonType::String));
    return "";
  }
  if (!v->IsString()) {
    wrongType(place, key, JsonType::String);
    return "";
  }
  return std::string(v->GetString(), v->GetStringLength());
}

bool JsonFields::isInteger(const Value& v) const {
  if (policy_.integers == JsonPolicy::Integers::AsWritten) return v.IsInt();
  // Here 3.0 and 3e2 pass and 3.5 does not; the size of the number is left to the caller's range
  // check.
  return v.IsNumber() && v.GetDouble() == std::floor(v.GetDouble());
}

int JsonFields::getInt(const Value& obj, const char* key, const std::string& place, int def,
                       int min, int max) {
  const Value* v = find(obj, key);
  if (!v) return def;
  if (!isInteger(*v)) {
    wrongType(place, key, JsonType::Integer, min, max);
    return def;
  }
  const double d = v->GetDouble();
  // The comparison is made on the double, before the cast, because converting a value outside int
  // is undefined. With the default range and AnyWhole, 3000000000 is caught here and read as
  // 2147483647 under ReadDefault.
  if (d < min || d > max)
    return static_cast<int>(outOfRange(place, key, JsonType::Integer, d, min, max, def));
  return static_cast<int>(d);
}

// Absence is handled here, so the 0 handed to getInt serves only as the fallback for a bad value.
// That 0 can lie outside [min, max], so it must not be taken for a checked number.
int JsonFields::requireInt(const Value& obj, const char* key, const std::string& place, int min,
                           int max) {
  if (!find(obj, key)) {
    fault(memberFault(JsonFault::Kind::Missing, place, key, JsonType::Integer, min, max));
    return 0;
  }
  return getInt(obj, key, place, 0, min, max);
}

int64_t JsonFields::getInt64(const Value& obj, const char* key, const std::string& place,
                             int64_t def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  // Taken first because it is exact: a double cannot hold every integer above 2^53. Whole numbers
  // written as 5.0 or 1e3 go through the double below, if the policy allows them.
  if (v->IsInt64()) return v->GetInt64();
  // Beyond 2^63 a double no longer converts; only the written form can hold such a number.
  const bool whole = policy_.integers == JsonPolicy::Integers::AnyWhole && v->IsNumber() &&
                     v->GetDouble() == std::floor(v->GetDouble()) &&
                     std::fabs(v->GetDouble()) < 9.2e18;
  if (!whole) {
    // A whole number too big for 64 bits is a wrong type and reads the default; unlike in getInt,
    // it is not moved to the nearer end.
    wrongType(place, key, JsonType::Integer, double(INT64_MIN), double(INT64_MAX));
    return def;
  }
  return static_cast<int64_t>(v->GetDouble());
}

double JsonFields::getNumber(const Value& obj, const char* key, const std::string& place,
                             double def, double min, double max) {
  const Value* v = find(obj, key);
  if (!v) return def;
  if (!v->IsNumber() || !std::isfinite(v->GetDouble())) {
    wrongType(place, key, JsonType::Number, min, max);
    return def;
  }
  const double d = v->GetDouble();
  if (d < min || d > max) return outOfRange(place, key, JsonType::Number, d, min, max, def);
  return d;
}

double JsonFields::requireNumber(const Value& obj, const char* key, const std::string& place,
                                 double min, double max) {
  // Mirrors requireInt: only a missing key is reported here, and getNumber judges type and range,
  // so one bad member gives one fault.
  if (!find(obj, key)) {
    fault(memberFault(JsonFault::Kind::Missing, place, key, JsonType::Number, min, max));
    return 0.0;
  }
  return getNumber(obj, key, place, 0.0, min, max);
}

float JsonFields::getFloat(const Value& obj, const char* key, const std::string& place, float def) {
  return static_cast<float>(getNumber(obj, key, place, def));
}

float JsonFields::requireFloat(const Value& obj, const char* key, const std::string& place) {
  return static_cast<float>(requireNumber(obj, key, place));
}

bool JsonFields::getBool(const Value& obj, const char* key, const std::string& place, bool def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  if (!v->IsBool()) {
    wrongType(place, key, JsonType::Bool);
    return def;
  }
  return v->GetBool();
}

bool JsonFields::readPair(const Value& v, float& x, float& y) {
  if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
  x = static_cast<float>(v[0].GetDouble());
  y = static_cast<float>(v[1].GetDouble());
  // Checked after narrowing to float, so 1e300, finite as a double, is refused once it has become
  // infinite. The outputs may be written even when this returns false, which is why callers read
  // into a local and return their default instead.
  return std::isfinite(x) && std::isfinite(y);
}

Vec2 JsonFields::getPoint(const Value& obj, const char* key, const std::string& place, Vec2 def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  Vec2 p;
  if (!readPair(*v, p.x, p.y)) {
    wrongType(place, key, JsonType::Point);
    return def;
  }
  return p;
}

Size JsonFields::getSize(const Value& obj, const char* key, const std::string& place, Size def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  Size s;
  // A negative side is a wrong type, not a range fault, so ReadDefault gives the whole default
  // size and does not clamp one side to 0.
  if (!readPair(*v, s.width, s.height) || s.width < 0 || s.height < 0) {
    wrongType(place, key, JsonType::Size);
    return def;
  }
  return s;
}

Vec2 JsonFields::getScale(const Value& obj, const char* key, const std::string& place, Vec2 def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  // A single 2 becomes (2, 2). Anything else, including a string, goes on to readPair, which
  // rejects whatever is not a pair of finite numbers.
  if (v->IsNumber() && std::isfinite(v->GetDouble())) {
    float s = static_cast<float>(v->GetDouble());
    return {s, s};
  }
  Vec2 p;
  if (!readPair(*v, p.x, p.y)) {
    wrongType(place, key, JsonType::Scale);
    return def;
  }
  return p;
}

Color4B JsonFields::getColor(const Value& obj, const char* key, const std::string& place,
                             Color4B def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  bool good = v->IsArray() && (v->Size() == 3 || v->Size() == 4);
  // Starts as opaque, so [255, 0, 0] ends as 255, 0, 0, 255; a fourth element replaces the alpha.
  int c[4] = {0, 0, 0, 255};
  // Testing `good` first keeps Size from being called on a value that is not an array, and ends
  // the loop at the first bad element.
  for (rapidjson::SizeType i = 0; good && i < v->Size(); ++i) {
    good = (*v)[i].IsInt() && (*v)[i].GetInt() >= 0 && (*v)[i].GetInt() <= 255;
    if (good) c[i] = (*v)[i].GetInt();
  }
  if (!good) {
    wrongType(place, key, JsonType::Color);
    return def;
  }
  return Color4B(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3]));
}

Ease JsonFields::getEase(const Value& obj, const char* key, const std::string& place) {
  std::string text = getString(obj, key, place, "linear");
  Ease e = Ease::Linear;
  // The value has the right type but an unknown word, so it is reported as the caller's own kind
  // of complaint, with the member already joined to the place.
  if (!parseEase(text, e)) fail(at(place, key), "unknown ease \"" + text + "\"");
  return e;
}

// Null can mean an absent optional array as well as a fault, so callers that must tell them apart
// need `failed` or `faults`.
const JsonFields::Value* JsonFields::getArray(const Value& obj, const char* key,
                                              const std::string& place, bool required) {
  const Value* v = find(obj, key);
  if (!v) {
    if (required) {
      fault(memberFault(JsonFault::Kind::Missing, place, key, JsonType::Array));
    }
    return nullptr;
  }
  if (!v->IsArray()) {
    wrongType(place, key, JsonType::Array);
    return nullptr;
  }
  return v;
}

const JsonFields::Value* JsonFields::getObject(const Value& obj, const char* key,
                                               const std::string& place, bool required) {
  const Value* v = find(obj, key);
  if (!v) {
    if (required) {
      fault(memberFault(JsonFault::Kind::Missing, place, key, JsonType::Object));
    }
    return nullptr;
  }
  if (!v->IsObject()) {
    wrongType(place, key, JsonType::Object);
    return nullptr;
  }
  return v;
}

bool JsonFields::onlyMembers(const Value& obj, const std::string& place, const char* const* names,
                             size_t count) {
  // Something that is not an object has no members to check and passes.
  if (!obj.IsObject()) return true;
  bool clean = true;
  for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it) {
    const std::string name(it->name.GetString(), it->name.GetStringLength());
    bool known = false;
    for (size_t i = 0; i < count && !known; ++i) known = name == names[i];
    if (known) continue;
    // The scan goes on after an unknown member, so ReadDefault reports each of them, while under
    // Refuse `fault` keeps just the first.
    clean = false;
    JsonFault f;
    f.kind = JsonFault::Kind::UnknownMember;
    f.place = place;
    f.member = name;
    fault(std::move(f));
  }
  return clean;
}

}  // namespace engine
