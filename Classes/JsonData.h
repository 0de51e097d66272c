#pragma once
// Reading the game's JSON content files with rapidjson, without ever calling a getter on a
// value of the wrong type. Every reader names the file in its log line.

#include <string>

#include <rapidjson/document.h>

namespace jsondata {

/// Reads `path` through the file search paths and parses it. False (with one log line naming
/// the file) when the file cannot be read, is not JSON, or its root is not an object.
bool loadObject(const std::string& path, rapidjson::Document& doc);

/// The member `name` of `obj` if `obj` is an object holding it, else nullptr.
const rapidjson::Value* member(const rapidjson::Value& obj, const char* name);

/// The member as an array, or nullptr when absent or of another type.
const rapidjson::Value* arrayMember(const rapidjson::Value& obj, const char* name);

/// The member as an object, or nullptr when absent or of another type.
const rapidjson::Value* objectMember(const rapidjson::Value& obj, const char* name);

/// A JSON integer member; absent reads 0. Any other type also reads 0 and logs the file and
/// member (`where` says which entry).
int intMember(const rapidjson::Value& obj, const char* name, const std::string& file,
              const std::string& where = "");

/// intMember bounded to [min, max]: a value outside is clamped to the nearer end, with a line
/// naming the file, the member and the range.
int intMemberInRange(const rapidjson::Value& obj, const char* name, const std::string& file,
                     const std::string& where, int min, int max);

/// Any JSON number as float; absent reads 0; another type reads 0 and logs.
float numberMember(const rapidjson::Value& obj, const char* name, const std::string& file,
                   const std::string& where = "");

/// Any JSON number truncated to an integer (clamped to int32); absent reads 0.
int numberAsIntMember(const rapidjson::Value& obj, const char* name, const std::string& file,
                      const std::string& where = "");

/// True only for the JSON literal true.
bool boolMember(const rapidjson::Value& obj, const char* name);

/// A required text member: an absent or non-text member reads "" and logs.
std::string textMember(const rapidjson::Value& obj, const char* name, const std::string& file,
                       const std::string& where = "");

/// Strict readers for entries that are rejected when malformed: true and `out` set when the
/// member is a JSON integer (or absent, reading 0, when `absentIsZero`).
bool strictInt(const rapidjson::Value& obj, const char* name, int& out, bool absentIsZero = true);
/// True and `out` set when the member is a JSON string.
bool strictText(const rapidjson::Value& obj, const char* name, std::string& out);

}  // namespace jsondata
