#include "engine/base/JsonFields.h"

#include <rapidjson/error/en.h>

#include <cmath>
#include <utility>


namespace engine {

JsonFields::JsonFields(std::string what, std::string file)
    : what_(std::move(what)), file_(std::move(file)) {}

bool JsonFields::parse(const std::string& text, rapidjson::Document& doc) {
  // Iterative parsing: a deeply nested file cannot exhaust the stack.
  constexpr unsigned kFlags = rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag |
                              rapidjson::kParseIterativeFlag;
  doc.Parse<kFlags>(text.c_str(), text.size());
  if (doc.HasParseError()) {
    fail("offset " + std::to_string(doc.GetErrorOffset()),
         rapidjson::GetParseError_En(doc.GetParseError()));
    return false;
  }
  if (!doc.IsObject()) {
    fail("top", "not a JSON object");
    return false;
  }
  return true;
}

void JsonFields::fail(const std::string& place, const std::string& message) {
  if (failed_) return;
  failed_ = true;
  place_ = place;
  reason_ = message;
}

std::string JsonFields::message() const {
  return what_ + " " + file_ + ": " + place_ + ": " + reason_;
}

std::string JsonFields::at(const std::string& place, const char* key) {
  return place.empty() ? std::string(key) : place + "." + key;
}

std::string JsonFields::at(const std::string& place, size_t index) {
  return place + "[" + std::to_string(index) + "]";
}

const JsonFields::Value* JsonFields::find(const Value& obj, const char* key) const {
  if (!obj.IsObject()) return nullptr;
  auto it = obj.FindMember(key);
  return it == obj.MemberEnd() ? nullptr : &it->value;
}

std::string JsonFields::getString(const Value& obj, const char* key, const std::string& place,
                                  const std::string& def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  if (!v->IsString()) {
    fail(at(place, key), "expected a string");
    return def;
  }
  return std::string(v->GetString(), v->GetStringLength());
}

std::string JsonFields::requireString(const Value& obj, const char* key, const std::string& place) {
  if (!find(obj, key)) {
    fail(at(place, key), "missing");
    return "";
  }
  return getString(obj, key, place);
}

int JsonFields::getInt(const Value& obj, const char* key, const std::string& place, int def,
                       int min, int max) {
  const Value* v = find(obj, key);
  if (!v) return def;
  double d = v->IsNumber() ? v->GetDouble() : NAN;
  if (!v->IsNumber() || d != std::floor(d)) {
    fail(at(place, key), "expected an integer");
    return def;
  }
  if (d < min || d > max) {
    fail(at(place, key), "out of range " + std::to_string(min) + " to " + std::to_string(max));
    return def;
  }
  return static_cast<int>(d);
}

int JsonFields::requireInt(const Value& obj, const char* key, const std::string& place, int min,
                           int max) {
  if (!find(obj, key)) {
    fail(at(place, key), "missing");
    return 0;
  }
  return getInt(obj, key, place, 0, min, max);
}

float JsonFields::getFloat(const Value& obj, const char* key, const std::string& place, float def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  if (!v->IsNumber() || !std::isfinite(v->GetDouble())) {
    fail(at(place, key), "expected a number");
    return def;
  }
  return static_cast<float>(v->GetDouble());
}

float JsonFields::requireFloat(const Value& obj, const char* key, const std::string& place) {
  if (!find(obj, key)) {
    fail(at(place, key), "missing");
    return 0.f;
  }
  return getFloat(obj, key, place, 0.f);
}

bool JsonFields::getBool(const Value& obj, const char* key, const std::string& place, bool def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  if (!v->IsBool()) {
    fail(at(place, key), "expected true or false");
    return def;
  }
  return v->GetBool();
}

bool JsonFields::readPair(const Value& v, float& x, float& y) {
  if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
  x = static_cast<float>(v[0].GetDouble());
  y = static_cast<float>(v[1].GetDouble());
  return std::isfinite(x) && std::isfinite(y);
}

Vec2 JsonFields::getPoint(const Value& obj, const char* key, const std::string& place, Vec2 def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  Vec2 p;
  if (!readPair(*v, p.x, p.y)) {
    fail(at(place, key), "expected [x, y]");
    return def;
  }
  return p;
}

Size JsonFields::getSize(const Value& obj, const char* key, const std::string& place, Size def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  Size s;
  if (!readPair(*v, s.width, s.height) || s.width < 0 || s.height < 0) {
    fail(at(place, key), "expected [width, height], not negative");
    return def;
  }
  return s;
}

Vec2 JsonFields::getScale(const Value& obj, const char* key, const std::string& place, Vec2 def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  if (v->IsNumber() && std::isfinite(v->GetDouble())) {
    float s = static_cast<float>(v->GetDouble());
    return {s, s};
  }
  Vec2 p;
  if (!readPair(*v, p.x, p.y)) {
    fail(at(place, key), "expected a number or [sx, sy]");
    return def;
  }
  return p;
}

Color4B JsonFields::getColor(const Value& obj, const char* key, const std::string& place,
                             Color4B def) {
  const Value* v = find(obj, key);
  if (!v) return def;
  bool good = v->IsArray() && (v->Size() == 3 || v->Size() == 4);
  int c[4] = {0, 0, 0, 255};
  for (rapidjson::SizeType i = 0; good && i < v->Size(); ++i) {
    good = (*v)[i].IsInt() && (*v)[i].GetInt() >= 0 && (*v)[i].GetInt() <= 255;
    if (good) c[i] = (*v)[i].GetInt();
  }
  if (!good) {
    fail(at(place, key), "expected [r, g, b] or [r, g, b, a], each 0 to 255");
    return def;
  }
  return Color4B(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3]));
}

Ease JsonFields::getEase(const Value& obj, const char* key, const std::string& place) {
  std::string text = getString(obj, key, place, "linear");
  Ease e = Ease::Linear;
  if (!parseEase(text, e)) fail(at(place, key), "unknown ease \"" + text + "\"");
  return e;
}

const JsonFields::Value* JsonFields::getArray(const Value& obj, const char* key,
                                              const std::string& place, bool required) {
  const Value* v = find(obj, key);
  if (!v) {
    if (required) fail(at(place, key), "missing");
    return nullptr;
  }
  if (!v->IsArray()) {
    fail(at(place, key), "expected an array");
    return nullptr;
  }
  return v;
}

const JsonFields::Value* JsonFields::getObject(const Value& obj, const char* key,
                                               const std::string& place, bool required) {
  const Value* v = find(obj, key);
  if (!v) {
    if (required) fail(at(place, key), "missing");
    return nullptr;
  }
  if (!v->IsObject()) {
    fail(at(place, key), "expected an object");
    return nullptr;
  }
  return v;
}

}  // namespace engine
