/*
 * Reads a scenario from JSON, writes one back as JSON and applies its store values to the
 * settings. Parsing goes from parseScenario through parseTop to helpers for the larger members,
 * which share one JsonFields object; it records a fault and turns it into a one-line error. A
 * helper returns false after a fault, and the scenario is then left partly filled. The writer uses
 * the member names that the parser accepts, so the two must change together.
 */
#include "Scenario.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "Classes/UserData.h"
#include "engine/services/SettingsStore.h"
#include "session/TextFile.h"
#include "engine/base/JsonFields.h"

namespace {

using rapidjson::Value;

struct EventName {
  const char* name;
  ScenarioEventType type;
};
// Serves both directions: parseEvent looks up a type by its name, scenarioEventName a name by its
// type. A new type also belongs in the words for "type" in kMeanings.
const EventName kEventNames[] = {
    {"down", ScenarioEventType::Down},     {"move", ScenarioEventType::Move},
    {"up", ScenarioEventType::Up},         {"cancel", ScenarioEventType::Cancel},
    {"back", ScenarioEventType::Back},     {"reward", ScenarioEventType::Reward},
    {"settle", ScenarioEventType::Settle}, {"snapshot", ScenarioEventType::Snapshot},
    {"end", ScenarioEventType::End},
};

// A name taken from the file, in quotes, fit for a one-line error: control bytes are escaped
// (a line break or a terminal escape would otherwise split the line or reach the terminal) and
// a long name is cut.
std::string quoted(const std::string& name) {
  // Counts bytes of the name, not of the output: 80 escape bytes come out as 320 characters.
  constexpr size_t kMaxShown = 80;
  std::string out = "\"";
  for (size_t i = 0; i < name.size() && i < kMaxShown; ++i) {
    // Unsigned, because in a signed char the bytes from 0x80 up are negative: they would pass the
    // control byte test below and index kHex out of range.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      // High half first: for the byte 0x1b, 0x1b >> 4 is 1 and 0x1b & 15 is 11, which gives the
      // digits 1b.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += char(c);
    }
  }
  if (name.size() > kMaxShown) out += "...";
  return out + "\"";
}

// Decides which events need a point: parseEvent requires x and y just for these types, and
// writeScenario writes id, x and y just for them.
bool isTouch(ScenarioEventType t) {
  return t == ScenarioEventType::Down || t == ScenarioEventType::Move ||
         t == ScenarioEventType::Up || t == ScenarioEventType::Cancel;
}

// What a member of the format is, in the words of an error ("\"events\" must be ...").
struct Meaning {
  const char* member;
  const char* words;
};
// Looked up by member name alone, before mustBe falls back on the expected type. A member without
// a row, such as "amount", gets the general words.
const Meaning kMeanings[] = {
    {"profile", "must be a folder name"},
    {"files", "must map relative content paths to their text"},
    {"store", "must map settings-store keys to values"},
    {"events", "must be a list of events"},
    {"type", "must be one of down, move, up, cancel, back, reward, settle, snapshot, end"},
    {"x", "must be a finite number of design points from -100000 to 100000"},
    {"y", "must be a finite number of design points from -100000 to 100000"},
};

// The cast drops the decimals that std::to_string prints for a double: 9.0 gives 9, not 9.000000.
std::string wholeNumber(double d) { return std::to_string(static_cast<long long>(d)); }

std::string mustBe(const engine::JsonFault& f) {
  for (const Meaning& m : kMeanings) {
    if (f.member == m.member) return m.words;
  }
  switch (f.expected) {
    case engine::JsonType::Integer:
      // A range as wide as int tells the reader nothing and is left out; "id", with its limits 0
      // and 9, gets "must be a whole number from 0 to 9".
      if (f.min <= double(INT_MIN) && f.max >= double(INT_MAX)) return "must be a whole number";
      return "must be a whole number from " + wholeNumber(f.min) + " to " + wholeNumber(f.max);
    case engine::JsonType::Bool: return "must be true or false";
    case engine::JsonType::String: return "must be a text";
    case engine::JsonType::Array: return "must be a list";
    case engine::JsonType::Object: return "must be an object";
    default: return "must be a finite number";
  }
}

// A scenario's words for a fault: one line, the place first.
std::string scenarioError(const engine::JsonFault& f) {
  using Kind = engine::JsonFault::Kind;
  // A fault without a place gets no leading colon. With the place events[2], an unknown member
  // "foo" reads: events[2]: unknown member "foo".
  const std::string at = f.place.empty() ? "" : f.place + ": ";
  switch (f.kind) {
    case Kind::Syntax: return "not valid JSON at " + f.place + ": " + f.detail;
    case Kind::NotAnObject: return "a scenario must be a JSON object";
    case Kind::UnknownMember: return at + "unknown member " + quoted(f.member);
    case Kind::Missing:
    case Kind::WrongType:
    case Kind::OutOfRange: return at + quoted(f.member) + " " + mustBe(f);
    case Kind::Invalid: break;
  }
  return at + f.detail;
}

// Scenarios are refused at their first fault, which becomes `error`.
engine::JsonFields scenarioFields(std::string& error) {
  engine::JsonPolicy policy;
  policy.onFault = engine::JsonPolicy::OnFault::Refuse;
  policy.integers = engine::JsonPolicy::Integers::AsWritten;
  policy.syntax = engine::JsonSyntax::Standard;
  // The call-back keeps a reference to the caller's string, so error must outlive the returned
  // object.
  policy.report = [&error](const engine::JsonFault& f) { error = scenarioError(f); };
  return engine::JsonFields("scenario", "", std::move(policy));
}

// A content path must stay inside the overlay folder.
bool safeRelativePath(const std::string& path) {
  // A leading slash makes a path absolute, a backslash separates folders on Windows, and a zero
  // byte would end the path early in a C call.
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos) {
    return false;
  }
  std::stringstream parts(path);
  std::string part;
  // Whole parts are compared, so a/../b and a//b are refused while a/..b passes.
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  // getline gives no empty last part after a final slash, so "images/" passes the loop and is
  // refused here.
  return path.back() != '/';
}

bool parseEvent(engine::JsonFields& f, const Value& v, size_t index, ScenarioEvent& e) {
  const std::string where = "events[" + std::to_string(index) + "]";
  if (!v.IsObject()) {
    f.fail(where, "an event must be an object");
    return false;
  }
  if (!f.onlyMembers(v, where, {"type", "frame", "after", "id", "x", "y", "amount", "limit"}))
    return false;
  const std::string type = f.requireString(v, "type", where);
  if (f.failed()) return false;
  bool known = false;
  for (const EventName& n : kEventNames) {
    if (type == n.name) {
      e.type = n.type;
      known = true;
    }
  }
  if (!known) {
    f.fail(where, "unknown event type " + quoted(type));
    return false;
  }
  // Equal answers mean that both members were given or neither.
  if (f.has(v, "frame") == f.has(v, "after")) {
    f.fail(where, "give exactly one of \"frame\" and \"after\"");
    return false;
  }
  // The default -1 lies outside the allowed range, so it marks an event timed by "after"; parseTop
  // and writeScenario tell the two kinds apart by it.
  e.frame = f.getInt(v, "frame", where, -1, 0, Scenario::kMaxFrame);
  e.after = f.getInt(v, "after", where, 0, 0, Scenario::kMaxFrame);
  e.id = f.getInt(v, "id", where, 0, 0, 9);
  // Limits hold whatever the type: an amount of -1 is refused on a "down" event too.
  e.amount = f.getInt(v, "amount", where, 50, 0, 1000000);
  e.limit = f.getInt(v, "limit", where, Scenario::kDefaultSettleLimit, 1, Scenario::kMaxFrame);
  // Other types may carry x and y, which onlyMembers lets through, but they are not read.
  if (!f.failed() && isTouch(e.type)) {
    constexpr double kFarthest = 100000.0;
    e.point.x = float(f.requireNumber(v, "x", where, -kFarthest, kFarthest));
    e.point.y = float(f.requireNumber(v, "y", where, -kFarthest, kFarthest));
  }
  return !f.failed();
}

bool parseStoreValue(engine::JsonFields& f, const std::string& key, const Value& v,
                     ScenarioStoreValue& s) {
  s.key = key;
  if (key.empty()) {
    f.fail("store", "a key must not be empty");
    return false;
  }
  // The first test that fits decides the kind. RapidJSON counts integers as numbers too, so IsInt
  // must come before IsNumber: 5 becomes Int, 5.0 Float, and 3000000000, too large for an int,
  // also Float.
  if (v.IsBool()) {
    s.kind = ScenarioStoreValue::Kind::Bool;
    s.boolValue = v.GetBool();
  } else if (v.IsInt()) {
    s.kind = ScenarioStoreValue::Kind::Int;
    s.intValue = v.GetInt();
  } else if (v.IsNumber() && std::isfinite(v.GetDouble())) {
    s.kind = ScenarioStoreValue::Kind::Float;
    s.floatValue = v.GetDouble();
  } else if (v.IsString()) {
    s.kind = ScenarioStoreValue::Kind::String;
    s.text = v.GetString();
  } else if (v.IsObject() && v.MemberCount() == 1 && v.HasMember("encoded") &&
             v["encoded"].IsInt()) {
    // The object must have this one member and no other, so a second member beside "encoded" is an
    // error, not ignored.
    s.kind = ScenarioStoreValue::Kind::Encoded;
    s.intValue = v["encoded"].GetInt();
  } else {
    f.fail("store " + quoted(key),
           "a value is a boolean, an integer, a number, a text or {\"encoded\": integer}");
    return false;
  }
  return true;
}

bool parseFrameSize(engine::JsonFields& f, const Value& doc, Scenario& out) {
  auto it = doc.FindMember("frameSize");
  // Without the member, out keeps its default size.
  if (it == doc.MemberEnd()) return true;
  const Value& size = it->value;
  // The order matters: RapidJSON's Size, index and GetInt calls require the right type, which the
  // tests to their left establish.
  if (!size.IsArray() || size.Size() != 2 || !size[0].IsInt() || !size[1].IsInt() ||
      size[0].GetInt() <= 0 || size[1].GetInt() <= 0 || size[0].GetInt() > 16384 ||
      size[1].GetInt() > 16384) {
    f.fail("", "\"frameSize\" must be [width, height] in pixels, each 1 to 16384");
    return false;
  }
  out.frameSize = engine::Size(float(size[0].GetInt()), float(size[1].GetInt()));
  return true;
}

bool parseFiles(engine::JsonFields& f, const Value& doc, Scenario& out) {
  const Value* files = f.getObject(doc, "files", "", false);
  // nullptr stands for an absent member as well as a faulty one; failed tells them apart.
  if (!files) return !f.failed();
  for (auto it = files->MemberBegin(); it != files->MemberEnd(); ++it) {
    // Built with its length, so that a zero byte in the name reaches safeRelativePath and is
    // refused there instead of cutting the name short.
    std::string path(it->name.GetString(), it->name.GetStringLength());
    if (!safeRelativePath(path)) {
      f.fail("files", quoted(path) + " is not a relative path inside the content folder");
      return false;
    }
    std::string text;
    if (it->value.IsString()) {
      text.assign(it->value.GetString(), it->value.GetStringLength());
    } else {
      // A JSON file may be given as JSON; it is written out as compact text.
      rapidjson::StringBuffer buffer;
      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
      // The object {"a": 1} becomes the text {"a":1}, without the space.
      it->value.Accept(writer);
      text = buffer.GetString();
    }
    out.files.emplace_back(path, text);
  }
  return !f.failed();
}

bool parseTop(engine::JsonFields& f, const Value& doc, Scenario& out) {
  if (!f.onlyMembers(doc, "scenario",
                     {"frameSize", "seed", "profile", "level", "videoReady", "giftAd", "files",
                      "store", "events"}) ||
      !parseFrameSize(f, doc, out)) {
    return false;
  }
  // Kept apart from the value because 0 is a valid seed and also what an absent one gives.
  out.hasSeed = f.has(doc, "seed");
  out.seed = long(f.getInt64(doc, "seed", "", 0));
  out.profileDir = f.getString(doc, "profile", "");
  // The present value is passed as the default, so an absent member changes nothing.
  out.videoReady = f.getBool(doc, "videoReady", "", out.videoReady);
  out.giftAd = f.getBool(doc, "giftAd", "", out.giftAd);
  // The default 0 lies below the smallest level allowed, so after a good parse 0 means that no
  // level was given.
  out.level = f.getInt(doc, "level", "scenario", 0, 1, 100000);
  if (f.failed() || !parseFiles(f, doc, out)) return false;
  if (const Value* store = f.getObject(doc, "store", "", false)) {
    for (auto it = store->MemberBegin(); it != store->MemberEnd(); ++it) {
      ScenarioStoreValue s;
      if (!parseStoreValue(f, it->name.GetString(), it->value, s)) return false;
      out.store.push_back(s);
    }
  }
  const Value* events = f.getArray(doc, "events", "", true);
  // Must come before the loop, which uses events without a null test.
  if (f.failed()) return false;
  int lastFrame = 0;
  for (rapidjson::SizeType i = 0; i < events->Size(); ++i) {
    ScenarioEvent e;
    if (!parseEvent(f, (*events)[i], i, e)) return false;
    // Fixed frames may repeat but not go back: 10, 10, 12 passes and 10, 8 is refused. Events
    // timed by "after" skip the check and leave lastFrame as it was.
    if (e.frame >= 0) {
      if (e.frame < lastFrame) {
        f.fail("events[" + std::to_string(i) + "]",
               "frame " + std::to_string(e.frame) + " comes before the previous event's frame " +
                   std::to_string(lastFrame));
        return false;
      }
      lastFrame = e.frame;
    }
    out.events.push_back(e);
  }
  return true;
}

}  // namespace

const char* scenarioEventName(ScenarioEventType type) {
  for (const EventName& n : kEventNames) {
    if (n.type == type) return n.name;
  }
  // Reached only for a type without a row in kEventNames.
  return "?";
}

bool parseScenario(const std::string& text, Scenario& out, std::string& error) {
  // Cleared first, so that members absent from the text do not keep values of an earlier scenario.
  out = Scenario();
  rapidjson::Document doc;
  engine::JsonFields fields = scenarioFields(error);
  return fields.parse(text, doc) && parseTop(fields, doc, out);
}

bool loadScenario(const std::string& path, Scenario& out, std::string& error) {
  std::string bytes;
  if (!readCommandFile(path, bytes, error)) {
    error = path + ": " + error;
    return false;
  }
  if (!parseScenario(bytes, out, error)) {
    // parseScenario sees only the text, so the path is put in front here.
    error = path + ": " + error;
    return false;
  }
  return true;
}

std::string writeScenario(const Scenario& s) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  w.StartObject();
  w.Key("frameSize");
  w.StartArray();
  w.Int(int(s.frameSize.width));
  w.Int(int(s.frameSize.height));
  w.EndArray();
  // Asks whether a seed was given, not whether it is nonzero, so a seed of 0 is written too.
  if (s.hasSeed) {
    w.Key("seed");
    w.Int64(s.seed);
  }
  if (!s.profileDir.empty()) {
    w.Key("profile");
    w.String(s.profileDir.c_str());
  }
  // parseTop refuses a level below 1, so an unset level has to be left out for the text to be
  // readable again.
  if (s.level > 0) {
    w.Key("level");
    w.Int(s.level);
  }
  if (!s.videoReady) {
    w.Key("videoReady");
    w.Bool(false);
  }
  if (!s.giftAd) {
    w.Key("giftAd");
    w.Bool(false);
  }
  if (!s.files.empty()) {
    w.Key("files");
    w.StartObject();
    for (const auto& f : s.files) {
      // Written with their lengths, as parseFiles reads them, so zero bytes inside a text survive.
      w.Key(f.first.c_str(), rapidjson::SizeType(f.first.size()));
      w.String(f.second.c_str(), rapidjson::SizeType(f.second.size()));
    }
    w.EndObject();
  }
  if (!s.store.empty()) {
    w.Key("store");
    w.StartObject();
    for (const ScenarioStoreValue& v : s.store) {
      w.Key(v.key.c_str());
      switch (v.kind) {
        case ScenarioStoreValue::Kind::Bool: w.Bool(v.boolValue); break;
        case ScenarioStoreValue::Kind::Int: w.Int64(v.intValue); break;
        case ScenarioStoreValue::Kind::Float: w.Double(v.floatValue); break;
        case ScenarioStoreValue::Kind::String: w.String(v.text.c_str()); break;
        case ScenarioStoreValue::Kind::Encoded:
          w.StartObject();
          w.Key("encoded");
          w.Int64(v.intValue);
          w.EndObject();
          break;
      }
    }
    w.EndObject();
  }
  w.Key("events");
  w.StartArray();
  for (const ScenarioEvent& e : s.events) {
    w.StartObject();
    w.Key("type");
    w.String(scenarioEventName(e.type));
    // Writes exactly one of the two members, as parseEvent demands.
    if (e.frame >= 0) {
      w.Key("frame");
      w.Int(e.frame);
    } else {
      w.Key("after");
      w.Int(e.after);
    }
    if (isTouch(e.type)) {
      w.Key("id");
      w.Int(e.id);
      w.Key("x");
      w.Double(e.point.x);
      w.Key("y");
      w.Double(e.point.y);
    }
    if (e.type == ScenarioEventType::Reward) {
      w.Key("amount");
      w.Int(e.amount);
    }
    if (e.type == ScenarioEventType::Settle) {
      w.Key("limit");
      w.Int(e.limit);
    }
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

bool saveRecording(const std::string& path, Scenario recording, int endFrame, std::string& error) {
  ScenarioEvent end;
  end.type = ScenarioEventType::End;
  // Must not lie before the last fixed frame in the recording, or parseTop refuses the file when
  // it is read back.
  end.frame = endFrame;
  // The recording was passed by value, so the caller's scenario does not get this event.
  recording.events.push_back(end);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << writeScenario(recording) << '\n';
  // Closed before the test, so that a failure to write the last buffered bytes is noticed as well;
  // a file that did not open fails the same test.
  out.close();
  if (!out) {
    error = "cannot write the recording \"" + path + "\"";
    return false;
  }
  return true;
}

void applyScenarioStore(const Scenario& s) {
  engine::SettingsStore& store = engine::SettingsStore::instance();
  for (const ScenarioStoreValue& v : s.store) {
    switch (v.kind) {
      case ScenarioStoreValue::Kind::Bool: store.setBoolForKey(v.key, v.boolValue); break;
      // parseStoreValue takes only integers that fit an int, so a parsed value loses nothing in
      // the cast.
      case ScenarioStoreValue::Kind::Int: store.setIntegerForKey(v.key, int(v.intValue)); break;
      case ScenarioStoreValue::Kind::Float:
        store.setFloatForKey(v.key, float(v.floatValue));
        break;
      case ScenarioStoreValue::Kind::String: store.setStringForKey(v.key, v.text); break;
      case ScenarioStoreValue::Kind::Encoded:
        // Goes through UserData as decimal text instead of straight to the store, unlike the plain
        // integer above.
        UserData::sharedUserData()->SetValueByKey(v.key, std::to_string(v.intValue));
        break;
    }
  }
  // One flush after the whole list, not one for each value.
  store.flush();
}
