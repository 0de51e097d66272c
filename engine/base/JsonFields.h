#pragma once
// Typed reading of JSON content files with a precise first error: every getter takes the place
// of the value ("root.children[2]") so that a rejected file can be logged with the file name
// and the spot. After the first fault the reader only collects nothing more.

#include <rapidjson/document.h>

#include <climits>
#include <string>

#include "engine/base/Keyframes.h"
#include "engine/base/Types.h"

namespace engine {

class JsonFields {
 public:
  using Value = rapidjson::Value;

  /// `what` names the format in messages ("layout", "armature"); `file` is the content path.
  JsonFields(std::string what, std::string file);

  /// Parses `text` (comments and trailing commas allowed); false and a fault when it is not
  /// JSON or its top is not an object.
  bool parse(const std::string& text, rapidjson::Document& doc);

  bool failed() const { return failed_; }
  /// Records the fault (only the first one is kept).
  void fail(const std::string& place, const std::string& message);
  /// "<what> <file>: <place>: <message>"
  std::string message() const;

  /// Absent keys give the default; a present key of the wrong type is a fault.
  std::string getString(const Value& obj, const char* key, const std::string& place,
                        const std::string& def = "");
  std::string requireString(const Value& obj, const char* key, const std::string& place);
  int getInt(const Value& obj, const char* key, const std::string& place, int def,
             int min = INT_MIN, int max = INT_MAX);
  int requireInt(const Value& obj, const char* key, const std::string& place, int min = INT_MIN,
                 int max = INT_MAX);
  float getFloat(const Value& obj, const char* key, const std::string& place, float def);
  float requireFloat(const Value& obj, const char* key, const std::string& place);
  bool getBool(const Value& obj, const char* key, const std::string& place, bool def);
  /// A two-number array.
  Vec2 getPoint(const Value& obj, const char* key, const std::string& place, Vec2 def);
  Size getSize(const Value& obj, const char* key, const std::string& place, Size def);
  /// One number (both axes) or a two-number array.
  Vec2 getScale(const Value& obj, const char* key, const std::string& place, Vec2 def);
  /// [r, g, b] or [r, g, b, a], each 0 to 255.
  Color4B getColor(const Value& obj, const char* key, const std::string& place, Color4B def);
  Ease getEase(const Value& obj, const char* key, const std::string& place);
  /// The array or object at key; nullptr when absent (a fault only when `required`) or of the
  /// wrong type (always a fault).
  const Value* getArray(const Value& obj, const char* key, const std::string& place, bool required);
  const Value* getObject(const Value& obj, const char* key, const std::string& place,
                         bool required);

  static std::string at(const std::string& place, const char* key);
  static std::string at(const std::string& place, size_t index);

 private:
  const Value* find(const Value& obj, const char* key) const;
  bool readPair(const Value& v, float& x, float& y);

  std::string what_;
  std::string file_;
  bool failed_ = false;
  std::string place_;
  std::string reason_;
};

}  // namespace engine
