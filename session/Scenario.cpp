#include "Scenario.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "Classes/UserData.h"
#include "engine/services/SettingsStore.h"

namespace {

using rapidjson::Value;

struct EventName {
  const char* name;
  ScenarioEventType type;
};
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
  constexpr size_t kMaxShown = 80;
  std::string out = "\"";
  for (size_t i = 0; i < name.size() && i < kMaxShown; ++i) {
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
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += char(c);
    }
  }
  if (name.size() > kMaxShown) out += "...";
  return out + "\"";
}

bool isTouch(ScenarioEventType t) {
  return t == ScenarioEventType::Down || t == ScenarioEventType::Move ||
         t == ScenarioEventType::Up || t == ScenarioEventType::Cancel;
}

// Reads integer member `name` of `obj` within [lo, hi]; absent leaves `into` alone.
bool readInt(const Value& obj, const char* name, long lo, long hi, long& into,
             const std::string& where, std::string& error) {
  auto it = obj.FindMember(name);
  if (it == obj.MemberEnd()) return true;
  if (!it->value.IsInt64() || it->value.GetInt64() < lo || it->value.GetInt64() > hi) {
    error = where + ": \"" + name + "\" must be a whole number from " + std::to_string(lo) +
            " to " + std::to_string(hi);
    return false;
  }
  into = long(it->value.GetInt64());
  return true;
}

bool readCoordinate(const Value& obj, const char* name, float& into, const std::string& where,
                    std::string& error) {
  auto it = obj.FindMember(name);
  if (it == obj.MemberEnd() || !it->value.IsNumber() || !std::isfinite(it->value.GetDouble()) ||
      std::fabs(it->value.GetDouble()) > 100000.0) {
    error = where + ": a touch needs a finite number \"" + name + "\" (design points)";
    return false;
  }
  into = float(it->value.GetDouble());
  return true;
}

// Rejects members the format does not know, so a misspelt name is not silently ignored.
bool onlyKnownMembers(const Value& obj, std::initializer_list<const char*> known,
                      const std::string& where, std::string& error) {
  for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it) {
    bool ok = false;
    const std::string name(it->name.GetString(), it->name.GetStringLength());
    for (const char* k : known) ok = ok || name == k;
    if (!ok) {
      error = where + ": unknown member " + quoted(name);
      return false;
    }
  }
  return true;
}

// A content path must stay inside the overlay folder.
bool safeRelativePath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos) {
    return false;
  }
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return path.back() != '/';
}

bool parseEvent(const Value& v, size_t index, ScenarioEvent& e, std::string& error) {
  std::string where = "events[" + std::to_string(index) + "]";
  if (!v.IsObject()) {
    error = where + ": an event must be an object";
    return false;
  }
  if (!onlyKnownMembers(v, {"type", "frame", "after", "id", "x", "y", "amount", "limit"}, where,
                        error)) {
    return false;
  }
  auto type = v.FindMember("type");
  if (type == v.MemberEnd() || !type->value.IsString()) {
    error = where + ": missing \"type\" (down, move, up, cancel, back, reward, settle, "
                    "snapshot, end)";
    return false;
  }
  bool known = false;
  for (const EventName& n : kEventNames) {
    if (type->value.GetString() == std::string(n.name)) {
      e.type = n.type;
      known = true;
    }
  }
  if (!known) {
    error = where + ": unknown event type " +
            quoted(std::string(type->value.GetString(), type->value.GetStringLength()));
    return false;
  }
  bool hasFrame = v.HasMember("frame"), hasAfter = v.HasMember("after");
  if (hasFrame == hasAfter) {
    error = where + ": give exactly one of \"frame\" and \"after\"";
    return false;
  }
  long frame = -1, after = 0, id = 0, amount = 50, limit = Scenario::kDefaultSettleLimit;
  if (!readInt(v, "frame", 0, Scenario::kMaxFrame, frame, where, error) ||
      !readInt(v, "after", 0, Scenario::kMaxFrame, after, where, error) ||
      !readInt(v, "id", 0, 9, id, where, error) ||
      !readInt(v, "amount", 0, 1000000, amount, where, error) ||
      !readInt(v, "limit", 1, Scenario::kMaxFrame, limit, where, error)) {
    return false;
  }
  e.frame = int(frame);
  e.after = int(after);
  e.id = int(id);
  e.amount = int(amount);
  e.limit = int(limit);
  if (isTouch(e.type)) {
    if (!readCoordinate(v, "x", e.point.x, where, error) ||
        !readCoordinate(v, "y", e.point.y, where, error)) {
      return false;
    }
  }
  return true;
}

bool parseStoreValue(const std::string& key, const Value& v, ScenarioStoreValue& s,
                     std::string& error) {
  std::string where = "store " + quoted(key);
  s.key = key;
  if (key.empty()) {
    error = "store: a key must not be empty";
    return false;
  }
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
    s.kind = ScenarioStoreValue::Kind::Encoded;
    s.intValue = v["encoded"].GetInt();
  } else {
    error = where + ": a value is a boolean, an integer, a number, a text or "
                    "{\"encoded\": integer}";
    return false;
  }
  return true;
}

bool parseTop(const Value& doc, Scenario& out, std::string& error) {
  if (!doc.IsObject()) {
    error = "a scenario must be a JSON object";
    return false;
  }
  if (!onlyKnownMembers(doc, {"frameSize", "seed", "profile", "level", "videoReady", "giftAd", "files", "store",
                         "events"},
                        "scenario", error)) {
    return false;
  }
  if (doc.HasMember("frameSize")) {
    const Value& f = doc["frameSize"];
    if (!f.IsArray() || f.Size() != 2 || !f[0].IsInt() || !f[1].IsInt() || f[0].GetInt() <= 0 ||
        f[1].GetInt() <= 0 || f[0].GetInt() > 16384 || f[1].GetInt() > 16384) {
      error = "\"frameSize\" must be [width, height] in pixels, each 1 to 16384";
      return false;
    }
    out.frameSize = engine::Size(float(f[0].GetInt()), float(f[1].GetInt()));
  }
  if (doc.HasMember("seed")) {
    if (!doc["seed"].IsInt64()) {
      error = "\"seed\" must be a whole number";
      return false;
    }
    out.hasSeed = true;
    out.seed = long(doc["seed"].GetInt64());
  }
  if (doc.HasMember("profile")) {
    if (!doc["profile"].IsString()) {
      error = "\"profile\" must be a folder name";
      return false;
    }
    out.profileDir = doc["profile"].GetString();
  }
  for (auto flag : {std::make_pair("videoReady", &out.videoReady),
                    std::make_pair("giftAd", &out.giftAd)}) {
    auto it = doc.FindMember(flag.first);
    if (it == doc.MemberEnd()) continue;
    if (!it->value.IsBool()) {
      error = std::string("\"") + flag.first + "\" must be true or false";
      return false;
    }
    *flag.second = it->value.GetBool();
  }
  long level = 0;
  if (!readInt(doc, "level", 1, 100000, level, "scenario", error)) return false;
  out.level = int(level);
  if (doc.HasMember("files")) {
    const Value& files = doc["files"];
    if (!files.IsObject()) {
      error = "\"files\" must map relative content paths to their text";
      return false;
    }
    for (auto it = files.MemberBegin(); it != files.MemberEnd(); ++it) {
      std::string path(it->name.GetString(), it->name.GetStringLength());
      if (!safeRelativePath(path)) {
        error = "files: " + quoted(path) + " is not a relative path inside the content folder";
        return false;
      }
      std::string text;
      if (it->value.IsString()) {
        text.assign(it->value.GetString(), it->value.GetStringLength());
      } else {
        // A JSON file may be given as JSON; it is written out as compact text.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        it->value.Accept(writer);
        text = buffer.GetString();
      }
      out.files.emplace_back(path, text);
    }
  }
  if (doc.HasMember("store")) {
    const Value& store = doc["store"];
    if (!store.IsObject()) {
      error = "\"store\" must map settings-store keys to values";
      return false;
    }
    for (auto it = store.MemberBegin(); it != store.MemberEnd(); ++it) {
      ScenarioStoreValue s;
      if (!parseStoreValue(it->name.GetString(), it->value, s, error)) return false;
      out.store.push_back(s);
    }
  }
  auto events = doc.FindMember("events");
  if (events == doc.MemberEnd() || !events->value.IsArray()) {
    error = "\"events\" must be a list of events";
    return false;
  }
  int lastFrame = 0;
  for (rapidjson::SizeType i = 0; i < events->value.Size(); ++i) {
    ScenarioEvent e;
    if (!parseEvent(events->value[i], i, e, error)) return false;
    if (e.frame >= 0) {
      if (e.frame < lastFrame) {
        error = "events[" + std::to_string(i) + "]: frame " + std::to_string(e.frame) +
                " comes before the previous event's frame " + std::to_string(lastFrame);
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
  return "?";
}

bool parseScenario(const std::string& text, Scenario& out, std::string& error) {
  out = Scenario();
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError()) {
    error = "not valid JSON at byte " + std::to_string(doc.GetErrorOffset()) + ": " +
            rapidjson::GetParseError_En(doc.GetParseError());
    return false;
  }
  return parseTop(doc, out, error);
}

bool loadScenario(const std::string& path, Scenario& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (!parseScenario(bytes.str(), out, error)) {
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
  if (s.hasSeed) {
    w.Key("seed");
    w.Int64(s.seed);
  }
  if (!s.profileDir.empty()) {
    w.Key("profile");
    w.String(s.profileDir.c_str());
  }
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
  end.frame = endFrame;
  recording.events.push_back(end);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << writeScenario(recording) << '\n';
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
      case ScenarioStoreValue::Kind::Int: store.setIntegerForKey(v.key, int(v.intValue)); break;
      case ScenarioStoreValue::Kind::Float:
        store.setFloatForKey(v.key, float(v.floatValue));
        break;
      case ScenarioStoreValue::Kind::String: store.setStringForKey(v.key, v.text); break;
      case ScenarioStoreValue::Kind::Encoded:
        UserData::sharedUserData()->SetValueByKey(v.key, std::to_string(v.intValue));
        break;
    }
  }
  store.flush();
}
