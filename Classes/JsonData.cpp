#include "JsonData.h"

#include <cmath>
#include <cstdint>

#include "engine/services/FileUtils.h"
#include "engine/base/JsonParse.h"
#include "engine/services/Log.h"

namespace jsondata {
namespace {

std::string place(const std::string& where, const char* name) {
  return where.empty() ? std::string("\"") + name + "\"" : where + " \"" + name + "\"";
}

}  // namespace

bool loadObject(const std::string& path, rapidjson::Document& doc) {
  std::string text;
  if (!engine::FileUtils::instance().getData(path, text)) {
    engine::log("%s: cannot be read, keeping the previous data", path.c_str());
    return false;
  }
  std::string error;
  if (!engine::parseJson(text, doc, engine::JsonSyntax::Standard, error)) {
    engine::log("%s: not valid JSON (%s), keeping the previous data", path.c_str(),
                error.c_str());
    return false;
  }
  if (!doc.IsObject()) {
    engine::log("%s: the root is not an object, keeping the previous data", path.c_str());
    return false;
  }
  return true;
}

const rapidjson::Value* member(const rapidjson::Value& obj, const char* name) {
  if (!obj.IsObject()) return nullptr;
  auto it = obj.FindMember(name);
  return it == obj.MemberEnd() ? nullptr : &it->value;
}

const rapidjson::Value* arrayMember(const rapidjson::Value& obj, const char* name) {
  const rapidjson::Value* v = member(obj, name);
  return v && v->IsArray() ? v : nullptr;
}

const rapidjson::Value* objectMember(const rapidjson::Value& obj, const char* name) {
  const rapidjson::Value* v = member(obj, name);
  return v && v->IsObject() ? v : nullptr;
}

int intMember(const rapidjson::Value& obj, const char* name, const std::string& file,
              const std::string& where) {
  const rapidjson::Value* v = member(obj, name);
  if (!v) return 0;
  if (v->IsInt()) return v->GetInt();
  engine::log("%s: %s is not a 32-bit integer, reading 0", file.c_str(),
              place(where, name).c_str());
  return 0;
}

int intMemberInRange(const rapidjson::Value& obj, const char* name, const std::string& file,
                     const std::string& where, int min, int max) {
  const int value = intMember(obj, name, file, where);
  if (value >= min && value <= max) return value;
  const int clamped = value < min ? min : max;
  engine::log("%s: %s is %d, outside %d to %d; reading %d", file.c_str(),
              place(where, name).c_str(), value, min, max, clamped);
  return clamped;
}

float numberMember(const rapidjson::Value& obj, const char* name, const std::string& file,
                   const std::string& where) {
  const rapidjson::Value* v = member(obj, name);
  if (!v) return 0.f;
  if (v->IsNumber()) return static_cast<float>(v->GetDouble());
  engine::log("%s: %s is not a number, reading 0", file.c_str(), place(where, name).c_str());
  return 0.f;
}

int numberAsIntMember(const rapidjson::Value& obj, const char* name, const std::string& file,
                      const std::string& where) {
  const rapidjson::Value* v = member(obj, name);
  if (!v) return 0;
  if (v->IsInt()) return v->GetInt();
  if (v->IsNumber()) {
    double d = v->GetDouble();
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(d);
  }
  engine::log("%s: %s is not a number, reading 0", file.c_str(), place(where, name).c_str());
  return 0;
}

bool boolMember(const rapidjson::Value& obj, const char* name) {
  const rapidjson::Value* v = member(obj, name);
  return v && v->IsTrue();
}

std::string textMember(const rapidjson::Value& obj, const char* name, const std::string& file,
                       const std::string& where) {
  const rapidjson::Value* v = member(obj, name);
  if (v && v->IsString()) return std::string(v->GetString(), v->GetStringLength());
  engine::log("%s: %s is %s, reading an empty text", file.c_str(), place(where, name).c_str(),
              v ? "not a text" : "missing");
  return std::string();
}

bool strictInt(const rapidjson::Value& obj, const char* name, int& out, bool absentIsZero) {
  const rapidjson::Value* v = member(obj, name);
  if (!v) {
    out = 0;
    return absentIsZero;
  }
  if (!v->IsInt()) return false;
  out = v->GetInt();
  return true;
}

bool strictText(const rapidjson::Value& obj, const char* name, std::string& out) {
  const rapidjson::Value* v = member(obj, name);
  if (!v || !v->IsString()) return false;
  out.assign(v->GetString(), v->GetStringLength());
  return true;
}

}  // namespace jsondata
