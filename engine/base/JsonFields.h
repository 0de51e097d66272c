#pragma once
// The one reader of JSON fields for every file the program reads: typed getters that never
// call rapidjson on a value of the wrong type and that take the place of the value
// ("root.children[2]", "\"Star\"", "events[3]") so that every fault can say where it is.
//
// What a fault does is the caller's policy. Content that must be whole (layouts, armatures,
// scenarios) refuses the file at the first fault and keeps its place for the message; the
// game's own data reads the default and reports a line for each fault, so one bad member
// costs one value, not the file. Each caller words the faults its own way through the policy's
// report; `message()` is the wording of the engine's content formats.

#include <rapidjson/document.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

#include "engine/base/JsonParse.h"
#include "engine/base/Keyframes.h"
#include "engine/base/Types.h"

namespace engine {

/// What a getter wanted to find.
enum class JsonType { String, Integer, Number, Bool, Array, Object, Point, Size, Scale, Color };

/// One fault of a file, as data: the caller's policy words it.
struct JsonFault {
  enum class Kind {
    Syntax,         // not JSON, or nested too deep: `place` is "offset N", `detail` the reason
    NotAnObject,    // the top of the file is not an object
    Missing,        // a required member is absent
    WrongType,      // a member holds another type than `expected`
    OutOfRange,     // a number outside [min, max]; `value` is what the file holds
    UnknownMember,  // a member the format does not know
    Invalid,        // the caller's own complaint: `detail` says it
  };
  Kind kind = Kind::Invalid;
  /// The value holding the member ("" is the top of the file).
  std::string place;
  /// The member at fault; "" when the place itself is.
  std::string member;
  JsonType expected = JsonType::Object;
  /// OutOfRange: what the file holds. `min` and `max` are the range a number is wanted in
  /// (for WrongType as well).
  double value = 0.0;
  double min = 0.0;
  double max = 0.0;
  std::string detail;
};

/// How a caller takes faults (see the table in docs/engine.md).
struct JsonPolicy {
  enum class OnFault {
    Refuse,       // the first fault refuses the file; later getters read defaults quietly
    ReadDefault,  // every fault is reported and reads the default (a number out of its
                  // range reads the nearer end); only an unparsable file is refused
  };
  /// Which numbers an integer getter takes: only integers as the file writes them (3, not 3.0
  /// nor 3000000000 for a 32-bit field), or any number with a whole value.
  enum class Integers { AsWritten, AnyWhole };

  OnFault onFault = OnFault::Refuse;
  Integers integers = Integers::AnyWhole;
  JsonSyntax syntax = JsonSyntax::Relaxed;
  /// Called with every fault under ReadDefault and with the first one under Refuse.
  std::function<void(const JsonFault&)> report;
};

class JsonFields {
 public:
  using Value = rapidjson::Value;

  /// The engine's content formats: relaxed JSON, refused at the first fault. `what` names the
  /// format in messages ("layout", "armature"); `file` is the content path.
  JsonFields(std::string what, std::string file);
  JsonFields(std::string what, std::string file, JsonPolicy policy);

  /// Parses `text` with the policy's syntax; false and a fault when it is not JSON or its top
  /// is not an object. Under every policy such a file is refused.
  bool parse(const std::string& text, rapidjson::Document& doc);

  /// True once the file is refused: after any fault under Refuse, after a parse fault under
  /// ReadDefault.
  bool failed() const { return failed_; }
  /// How many faults were seen (under Refuse, at most one until clearFaults).
  size_t faults() const { return faults_; }
  /// The first fault seen (meaningful after one was).
  const JsonFault& firstFault() const { return first_; }
  /// Forgets the faults, so that one reader can refuse entries of a list one at a time.
  void clearFaults() {
    failed_ = faulted_ = false;
    faults_ = 0;
  }
  /// The caller's own complaint about `place`.
  void fail(const std::string& place, const std::string& message);
  /// "<what> <file>: <place>: <reason>" for the first fault.
  std::string message() const;
  /// The engine's words for what is wrong ("missing", "expected an integer", ...).
  static std::string describe(const JsonFault& fault);

  bool has(const Value& obj, const char* key) const { return find(obj, key) != nullptr; }

  /// Absent keys give the default; a present key of the wrong type is a fault.
  std::string getString(const Value& obj, const char* key, const std::string& place,
                        const std::string& def = "");
  std::string requireString(const Value& obj, const char* key, const std::string& place);
  int getInt(const Value& obj, const char* key, const std::string& place, int def,
             int min = INT_MIN, int max = INT_MAX);
  int requireInt(const Value& obj, const char* key, const std::string& place, int min = INT_MIN,
                 int max = INT_MAX);
  int64_t getInt64(const Value& obj, const char* key, const std::string& place, int64_t def);
  /// Any finite number.
  double getNumber(const Value& obj, const char* key, const std::string& place, double def,
                   double min = -std::numeric_limits<double>::max(),
                   double max = std::numeric_limits<double>::max());
  double requireNumber(const Value& obj, const char* key, const std::string& place,
                       double min = -std::numeric_limits<double>::max(),
                       double max = std::numeric_limits<double>::max());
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

  /// A fault for each member of `obj` not in `names`, so that a misspelt member is not
  /// silently ignored; false when there was one.
  bool onlyMembers(const Value& obj, const std::string& place, const char* const* names,
                   size_t count);
  bool onlyMembers(const Value& obj, const std::string& place,
                   std::initializer_list<const char*> names) {
    return onlyMembers(obj, place, names.begin(), names.size());
  }
  template <size_t N>
  bool onlyMembers(const Value& obj, const std::string& place, const char* const (&names)[N]) {
    return onlyMembers(obj, place, names, N);
  }

  static std::string at(const std::string& place, const char* key);
  static std::string at(const std::string& place, size_t index);

 private:
  const Value* find(const Value& obj, const char* key) const;
  bool readPair(const Value& v, float& x, float& y);
  void fault(JsonFault f);
  /// `min` and `max` are the range a number was wanted in, for the caller's words.
  void wrongType(const std::string& place, const char* key, JsonType expected, double min = 0.0,
                 double max = 0.0);
  /// Reports an out-of-range number; the value the policy reads instead.
  double outOfRange(const std::string& place, const char* key, JsonType expected, double value,
                    double min, double max, double def);
  bool isInteger(const Value& v) const;

  std::string what_;
  std::string file_;
  JsonPolicy policy_;
  bool failed_ = false;
  bool faulted_ = false;
  size_t faults_ = 0;
  JsonFault first_;
};

}  // namespace engine
