/*
 * Sets how the game's JSON files are read and words the log line for each kind of fault. Both
 * readers share one base policy: the one for whole files goes on with defaults and logs, the one
 * for list entries refuses and has no report attached. Loading an object reads the text first and
 * then parses it through the logging reader.
 */
#include "JsonData.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace jsondata {
namespace {

using engine::JsonFault;
using engine::JsonType;

engine::JsonPolicy gamePolicy(engine::JsonPolicy::OnFault onFault) {
  engine::JsonPolicy policy;
  policy.onFault = onFault;
  policy.integers = engine::JsonPolicy::Integers::AsWritten;
  policy.syntax = engine::JsonSyntax::Standard;
  return policy;
}

std::string place(const JsonFault& f) {
  // A fault without a member is named by its place alone, one at the top level by its quoted
  // member alone, and otherwise both are joined, as in `"scrollviewbg"[0] "x"`.
  if (f.member.empty()) return f.place;
  const std::string name = "\"" + f.member + "\"";
  return f.place.empty() ? name : f.place + " " + name;
}

const char* typeName(JsonType t) {
  switch (t) {
    case JsonType::Integer: return "a 32-bit integer";
    case JsonType::String: return "a text";
    case JsonType::Bool: return "true or false";
    case JsonType::Array: return "a list";
    case JsonType::Object: return "an object";
    default: return "a number";
  }
}

// What the game reads in place of the member.
const char* instead(JsonType t) {
  // Each text starts with a comma because describe() appends it straight to its sentence.
  switch (t) {
    case JsonType::String: return ", reading an empty text";
    case JsonType::Bool: return ", reading false";
    case JsonType::Array:
    case JsonType::Object: return ", skipped";
    default: return ", reading 0";
  }
}

// The cast drops any fraction, so 2.9 is written as 2; to_string on the double itself would print
// six decimals.
std::string whole(double d) { return std::to_string(static_cast<long long>(d)); }

}  // namespace

std::string describe(const std::string& file, const JsonFault& f) {
  using Kind = JsonFault::Kind;
  switch (f.kind) {
    case Kind::Syntax:
      return file + ": not valid JSON (" + f.place + ": " + f.detail +
             "), keeping the previous data";
    case Kind::NotAnObject: return file + ": the root is not an object, keeping the previous data";
    case Kind::Missing: return file + ": " + place(f) + " is missing" + instead(f.expected);
    case Kind::WrongType:
      return file + ": " + place(f) + " is not " + typeName(f.expected) + instead(f.expected);
    case Kind::OutOfRange:
      // The value reported as read is the nearer end: 12 in a range of 0 to 10 gives "is 12,
      // outside 0 to 10; reading 10".
      return file + ": " + place(f) + " is " + whole(f.value) + ", outside " + whole(f.min) +
             " to " + whole(f.max) + "; reading " + whole(f.value < f.min ? f.min : f.max);
    case Kind::UnknownMember: return file + ": " + place(f) + " is not a member the game reads";
    case Kind::Invalid: break;
  }
  return file + ": " + place(f) + ": " + f.detail;
}

engine::JsonFields fields(const std::string& file) {
  engine::JsonPolicy policy = gamePolicy(engine::JsonPolicy::OnFault::ReadDefault);
  // The name is captured by copy because the report can be called after this function has
  // returned. The line is passed through "%s" so that a percent sign in a file or member name is
  // not taken as a format.
  policy.report = [file](const JsonFault& f) { engine::log("%s", describe(file, f).c_str()); };
  return engine::JsonFields("data", file, std::move(policy));
}

engine::JsonFields entryFields(const std::string& file) {
  return engine::JsonFields("data", file, gamePolicy(engine::JsonPolicy::OnFault::Refuse));
}

bool loadObject(const std::string& path, rapidjson::Document& doc) {
  std::string text;
  // When the text cannot be read, the && skips the parse and `doc` is left untouched.
  return readText(path, text) && parseObject(path, text, doc);
}

bool readText(const std::string& path, std::string& text) {
  if (engine::FileUtils::instance().getData(path, text)) return true;
  engine::log("%s: cannot be read, keeping the previous data", path.c_str());
  return false;
}

bool parseObject(const std::string& path, const std::string& text, rapidjson::Document& doc) {
  return fields(path).parse(text, doc);
}

}  // namespace jsondata
